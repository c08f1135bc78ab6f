// The system clock, read as local civil time. A time point here counts
// milliseconds of local wall-clock time as if it were UTC, so calendar
// arithmetic needs no time zone.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace sevranto {

using LocalTime = std::chrono::sys_time<std::chrono::milliseconds>;

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
};

class SystemClock : public Clock {
public:
    LocalTime now() override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime t) : t_(t) {}
    LocalTime now() override { return t_; }
    void set(LocalTime t) { t_ = t; }

private:
    LocalTime t_;
};

// Makes a local time from its parts (for tests and --clock).
LocalTime makeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Reads "MM-DD-YYYY HH:MM:SS", optionally followed by "." and two digits of
// hundredths ("02-28-1985 23:59:59.50"). Nothing else may follow; a date or
// time that does not exist gives no value.
std::optional<LocalTime> parseLocalTime(std::string_view text);

}  // namespace sevranto

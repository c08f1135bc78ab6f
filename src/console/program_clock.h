// The date and time the program reads and sets. The machine's clock is never
// set: the program keeps its own offset from it for the rest of the run.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sevranto {

// The date and the time from one reading of the clock, rounded to the
// second as a whole: 23:59:59.50 on 02-28-1985 reads 03-01-1985 00:00:00.
struct ClockReading {
    std::string date;  // "MM-DD-YYYY"
    std::string time;  // "HH:MM:SS"
    std::string stamp() const { return date + " " + time; }
};

class ProgramClock {
public:
    explicit ProgramClock(Clock& clock) : clock_(clock) {}

    LocalTime now() const { return clock_.now() + offset_; }
    // Reads the clock once. Where the date and the time are shown or stored
    // together, they come from one reading.
    ClockReading read() const;
    std::string dateText() const { return read().date; }
    std::string timeText() const { return read().time; }
    // Milliseconds until the shown time text changes: the rounded second
    // changes at .50 of each second.
    int msUntilNextTick() const;

    // "M-D-85" forms as the date prompts build them; throws
    // Failure("Illegal function call") when the system would reject it.
    void setDate(std::string_view text);
    // "H:M" (minutes may be empty); throws Failure("Illegal function call").
    void setTime(std::string_view text);

private:
    Clock& clock_;
    std::chrono::milliseconds offset_{0};
};

}  // namespace sevranto

/*
 * Turns the system clock, separate date parts or typed text into local wall-clock milliseconds.
 * parseLocalTime checks its text in full before it calls makeLocalTime, which checks nothing
 * itself.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace sevranto {

LocalTime SystemClock::now() {
    using namespace std::chrono;
    auto utc = time_point_cast<milliseconds>(system_clock::now());
    std::time_t t = system_clock::to_time_t(utc);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The zone's offset is added to the UTC count: with tm_gmtoff at -18000, 17:00 UTC becomes
    // 12:00. The milliseconds stay as they were.
    return LocalTime(utc.time_since_epoch() + seconds(tm.tm_gmtoff));
}

LocalTime makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                std::chrono::day(static_cast<unsigned>(day))};
    return LocalTime(d.time_since_epoch() + hours(hour) + minutes(minute) + seconds(second));
}

}  // namespace sevranto

namespace sevranto {

std::optional<LocalTime> parseLocalTime(std::string_view text) {
    using namespace std::chrono;
    const std::string s(text);
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, se = 0, used = 0;
    // %n stores the number of characters read but is not counted in the result, so a full match
    // gives 6 and `used` marks where the hundredths may start.
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%n", &mo, &d, &y, &h, &mi, &se, &used) != 6) return std::nullopt;
    int hundredths = 0;
    std::string_view rest = std::string_view(s).substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (rest.size() != 3 || rest[0] != '.' || !digit(rest[1]) || !digit(rest[2])) return std::nullopt;
        hundredths = (rest[1] - '0') * 10 + (rest[2] - '0');
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return std::nullopt;
    year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                       std::chrono::day(static_cast<unsigned>(d))};
    // The ranges above let 02-30 through; ok() refuses it by the length of the month, leap years
    // included.
    if (!ymd.ok()) return std::nullopt;
    return makeLocalTime(y, mo, d, h, mi, se) + milliseconds(hundredths * 10);
}

}  // namespace sevranto

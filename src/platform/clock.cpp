#include "platform/clock.h"

#include <ctime>

namespace sevranto {

LocalTime SystemClock::now() {
    using namespace std::chrono;
    auto utc = time_point_cast<milliseconds>(system_clock::now());
    std::time_t t = system_clock::to_time_t(utc);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalTime(utc.time_since_epoch() + seconds(tm.tm_gmtoff));
}

LocalTime makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                std::chrono::day(static_cast<unsigned>(day))};
    return LocalTime(d.time_since_epoch() + hours(hour) + minutes(minute) + seconds(second));
}

}  // namespace sevranto

/*
 * Checks that parseLocalTime() turns a date and time in text into a LocalTime, and gives nothing
 * for text that does not match in full or names an impossible date or time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/clock.h"

namespace sevranto {
namespace {

TEST(ClockText, ReadsTheClockOption) {
    using std::chrono::milliseconds;
    struct Case {
        const char* text;
        std::optional<LocalTime> time;
    };
    // The fraction is in hundredths and needs exactly two digits: .07 is 70 ms, while .5 and .500
    // are refused. Month, day, hour and second may have one digit. February 29 passes in 1984, a
    // leap year, but not in 1985.
    const Case cases[] = {
        {"02-28-1985 23:59:59", makeLocalTime(1985, 2, 28, 23, 59, 59)},
        {"02-28-1985 23:59:59.50", makeLocalTime(1985, 2, 28, 23, 59, 59) + milliseconds(500)},
        {"12-22-2026 10:45:12.07", makeLocalTime(2026, 12, 22, 10, 45, 12) + milliseconds(70)},
        {"3-7-1985 9:30:0", makeLocalTime(1985, 3, 7, 9, 30, 0)},
        {"02-29-1984 00:00:00.99", makeLocalTime(1984, 2, 29) + milliseconds(990)},
        {"02-29-1985 00:00:00", std::nullopt},
        {"13-01-1985 00:00:00", std::nullopt},
        {"03-07-1985 24:00:00", std::nullopt},
        {"03-07-1985 09:60:00", std::nullopt},
        {"03-07-1985 09:30:60", std::nullopt},
        {"03-07-1985 09:30:00.5", std::nullopt},
        {"03-07-1985 09:30:00.500", std::nullopt},
        {"03-07-1985 09:30:00x", std::nullopt},
        {"03-07-1985 09:30", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLocalTime(c.text), c.time) << c.text;
}

}  // namespace
}  // namespace sevranto

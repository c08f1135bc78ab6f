#include "console/program_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>

#include "platform/clock.h"

namespace sevranto {
namespace {

// Sets TZ for one test and puts the old zone back.
class Zone {
public:
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~Zone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

std::string stampOf(std::time_t t, bool local) {
    std::tm tm{};
    if (local) localtime_r(&t, &tm);
    else gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m-%d-%Y %H:%M:%S", &tm);
    return buf;
}

// The clock shows the machine's local time, in a zone five hours from UTC.
TEST(SystemClockTime, ShowsTheLocalTime) {
    Zone zone("EST5");
    const std::time_t before = std::time(nullptr);
    SystemClock system;
    const std::string shown = ProgramClock(system).read().stamp();
    const std::time_t after = std::time(nullptr);
    ASSERT_NE(stampOf(before, true), stampOf(before, false)) << "the zone must differ from UTC";
    // The shown second is rounded, so it may be one past the last whole second.
    std::set<std::string> possible;
    for (std::time_t t = before; t <= after + 1; ++t) possible.insert(stampOf(t, true));
    EXPECT_TRUE(possible.count(shown)) << shown << " is not the local time " << stampOf(before, true);
}

}  // namespace
}  // namespace sevranto

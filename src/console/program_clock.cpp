#include "console/program_clock.h"

#include <cctype>
#include <cstdio>

#include "model/failure.h"

namespace sevranto {

using namespace std::chrono;

namespace {

// The clock rounded to the whole second, 50 hundredths or more rounding up.
sys_seconds rounded(LocalTime t) { return floor<seconds>(t + milliseconds(500)); }

}  // namespace

ClockReading ProgramClock::read() const {
    const sys_seconds t = rounded(now());
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return {date, time};
}

int ProgramClock::msUntilNextTick() const {
    auto ms = (now().time_since_epoch().count() % 1000 + 1000) % 1000;
    int wait = static_cast<int>((1500 - ms) % 1000);
    return wait == 0 ? 1000 : wait;
}

namespace {

// One or two digits; anything else is not a field the system takes.
bool smallField(std::string_view f, int& value) {
    if (f.empty() || f.size() > 2) return false;
    value = 0;
    for (char c : f) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

void ProgramClock::setDate(std::string_view text) {
    auto first = text.find('-');
    auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
    int month = 0, day = 0, yy = 0;
    if (second == std::string_view::npos || !smallField(text.substr(0, first), month) ||
        !smallField(text.substr(first + 1, second - first - 1), day) || !smallField(text.substr(second + 1), yy))
        throw Failure(message::illegalFunctionCall);
    year_month_day ymd{year(1900 + yy), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok()) throw Failure(message::illegalFunctionCall);
    // The shown date moves to the new one by whole days; the time shown stays.
    offset_ += sys_days(ymd) - floor<days>(rounded(now()));
}

void ProgramClock::setTime(std::string_view text) {
    auto colon = text.find(':');
    int hour = 0, minute = 0;
    std::string_view h = text.substr(0, colon);
    std::string_view m = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    if (!smallField(h, hour) || hour > 23) throw Failure(message::illegalFunctionCall);
    if (!m.empty() && (!smallField(m, minute) || minute > 59)) throw Failure(message::illegalFunctionCall);
    // On the date shown, which the rounding may already have carried on.
    auto current = now();
    auto target = floor<days>(rounded(current)) + hours(hour) + minutes(minute);
    offset_ += target - current;
}

}  // namespace sevranto

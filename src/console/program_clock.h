// The date and time the program reads and sets. The machine's clock is never
// set: the program keeps its own offset from it for the rest of the run.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sevranto {

class ProgramClock {
public:
    explicit ProgramClock(Clock& clock) : clock_(clock) {}

    LocalTime now() const { return clock_.now() + offset_; }
    std::string dateText() const;  // "MM-DD-YYYY"
    std::string timeText() const;  // "HH:MM:SS", seconds rounded from hundredths
    // Milliseconds until the shown time text changes.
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

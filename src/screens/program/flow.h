// The dispatch loop: runs the screen control is at, then the one it returns.
#pragma once

#include "screens/next.h"

namespace sevranto {

// Runs screens from `start` until the program ends (Quit confirmed, or
// Control-C at a line prompt, which throws Break out of here).
void runProgram(ProgramState& state, Io& io, Next start = Next::TitleScreen);

// One step: runs the screen `at` and returns where control goes next.
// A Failure escaping a screen is reported here and control goes on where
// that screen's operation was started from.
Next runScreen(Next at, ProgramState& state, Io& io);

}  // namespace sevranto

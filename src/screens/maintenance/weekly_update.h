// The weekly closes: the roll of every stock's ten closes, and the typed
// entry of one stock's ten, offered at the end of the stock entry.
#pragma once

#include "screens/next.h"

namespace sevranto {

Next rollWeekCloses(ProgramState& state, Io& io);
// Asks for the ten closes of stock currentStock on the prompt line, oldest
// first, and stores them once all ten are read.
void enterWeekCloses(ProgramState& state, Io& io);

}  // namespace sevranto

// Keyboard maintenance: stock entry and change, the weekly closes, market data.
#pragma once

#include "screens/next.h"

namespace sevranto {

Next changeStocks(ProgramState& state, Io& io);
// The inner menu's A: a new stock at stockCount + 1, entered on a cleared screen.
Next addStockFromInnerMenu(ProgramState& state, Io& io);
Next rollWeekCloses(ProgramState& state, Io& io);
// Returns to the inner menu's command line.
void marketData(ProgramState& state, Io& io);

}  // namespace sevranto

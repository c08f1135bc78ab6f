// The market data menu and the ten-day MarketTable: its roll and its view.
#pragma once

#include "screens/next.h"

namespace sevranto {

// Returns to the inner menu's command line.
void marketData(ProgramState& state, Io& io);
// Every column moves one row towards row 1; row 10 keeps its old values.
void rollMarketTable(ProgramState& state);
// Clears the screen and shows the ten days from row 4, oldest on the left.
void showMarketTable(ProgramState& state, Io& io);

}  // namespace sevranto

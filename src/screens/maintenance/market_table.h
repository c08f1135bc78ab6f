// The ten-day MarketTable: its roll and its view, used by the market data menu.
#pragma once

#include "screens/next.h"

namespace sevranto {

// Every column moves one row towards row 1; row 10 keeps its old values.
void rollMarketTable(ProgramState& state);
// Clears the screen and shows the ten days from row 4, oldest on the left.
void showMarketTable(ProgramState& state, Io& io);

}  // namespace sevranto

// Stock entry and change by keyboard: the change menu and the entry of a new
// stock.
#pragma once

#include "screens/next.h"

namespace sevranto {

Next changeStocks(ProgramState& state, Io& io);
// The inner menu's A: a new stock at stockCount + 1, entered on a cleared screen.
Next addStockFromInnerMenu(ProgramState& state, Io& io);

}  // namespace sevranto

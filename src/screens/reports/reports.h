// The printed reports.
#pragma once

#include "screens/next.h"

namespace sevranto {

// The portfolio printout with signals; returns to its caller.
void printPortfolio(ProgramState& state, Io& io);
// The detailed stock report of the selection; ends on the overview.
Next printStockReport(ProgramState& state, Io& io);

}  // namespace sevranto

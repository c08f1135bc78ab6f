// The analysis screens: the Port list, the individual stock screen, the
// Select menu, and the portfolio table line they share with the overview.
#pragma once

#include "shell/flow.h"

namespace sevranto {

// Draws stock lineStock on row tableRow, stores its derived fields and adds
// the holding into the running totals.
void drawTableLine(ProgramState& state, Io& io);

Next showPortList(ProgramState& state, Io& io);
Next showStockScreen(ProgramState& state, Io& io);
Next selectMenu(ProgramState& state, Io& io);

}  // namespace sevranto

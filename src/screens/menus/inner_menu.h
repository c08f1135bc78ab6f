// The inner menu: the overview of the selected stocks with their totals, and
// the command line that leads to every screen working on the portfolio.
#pragma once

#include "screens/next.h"

namespace sevranto {

// The overview: the selected stocks' table lines, the percentage column and
// the totals block; it consumes the selection. Then the command line.
Next overview(ProgramState& state, Io& io, bool clearFirst);
Next commandLine(ProgramState& state, Io& io);

}  // namespace sevranto

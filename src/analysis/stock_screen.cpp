/*
 * Goes on to Next::OverviewClear at once, and neither draws nor changes the state.
 */
#include "analysis/screens.h"

namespace sevranto {

Next showStockScreen(ProgramState&, Io&) { return Next::OverviewClear; }

}  // namespace sevranto

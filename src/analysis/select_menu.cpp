/*
 * Goes on to Next::OverviewClear at once, without reading a key or the state.
 */
#include "analysis/screens.h"

namespace sevranto {

Next selectMenu(ProgramState&, Io&) { return Next::OverviewClear; }

}  // namespace sevranto

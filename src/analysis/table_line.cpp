/*
 * Takes the state and the Io but draws nothing and adds nothing to the totals.
 */
#include "analysis/screens.h"

namespace sevranto {

void drawTableLine(ProgramState&, Io&) {}

}  // namespace sevranto

/*
 * Goes back to Next::CommandLine at once, without touching the state or the screen.
 */
#include "analysis/screens.h"

namespace sevranto {

Next showPortList(ProgramState&, Io&) { return Next::CommandLine; }

}  // namespace sevranto

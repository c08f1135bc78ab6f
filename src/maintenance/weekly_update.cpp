/*
 * Answers Next::CommandLine at once; no week close is moved here.
 */
#include "maintenance/maintenance.h"

namespace sevranto {

Next rollWeekCloses(ProgramState&, Io&) { return Next::CommandLine; }

}  // namespace sevranto

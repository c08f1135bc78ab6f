/*
 * Returns at once, leaving both the program state and the I/O untouched.
 */
#include "maintenance/maintenance.h"

namespace sevranto {

void marketData(ProgramState&, Io&) {}

}  // namespace sevranto

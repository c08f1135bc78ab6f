/*
 * The portfolio printout returns at once, leaving state and console untouched.
 */
#include "reports/reports.h"

namespace sevranto {

void printPortfolio(ProgramState&, Io&) {}

}  // namespace sevranto

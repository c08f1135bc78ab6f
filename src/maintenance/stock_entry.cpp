/*
 * Both functions answer Next::CommandLine at once, without using state or I/O.
 */
#include "maintenance/maintenance.h"

namespace sevranto {

Next changeStocks(ProgramState&, Io&) { return Next::CommandLine; }
Next addStockFromInnerMenu(ProgramState&, Io&) { return Next::CommandLine; }

}  // namespace sevranto

/*
 * Each screen hands back Next::CommandLine at once, and the table line neither draws nor changes
 * the state.
 */
#include "analysis/screens.h"
namespace sevranto {
void drawTableLine(ProgramState&, Io&) {}
Next showPortList(ProgramState&, Io&) { return Next::CommandLine; }
Next showStockScreen(ProgramState&, Io&) { return Next::CommandLine; }
Next selectMenu(ProgramState&, Io&) { return Next::CommandLine; }
}  // namespace sevranto

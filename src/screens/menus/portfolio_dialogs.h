// The load menu and the save dialog.
#pragma once

#include "screens/next.h"

namespace sevranto {

// Returns MainMenu on Quit, CommandLine after a completed load.
Next loadMenu(ProgramState& state, Io& io);
// Always returns to the main menu.
void saveDialog(ProgramState& state, Io& io);

}  // namespace sevranto

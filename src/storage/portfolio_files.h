// The load menu, the save dialog, and the three portfolio files.
#pragma once

#include "shell/flow.h"

namespace sevranto {

// Returns MainMenu on Quit, CommandLine after a completed load.
Next loadMenu(ProgramState& state, Io& io);
// Always returns to the main menu.
void saveDialog(ProgramState& state, Io& io);

}  // namespace sevranto

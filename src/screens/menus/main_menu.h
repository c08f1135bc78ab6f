// Start-up, the title screen, the date and time prompts and the main menu.
#pragma once

#include "screens/next.h"

namespace sevranto {

Next titleScreen(ProgramState& state, Io& io);
Next dateTimePrompts(ProgramState& state, Io& io);
// Back from the load menu (`keyWaiting`), a key already typed is taken before
// the menu line is drawn again, as when the load menu ran inside the menu's
// key wait.
Next mainMenu(ProgramState& state, Io& io, bool keyWaiting = false);

}  // namespace sevranto

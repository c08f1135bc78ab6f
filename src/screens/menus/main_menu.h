// Start-up, the title screen, the date and time prompts and the main menu.
#pragma once

#include "screens/next.h"

namespace sevranto {

Next titleScreen(ProgramState& state, Io& io);
Next dateTimePrompts(ProgramState& state, Io& io);
Next mainMenu(ProgramState& state, Io& io);

}  // namespace sevranto

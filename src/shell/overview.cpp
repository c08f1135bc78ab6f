/*
 * Clears the screen if asked, then continues at the command line.
 */
#include "shell/inner_menu.h"
namespace sevranto {
Next overview(ProgramState&, Io& io, bool clearFirst) {
    if (clearFirst) io.con.clear();
    return Next::CommandLine;
}
}  // namespace sevranto

#include "storage/portfolio_files.h"
namespace sevranto {
Next loadMenu(ProgramState&, Io&) { return Next::MainMenu; }
void saveDialog(ProgramState&, Io&) {}
}  // namespace sevranto

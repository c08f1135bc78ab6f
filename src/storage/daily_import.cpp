#include "storage/imports.h"

namespace sevranto {

Next dailyImport(ProgramState&, Io&) { return Next::OverviewClear; }

}  // namespace sevranto

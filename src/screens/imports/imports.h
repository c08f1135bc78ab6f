// The daily data import (NAME.NEW) and the extra stocks import (NAME.ADD).
#pragma once

#include "screens/next.h"

namespace sevranto {

Next dailyImport(ProgramState& state, Io& io);
Next extraImport(ProgramState& state, Io& io);

}  // namespace sevranto

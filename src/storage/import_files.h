// The import files: the day's prices (NAME.NEW) and extra stocks (NAME.ADD).
// Each reads everything into copies first and changes the portfolio only when
// the file was read in full, so a missing or short file leaves it as it was.
#pragma once

#include <string>

#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

// Rolls the day of DAYFILE.NEW into stocks 1 to the count saved in the
// portfolio's .NUM, whose save date the portfolio takes. Throws Failure.
void importDay(ProgramState& state, Disk& disk, const std::string& dayFile);

// Appends `count` stocks from FILENAME.ADD after the last stock. The count
// has been checked against the room left. Throws Failure.
void importExtraStocks(ProgramState& state, Disk& disk, const std::string& fileName, int count);

}  // namespace sevranto

// The import files: the day's prices (NAME.NEW) and extra stocks (NAME.ADD).
// Each reads everything into copies first and changes the portfolio only when
// the file was read in full, so a missing or short file leaves it as it was.
#pragma once

#include <string>

#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

// Rolls the day of DAYFILE.NEW into the stocks by position: stocks 1 to the
// count saved in the portfolio's .NUM need their records, the stocks added
// since that save are rolled as far as the file holds records for them.
// The portfolio takes the saved date, and a saved count above the one in
// memory. Returns how many added stocks the file held no record for.
// Throws Failure.
int importDay(ProgramState& state, Disk& disk, const std::string& dayFile);

// Appends `count` stocks from FILENAME.ADD after the last stock. The count
// has been checked against the room left. Throws Failure.
void importExtraStocks(ProgramState& state, Disk& disk, const std::string& fileName, int count);

}  // namespace sevranto

// A portfolio set on disk: NAME.NUM, NAME.POR and NAME.MKT, read and replaced
// together.
#pragma once

#include <string>

#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

// Reads the set NAME (a typed name, checked as baseNameFrom does) into the
// state. The portfolio in memory is replaced only when all three files were
// read in full, so a failed load changes nothing.
void loadPortfolio(ProgramState& state, Disk& disk, const std::string& name);

// Replaces the set state.portfolioName with the portfolio in memory, as one
// step. Throws Failure when it cannot be written; the old set stays whole.
void savePortfolio(ProgramState& state, Disk& disk);

}  // namespace sevranto

// A portfolio set on disk: NAME.NUM, NAME.POR and NAME.MKT, read and replaced
// together.
#pragma once

#include <optional>
#include <string>

#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

// Reads the set NAME (a typed name, checked as baseNameFrom does) into the
// state. The portfolio in memory is replaced only when all three files were
// read in full, so a failed load changes nothing. The folder is held for
// reading throughout, so the three files are one save's.
void loadPortfolio(ProgramState& state, Disk& disk, const std::string& name);

// Replaces the set state.portfolioName with the portfolio in memory, as one
// step. Throws Failure when it cannot be written; the old set stays whole.
// When this copy has loaded or saved the set before and it has changed on
// disk since, nothing is written and the version found on disk is returned:
// the caller may accept it (acceptSetVersion) and save again.
std::optional<SetVersion> savePortfolio(ProgramState& state, Disk& disk);

// Takes `seen` as the version of the set state.portfolioName this copy knows,
// so that the next save replaces it.
void acceptSetVersion(ProgramState& state, const SetVersion& seen);

}  // namespace sevranto

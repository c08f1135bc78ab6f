/*
 * Answers each import command with a fixed next step, using neither argument.
 */
#include "storage/imports.h"
namespace sevranto {
Next dailyImport(ProgramState&, Io&) { return Next::OverviewClear; }
Next extraImport(ProgramState&, Io&) { return Next::CommandLine; }
}  // namespace sevranto

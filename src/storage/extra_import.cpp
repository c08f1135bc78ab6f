/*
 * Goes straight back to the command line, leaving state and devices untouched.
 */
#include "storage/imports.h"

namespace sevranto {

Next extraImport(ProgramState&, Io&) { return Next::CommandLine; }

}  // namespace sevranto

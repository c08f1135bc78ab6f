// Where the sample portfolio is installed: share/sevranto/examples beside the
// bin folder that holds the running program, so that the answer follows
// whatever prefix `make install` or the package used.
#pragma once

#include <string>

namespace sevranto {

// The sample folder of this installation; the folder of the configured
// prefix when the program runs from elsewhere (a build tree).
std::string installedSampleFolder();

}  // namespace sevranto

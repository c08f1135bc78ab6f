// The portfolio table: the Port list's columns with their colour flags told
// in marks and words, then the holding's value, the buy value, the
// buy-below price and both signals. Each figure is the file form of the
// number text ("NMF" where there is none); each cell carries its sort key.
#pragma once

#include <string>

#include "html/saved_set.h"

namespace sevranto::html {

// The <table> with its caption, and the legend in words before it.
std::string portfolioTable(const SavedSet& set);
std::string flagLegend();

}  // namespace sevranto::html

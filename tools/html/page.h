// The whole page of a saved portfolio: one self-contained HTML document.
#pragma once

#include <string>

#include "html/saved_set.h"

namespace sevranto::html {

// `title` is the page's heading; empty gives "Portfolio NAME".
std::string portfolioPage(const SavedSet& set, const std::string& title);

}  // namespace sevranto::html

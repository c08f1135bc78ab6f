// The charts of the whole portfolio: each holding's share of its value, and
// the market's last ten days.
#pragma once

#include <string>
#include <vector>

#include "html/saved_set.h"

namespace sevranto::html {

// Stock numbers by share of the portfolio's value, largest first; equal
// shares in stock order, shares with no number last.
std::vector<int> byShare(const SavedSet& set, const Totals& totals);

// A bar a holding, largest first.
std::string sharesChart(const SavedSet& set, const Totals& totals);

// The Dow close as a line over the volume as bars, the dates under them.
// A day not entered (no date and no close) is said, not drawn.
std::string marketChart(const SavedSet& set);

}  // namespace sevranto::html

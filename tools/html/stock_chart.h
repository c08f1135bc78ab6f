// A stock's chart: its ten weekly closes and five daily prices as one line
// in time order against its buy, break-even and buy-below prices, and its
// five days' volumes as bars against their average.
#pragma once

#include <string>
#include <vector>

#include "model/portfolio.h"

namespace sevranto::html {

constexpr int pricePoints = 15;  // ten weekly closes, then the five daily prices

// The fifteen prices in time order: weekCloses[1..10], lastPrices[1..4],
// curPrice. A zero is a price not entered yet.
std::vector<float> pricesInTimeOrder(const StockRecord& s);

// The chart of stock number `number` as a <figure>: the SVG, and a note in
// words of every price it cannot draw.
std::string stockChart(int number, const StockRecord& s, const PortfolioHeader& h);

}  // namespace sevranto::html

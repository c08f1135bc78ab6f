// The portfolio table: the Port list's columns with their colour flags told
// in marks and words, then the holding's value, the buy value, the
// buy-below price and both signals. Each figure is the file form of the
// number text ("NMF" where there is none); each cell carries its sort key.
#pragma once

#include <string>

#include "html/saved_set.h"

namespace sevranto::html {

// How a flag of the screen's table shows on the page.
enum class Flag { none, rise, strongRise, fall, strongFall, bigLoss };

// The flags of one stock's cells by the screen's tests, in the order the
// screen makes them, each later one that holds overriding the earlier.
struct StockFlags {
    Flag timeliness = Flag::none;  // price above its ten-week average
    Flag price = Flag::none;       // against the day before, on Cur and Chg
    Flag volume = Flag::none;      // against the five-day average
    Flag psr = Flag::none;         // below or above 1
    Flag priceToBook = Flag::none;
    Flag sinceBuy = Flag::none;  // 15 % up or down since buying
    Flag net = Flag::none;       // price against break-even
};
StockFlags flagsOf(const StockRecord& s);

// The <table> with its caption, and the legend in words before it.
std::string portfolioTable(const SavedSet& set);
std::string flagLegend();

}  // namespace sevranto::html

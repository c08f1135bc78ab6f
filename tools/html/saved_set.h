// The saved portfolio set the page is made of, read as the program reads it,
// and the totals the overview screen computes from it.
#pragma once

#include <string>

#include "model/portfolio.h"
#include "model/totals.h"

namespace sevranto::html {

struct SavedSet {
    std::string name;  // the base name, as typed
    PortfolioHeader header;
    int count = 0;
    OneBased<StockRecord, maxStocks> stocks;
    OneBased<MarketRow, marketDays> market;  // row 10 is the most recent day
};

// NAME.NUM, NAME.POR and NAME.MKT of the folder, all three under one shared
// hold of the folder, so they are one save's. Throws csv::ToolError naming
// the file and the program's message.
SavedSet readSavedSet(const std::string& folder, const std::string& baseName);

// The totals of the whole portfolio, added in stock order.
Totals totalsOf(const SavedSet& set);

}  // namespace sevranto::html

// The portfolio as a CSV file for a spreadsheet: a header row, then one row
// per stock in stock order with every stored field and the values the
// screens and the printout compute from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/indicators.h"
#include "model/portfolio.h"

namespace sevranto::csv {

// The column names: "stock", the stored fields under their names in the
// data model, then the computed values and the two signals.
std::vector<std::string> exportColumns();

// The word of a signal as the export and the page write it: BUY, SELL or
// WAIT; empty for none.
std::string_view signalWord(indicators::Signal signal);

// One stock's row, without its line end. Numbers are plain number text, an
// indicator with no value (a zero divisor) is an empty cell, texts are
// quoted and converted from code page 437 to UTF-8, and a signal is BUY,
// SELL, WAIT or empty.
std::string exportRow(int number, const StockRecord& stock, const PortfolioHeader& header);

// The whole file, CR LF line ends.
std::string exportFile(const OneBased<StockRecord, maxStocks>& stocks, int count, const PortfolioHeader& header);

// A text as an RFC 4180 field: between double quotes, a quote doubled, and
// inert in a spreadsheet (inertText).
std::string quotedField(std::string_view text);

}  // namespace sevranto::csv

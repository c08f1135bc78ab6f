// The day's prices from a CSV file of quotes, as the .NEW file the program's
// daily import reads: one record per stock, in the portfolio's stock order,
// each matched to its quote by ticker.
#pragma once

#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "model/portfolio.h"

namespace sevranto::csv {

struct DayFile {
    std::string text;                   // the .NEW file; empty while a stock has no quote
    int records = 0;                    // stocks written
    std::vector<std::string> missing;   // stocks without a quote, not written
    std::vector<std::string> keptFlat;  // stocks without a quote, written at their current price and volume
    long extraCount = 0;                // quoted tickers not in the portfolio
    std::vector<std::string> extras;    // the first few of them
};

constexpr std::size_t extrasListed = 20;

// Reads every row of the quotes and matches stocks 1 to `count`. Tickers are
// compared trimmed and without regard to case. A stock without a quote is
// listed as missing, or with keepMissing written with its current price and
// volume, so that the roll leaves it flat. Volumes are read in shares and
// written in hundreds; without a volume column the stock's current volume
// is written again. Each record carries the stock's own ticker, so the
// import renames nothing. Throws InputError for a header without a ticker
// or a price column, a ticker twice, and a bad price or volume of a stock.
DayFile dayFile(const OneBased<StockRecord, maxStocks>& stocks, int count, CsvReader& quotes, bool keepMissing);

// The ticker as the comparison sees it: trimmed, ASCII letters upper-case.
std::string tickerKey(std::string_view ticker);

}  // namespace sevranto::csv

// The day's prices from a CSV file of quotes, as the .NEW file the program's
// daily import reads: one record per stock, in the portfolio's stock order,
// each matched to its quote by ticker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "csv/cell_number.h"
#include "csv/csv_reader.h"
#include "model/portfolio.h"

namespace sevranto::csv {

struct DayFile {
    std::string text;                   // the .NEW file; empty while a stock has no quote
    int records = 0;                    // stocks written
    int quoted = 0;                     // stocks that found a quote
    std::vector<std::string> missing;   // stocks without a quote, not written
    std::vector<std::string> keptFlat;  // stocks without a quote, written at their current price and volume
    long extraCount = 0;                // rows of tickers not in the portfolio
    std::vector<std::string> extras;    // the first few of them
    std::vector<std::string> looseMatches;  // "BRK/B as BRK.B (line 4)"
    std::string skippedNote;            // the rows that are not stocks, or empty
};

constexpr std::size_t extrasListed = 20;

struct QuoteOptions {
    bool keepMissing = false;
    std::optional<DecimalMark> mark;  // as the user named it; from the file otherwise
};

// True for a row with a ticker and a price heading.
bool isQuoteHeader(const Row& row);

// Reads the table of quotes and matches stocks 1 to `count`. A stock without
// a quote is listed as missing, or with keepMissing written with its current
// price and volume, so that the roll leaves it flat. Volumes are read in
// shares and written in hundreds; without a volume, or a volume cell that
// means no value, the stock's current volume is written again. Each record
// carries the stock's own ticker, so the import renames nothing. Throws
// InputError for a file without a header, a stock quoted twice with another
// price or volume, and a bad or missing price or a bad volume of a stock.
DayFile dayFile(const OneBased<StockRecord, maxStocks>& stocks, int count, CsvReader& quotes,
                const QuoteOptions& options);

}  // namespace sevranto::csv

// Positions from a CSV file as the .ADD file of the program's extra stocks
// import: per stock its ticker, buy price, current price, earnings per
// share, P/E, dividend, year high and year low.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "csv/csv_reader.h"

namespace sevranto::csv {

struct ExtraStocks {
    std::string text;  // the .ADD file
    int records = 0;
};

// Reads every position. The ticker and the buy price are required; an
// optional column that is missing, or an empty cell in it, gives 0, and a
// missing current price repeats the buy price. Earnings and the P/E may be
// negative, prices and the dividend not. Tickers are converted from UTF-8 to
// code page 437. Throws InputError for a header without the ticker or the
// buy price, a bad cell, no positions at all, or more than a portfolio holds.
ExtraStocks extraStocks(CsvReader& positions);

}  // namespace sevranto::csv

// Positions from a CSV file as the .ADD file of the program's extra stocks
// import: per stock its ticker, buy price, current price, earnings per
// share, P/E, dividend, year high and year low.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/cell_number.h"
#include "csv/csv_reader.h"

namespace sevranto::csv {

struct ExtraStocks {
    std::string text;  // the .ADD file
    int records = 0;
    // The shares of each position written, where the file gives them: the
    // import sets 100, and the .ADD file cannot carry another number.
    std::vector<std::pair<std::string, float>> shares;
    std::vector<std::string> alreadyHeld;  // "ALDN (line 5)": in the portfolio, not written
    std::string skippedNote;               // the rows that are not stocks, or empty
};

struct AddOptions {
    std::optional<DecimalMark> mark;  // as the user named it; from the file otherwise
    std::vector<std::string> held;    // the portfolio's tickers in UTF-8
};

// True for a row with a ticker and a buy price or cost heading.
bool isPositionHeader(const Row& row);

// Reads every position of the table. The ticker and the buy price per share
// are required: from a per-share column, or a total cost divided by the
// quantity. The rows of one ticker (an account or a lot on each) are one
// stock: their quantities added up, at their total cost per share. An optional column that is missing, or an empty cell in it,
// gives 0, and a missing current price repeats the buy price. Earnings and
// the P/E may be negative, prices and the dividend not. Tickers are
// converted from UTF-8 to code page 437. Throws InputError for a file
// without a header, a total cost without a quantity, a bad cell, a ticker
// on several rows without a quantity on each or with another current price,
// no positions at all, or more than a portfolio holds.
ExtraStocks extraStocks(CsvReader& positions, const AddOptions& options = {});

}  // namespace sevranto::csv

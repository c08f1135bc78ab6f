// The table of a CSV file, wherever it stands: its header is the first row
// that passes the header test, whatever comes above it (title lines, blank
// lines, a summary block with a header of its own). In a file of sections,
// where the first cell names the section and the second says Header, Data
// or Total, the section of that header is the table: its Data rows are the
// rows, its Total rows are not stocks. The table ends at the next section,
// at a row whose cells no longer fit the header, at another header, or at a
// blank line followed by a row that is not a stock's; a stock's row with
// more cells than the header stops the read instead. Rows that are not
// stocks (no ticker, totals, cash and money market lines, pending activity)
// are skipped and counted.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"

namespace sevranto::csv {

// True for a ticker cell that names no stock: empty, a total, cash, a money
// market or core position ("SPAXX**"), pending activity, or words.
bool notAStock(std::string_view ticker);

class Table {
public:
    // Reads up to the header. `what` names the headings the test wants, for
    // the refusal when no row passes it ("a ticker and a price heading").
    // `stock` says whether a ticker cell is a stock's.
    Table(CsvReader& reader, const HeaderTest& isHeader, const std::string& what, int tickerColumn(const Row&),
          std::function<bool(std::string_view)> stock);

    const Row& header() const { return header_; }
    // The next row of a stock; false where the table ends.
    bool next(Row& row);

    long skippedCount() const { return skipped_; }
    // The lines of the first skipped rows.
    const std::vector<long>& skippedLines() const { return skippedLines_; }
    // "skipped 3 rows that are not stocks: lines 26, 27, 31"; empty when none.
    std::string skippedNote() const;

private:
    bool fits(const Row& row) const;
    void skip(const Row& row);

    CsvReader& reader_;
    HeaderTest isHeader_;
    int (*tickerColumn_)(const Row&);
    std::function<bool(std::string_view)> stock_;
    Row header_;
    int ticker_ = 0;
    std::string section_;  // empty in a file without sections
    bool ended_ = false;
    bool afterBlank_ = false;
    long skipped_ = 0;
    std::vector<long> skippedLines_;
};

}  // namespace sevranto::csv

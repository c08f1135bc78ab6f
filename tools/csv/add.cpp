#include "csv/add.h"

#include "csv/cell_number.h"
#include "csv/columns.h"
#include "csv/errors.h"
#include "model/cp437.h"
#include "model/portfolio.h"
#include "storage/file_format.h"

namespace sevranto::csv {

namespace {

// Longest text the program keeps.
constexpr std::size_t maxTextBytes = 255;

}  // namespace

ExtraStocks extraStocks(CsvReader& positions) {
    const Row& header = positions.header();
    const Column ticker = findColumn(header, names::ticker);
    const Column buy = findColumn(header, names::buyPrice);
    const Column cur = findColumn(header, names::price);
    const Column eps = findColumn(header, names::earnings);
    const Column pe = findColumn(header, names::pe);
    const Column dividend = findColumn(header, names::dividend);
    const Column high = findColumn(header, names::high);
    const Column low = findColumn(header, names::low);
    if (!ticker.found()) throw InputError{header.line, 0, "no ticker column (symbol, ticker, code)"};
    if (!buy.found())
        throw InputError{header.line, 0, "no buy price column (buy price, cost, average price, avg price, cost basis)"};
    const bool comma = positions.decimalCommaAllowed();

    ExtraStocks out;
    ItemWriter w;
    Row row;
    while (positions.next(row)) {
        if (row.blank()) continue;
        std::string_view name = cell(row, ticker);
        auto at = [&](const Column& c, const std::string& message) { return InputError{row.line, c.index + 1, message}; };
        if (name.empty()) throw at(ticker, "no ticker (column " + ticker.heading + ")");
        std::optional<std::string> converted = cp437FromUtf8(name);
        if (!converted) throw at(ticker, "ticker '" + std::string(name) + "' has a character code page 437 lacks");
        if (converted->size() > maxTextBytes) throw at(ticker, "ticker longer than 255 characters");
        if (out.records == maxStocks) throw at(ticker, "more than 100 positions: a portfolio holds 100 stocks");
        auto optional = [&](const Column& c, const char* what, bool negativeAllowed, float otherwise) {
            return c.found() && !cell(row, c).empty() ? cellNumber(row, c, what, comma, negativeAllowed) : otherwise;
        };
        const float buyPrice = cellNumber(row, buy, "buy price", comma);
        w.text(*converted).number(buyPrice);
        w.number(optional(cur, "current price", false, buyPrice));
        w.number(optional(eps, "earnings per share", true, 0));
        w.number(optional(pe, "P/E", true, 0));
        w.number(optional(dividend, "dividend", false, 0));
        w.number(optional(high, "year high", false, 0));
        w.number(optional(low, "year low", false, 0));
        w.endLine();
        ++out.records;
    }
    if (out.records == 0) throw InputError{header.line, 0, "no positions after the header"};
    out.text = w.finish();
    return out;
}

}  // namespace sevranto::csv

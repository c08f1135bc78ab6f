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

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
        char32_t u = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            u = (u << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        int c = unicodeToCp437(u);
        if (c == 0) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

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

#include "csv/add.h"

#include <algorithm>

#include "csv/columns.h"
#include "csv/errors.h"
#include "csv/number_columns.h"
#include "csv/table.h"
#include "csv/tickers.h"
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

bool isPositionHeader(const Row& row) {
    return findColumn(row, names::ticker).found() &&
           (findColumn(row, names::buyPrice).found() || findColumn(row, names::totalCost).found());
}

ExtraStocks extraStocks(CsvReader& positions, const AddOptions& options) {
    Table table(positions, isPositionHeader, "a ticker and a buy price or cost heading",
                [](const Row& h) { return findColumn(h, names::ticker).index; },
                [](std::string_view t) { return !notAStock(t); });
    const Row& header = table.header();
    const Column ticker = findColumn(header, names::ticker);
    const Column buy = findColumn(header, names::buyPrice);
    const Column total = findColumn(header, names::totalCost);
    Column quantity = findColumn(header, names::quantity);
    const Column cur = findColumn(header, names::price);
    const Column eps = findColumn(header, names::earnings);
    const Column pe = findColumn(header, names::pe);
    const Column dividend = findColumn(header, names::dividend);
    const Column high = findColumn(header, names::high);
    const Column low = findColumn(header, names::low);
    if (!buy.found() && !quantity.found())
        throw InputError{header.line, total.index + 1,
                         "column " + total.heading +
                             " is the holding's total cost, and no quantity column gives the shares to divide it by"};
    NumberColumns numbers(positions.separator(), options.mark);
    for (const Column* c : std::initializer_list<const Column*>{&buy, &total, &quantity, &cur, &eps, &pe, &dividend, &high, &low}) numbers.add(*c);

    const PortfolioTickers held(options.held);
    ExtraStocks out;
    std::vector<Row> rows;
    std::vector<std::string> keys;
    Row row;
    while (table.next(row)) {
        numbers.see(row);
        std::string_view name = cell(row, ticker);
        if (!held.match(name).stocks.empty()) {
            out.alreadyHeld.push_back(std::string(name) + " (line " + std::to_string(row.line) + ")");
            continue;
        }
        std::string key = tickerKey(name);
        if (auto same = std::find(keys.begin(), keys.end(), key); same != keys.end()) {
            const Row& first = rows[static_cast<std::size_t>(same - keys.begin())];
            auto figures = [&](const Row& r) {
                std::vector<std::string_view> f;
                for (const Column* c : std::initializer_list<const Column*>{&buy, &total, &quantity}) f.push_back(cell(r, *c));
                return f;
            };
            if (figures(first) == figures(row)) continue;
            throw InputError{row.line, ticker.index + 1,
                             "ticker " + std::string(name) + " is also on line " + std::to_string(first.line) +
                                 " with other figures"};
        }
        if (rows.size() == maxStocks)
            throw InputError{row.line, ticker.index + 1, "more than 100 positions: a portfolio holds 100 stocks"};
        keys.push_back(std::move(key));
        rows.push_back(row);
    }
    out.skippedNote = table.skippedNote();
    if (rows.empty() && out.alreadyHeld.empty()) throw InputError{header.line, 0, "no positions after the header"};

    // "Amount" is a quantity only where every position's amount is a number.
    if (quantity.found() && normalizedName(quantity.heading) == "amount")
        for (const Row& r : rows)
            try {
                if (!numbers.value(r.line, quantity, cell(r, quantity), "quantity")) quantity = Column{};
            } catch (const InputError&) {
                quantity = Column{};
            }

    ItemWriter w;
    for (const Row& r : rows) {
        std::string_view name = cell(r, ticker);
        auto at = [&](const Column& c, const std::string& message) { return InputError{r.line, c.index + 1, message}; };
        std::optional<std::string> converted = cp437FromUtf8(name);
        if (!converted) throw at(ticker, "ticker '" + std::string(name) + "' has a character code page 437 lacks");
        if (converted->size() > maxTextBytes) throw at(ticker, "ticker longer than 255 characters");
        auto required = [&](const Column& c, const char* what) {
            std::optional<float> v = numbers.value(r.line, c, cell(r, c), what);
            if (!v) throw at(c, std::string(what) + " is missing (column " + c.heading + ")");
            return *v;
        };
        auto optional = [&](const Column& c, const char* what, bool negativeAllowed, float otherwise) {
            return c.found() ? numbers.value(r.line, c, cell(r, c), what, negativeAllowed).value_or(otherwise)
                             : otherwise;
        };
        std::optional<float> shares;
        if (quantity.found()) shares = numbers.value(r.line, quantity, cell(r, quantity), "quantity");
        float buyPrice = 0;
        if (buy.found()) {
            buyPrice = required(buy, "buy price");
        } else {
            const float cost = required(total, "total cost");
            const float held = required(quantity, "quantity");
            if (held == 0) throw at(quantity, "quantity is 0: the total cost gives no price per share");
            buyPrice = cost / held;
        }
        w.text(*converted).number(buyPrice);
        w.number(optional(cur, "current price", false, buyPrice));
        w.number(optional(eps, "earnings per share", true, 0));
        w.number(optional(pe, "P/E", true, 0));
        w.number(optional(dividend, "dividend", false, 0));
        w.number(optional(high, "year high", false, 0));
        w.number(optional(low, "year low", false, 0));
        w.endLine();
        if (shares) out.shares.emplace_back(std::string(name), *shares);
        ++out.records;
    }
    if (out.records > 0) out.text = w.finish();
    return out;
}

}  // namespace sevranto::csv

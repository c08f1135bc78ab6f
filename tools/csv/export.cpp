/*
 * Builds the CSV text of a portfolio from one table of columns, each a name paired with a function
 * that makes the cell for a stock. The names become the header row and the functions the data
 * rows, both in table order, so the two stay aligned as long as they walk the same table. The
 * stock number is the exception: it leads both kinds of row without being in the table. Cells are
 * joined by plain commas, so text has to be quoted before it gets that far.
 */
#include "csv/export.h"

#include <csv.h>

#include <cmath>
#include <functional>

#include "csv/spreadsheet_text.h"
#include "model/cp437.h"
#include "model/indicators.h"
#include "model/number_text.h"
#include "storage/record_fields.h"

namespace sevranto::csv {

namespace {

namespace ind = indicators;

std::string numberCell(float value) { return std::isfinite(value) ? plainNumberText(value, true) : std::string(); }

// No signal gives a cell with nothing in it, where quoting the empty word would write a pair of
// quotes.
std::string signalCell(ind::Signal signal) {
    const std::string_view word = signalWord(signal);
    return word.empty() ? std::string() : quotedField(word);
}

using Cell = std::function<std::string(const StockRecord&, const PortfolioHeader&)>;

struct ExportColumn {
    std::string name;
    Cell cell;
};

// The lambdas copy the field, since they outlive the reference passed in. A field with row 3 gets
// [3] after its name, one with row 0 keeps the bare name.
ExportColumn stored(const StockField& field) {
    std::string name = field.name;
    if (field.row > 0) name += "[" + std::to_string(field.row) + "]";
    if (field.isText())
        return {std::move(name),
                [field](const StockRecord& s, const PortfolioHeader&) { return quotedField(cp437ToUtf8(field.text(s))); }};
    return {std::move(name), [field](const StockRecord& s, const PortfolioHeader&) { return numberCell(field.number(s)); }};
}

ExportColumn computed(std::string name, float (*indicator)(const StockRecord&)) {
    return {std::move(name), [indicator](const StockRecord& s, const PortfolioHeader&) { return numberCell(indicator(s)); }};
}

// Built on the first call and shared afterwards. A column's place here is its place in the file.
const std::vector<ExportColumn>& columns() {
    static const std::vector<ExportColumn> all = [] {
        std::vector<ExportColumn> c;
        for (const StockField& field : storedStockFields) c.push_back(stored(field));
        c.push_back(computed("costBasis", ind::costBasis));
        c.push_back(computed("currentWorth", ind::currentWorth));
        c.push_back(computed("buyCommission", ind::buyCommission));
        c.push_back(computed("sellCommission", ind::sellCommission));
        c.push_back(computed("netResult", ind::netResult));
        c.push_back(computed("breakEvenPrice", ind::breakEvenPrice));
        c.push_back(computed("peRatio", ind::peRatio));
        c.push_back(computed("psr", ind::psr));
        c.push_back(computed("priceToBook", ind::priceToBook));
        c.push_back(computed("earnYield", ind::earnYield));
        c.push_back(computed("divYield", ind::divYield));
        c.push_back(computed("pctSinceBuy", ind::pctSinceBuy));
        c.push_back(computed("buyValue", ind::buyValue));
        // Needs the portfolio header as well, which the function pointer taken by computed has no
        // place for.
        c.push_back({"buyBelow", [](const StockRecord& s, const PortfolioHeader& h) { return numberCell(ind::buyBelow(s, h)); }});
        c.push_back({"buyValueSignal", [](const StockRecord& s, const PortfolioHeader&) {
                         return signalCell(ind::buyValueSignal(ind::buyValue(s)));
                     }});
        c.push_back({"roePeSignal", [](const StockRecord& s, const PortfolioHeader& h) {
                         return signalCell(ind::roePeSignal(ind::roePe(s), h.marketRoePe));
                     }});
        return c;
    }();
    return all;
}

}  // namespace

std::string_view signalWord(ind::Signal signal) {
    switch (signal) {
        case ind::Signal::Buy: return "BUY";
        case ind::Signal::Sell: return "SELL";
        case ind::Signal::Wait: return "WAIT";
        case ind::Signal::None: break;
    }
    return {};
}

std::string quotedField(std::string_view text) {
    const std::string inert = inertText(text);
    // Room for the worst case, where each byte is a quote to be doubled, plus the two quotes
    // around. For the three bytes a"b that is 8; csv_write fills 6 and returns that count, and
    // resize cuts off the rest.
    std::string out(inert.size() * 2 + 2, '\0');
    out.resize(csv_write(out.data(), out.size(), inert.data(), inert.size()));
    return out;
}

std::vector<std::string> exportColumns() {
    std::vector<std::string> names{"stock"};
    for (const ExportColumn& c : columns()) names.push_back(c.name);
    return names;
}

std::string exportRow(int number, const StockRecord& stock, const PortfolioHeader& header) {
    std::string row = std::to_string(number);
    for (const ExportColumn& c : columns()) row += "," + c.cell(stock, header);
    return row;
}

std::string exportFile(const OneBased<StockRecord, maxStocks>& stocks, int count, const PortfolioHeader& header) {
    std::string out;
    for (const std::string& name : exportColumns()) out += (out.empty() ? "" : ",") + name;
    out += "\r\n";
    // Stocks are numbered from 1; a count of 0 leaves the header row alone.
    for (int n = 1; n <= count; ++n) out += exportRow(n, stocks[n], header) + "\r\n";
    return out;
}

}  // namespace sevranto::csv

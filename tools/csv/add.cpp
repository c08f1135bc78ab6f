/*
 * Turns a CSV list of positions into the text of an extra-stocks file, leaving out stocks the
 * portfolio already holds. A first pass over the table groups the rows by ticker and shows every
 * row to the number columns; a second pass works out one record for each stock and writes it. Two
 * passes are needed because the meaning of a quantity column and the full set of lots are known
 * only at the end. Input that cannot be read one way only is refused with its line and column, not
 * guessed at.
 */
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

// Rows of positions kept until the whole file is seen: lots and accounts of
// at most 100 stocks.
constexpr std::size_t maxRowsKept = 2000;

}  // namespace

bool isPositionHeader(const Row& row) {
    return findColumn(row, names::ticker).found() &&
           (findColumn(row, names::buyPrice).found() || findColumn(row, names::totalCost).found());
}

// Records come out in the order in which their tickers first appear. A stock on several rows
// becomes one record: shares and cost are added up, and the other figures come from its first row.
ExtraStocks extraStocks(CsvReader& positions, const AddOptions& options) {
    Table table(positions, isPositionHeader, "a ticker and a buy price or cost heading",
                tickerColumnOf,
                [](std::string_view t) { return !notAStock(t); });
    const Row& header = table.header();
    const Column ticker = findColumn(header, names::ticker);
    const Column buy = findColumn(header, names::buyPrice);
    const Column total = findColumn(header, names::totalCost);
    // Not const, unlike the others: an "Amount" column that turns out not to hold numbers is given
    // up after the first pass.
    Column quantity = findColumn(header, names::quantity);
    const Column cur = findColumn(header, names::price);
    const Column eps = findColumn(header, names::earnings);
    const Column pe = findColumn(header, names::pe);
    const Column dividend = findColumn(header, names::dividend);
    const Column high = findColumn(header, names::high);
    const Column low = findColumn(header, names::low);
    if (quantity.found() && countsInUnits(quantity.heading))
        throw InputError{header.line, quantity.index + 1,
                         "column " + quantity.heading +
                             " does not count single shares; give the quantity in shares"};
    // Here total is certain to be there, because a header is accepted only with a buy price or a
    // total cost. Column numbers in messages count from 1.
    if (!buy.found() && !quantity.found())
        throw InputError{header.line, total.index + 1,
                         "column " + total.heading +
                             " is the holding's total cost, and no quantity column gives the shares to divide it by"};
    // A kept row holds the cells read, cut short: its ticker a little longer
    // than the program keeps, its numbers as long as any number.
    const std::vector<const Column*> read = {&ticker, &buy, &total, &quantity, &cur, &eps, &pe, &dividend, &high, &low};
    NumberColumns numbers(positions.separator(), options.mark);
    for (const Column* c : read)
        if (c != &ticker) numbers.add(*c);

    auto kept = [&](const Row& r) {
        Row k{r.line, {}};
        for (const Column* c : read) {
            if (!c->found()) continue;
            // Cells keep their original index, so the same Column finds them in a kept row. With
            // the ticker in column 0 and the price in column 5 the row gets six fields, and those
            // not read stay empty.
            if (k.fields.size() <= static_cast<std::size_t>(c->index)) k.fields.resize(static_cast<std::size_t>(c->index) + 1);
            std::string_view text = cell(r, *c);
            // 255 characters take at most 1020 bytes in UTF-8. One byte more is kept, so that a
            // ticker that is too long still fails the length check after this cut.
            k.fields[static_cast<std::size_t>(c->index)] =
                c == &ticker ? std::string(text.substr(0, maxTextBytes * 4 + 1)) : keptCell(text);
        }
        return k;
    };
    const PortfolioTickers held(options.held);
    ExtraStocks out;
    // Each position with its rows: one per account or lot.
    std::vector<std::vector<Row>> holdings;
    std::vector<std::string> keys;
    std::size_t rowsKept = 0;
    Row row;
    while (table.next(row)) {
        // Done before the row can be skipped, so stocks already held also help to settle how
        // numbers are written, and all rows are seen before the first value is read.
        numbers.see(row);
        std::string_view name = cell(row, ticker);
        if (!held.match(name).stocks.empty()) {
            out.alreadyHeld.push_back(std::string(name) + " (line " + std::to_string(row.line) + ")");
            continue;
        }
        // Rows of stocks already held have left the loop by now and do not count towards this
        // limit.
        if (++rowsKept > maxRowsKept)
            throw InputError{row.line, 0, "more than " + std::to_string(maxRowsKept) + " rows of positions"};
        std::string key = tickerKey(name);
        // keys and holdings run in parallel: the key at one index names the rows at the same
        // index, so both must grow together.
        if (auto same = std::find(keys.begin(), keys.end(), key); same != keys.end()) {
            holdings[static_cast<std::size_t>(same - keys.begin())].push_back(kept(row));
            continue;
        }
        // Only a new ticker gets here. Further lots of the 100 stocks already taken are still
        // accepted.
        if (holdings.size() == maxStocks)
            throw InputError{row.line, ticker.index + 1, "more than 100 positions: a portfolio holds 100 stocks"};
        keys.push_back(std::move(key));
        holdings.push_back({kept(row)});
    }
    out.skippedNote = table.skippedNote();
    // A list in which every stock is already held is no error: it gives no records and a filled
    // alreadyHeld.
    if (holdings.empty() && out.alreadyHeld.empty()) throw InputError{header.line, 0, "no positions after the header"};

    // "Amount" is a quantity only where every position's amount is a number.
    if (quantity.found() && normalizedName(quantity.heading) == "amount")
        for (const auto& rows : holdings)
            for (const Row& r : rows)
                try {
                    // One empty or unreadable cell is enough to give up the column for the whole
                    // file.
                    if (!numbers.value(r.line, quantity, cell(r, quantity), "quantity")) quantity = Column{};
                } catch (const InputError&) {
                    quantity = Column{};
                }

    // Has to follow the decision about "Amount": with no quantity left, "Cost" is read as the
    // price per share.
    if (buy.found() && quantity.found() && normalizedName(buy.heading) == "cost")
        throw InputError{header.line, buy.index + 1,
                         "column " + buy.heading +
                             " may be the price per share or the holding's total cost; name it Unit Cost or Total Cost"};

    ItemWriter w;
    for (const std::vector<Row>& rows : holdings) {
        const Row& r = rows.front();
        std::string_view name = cell(r, ticker);
        auto at = [&](const Row& in, const Column& c, const std::string& message) {
            return InputError{in.line, c.index + 1, message};
        };
        // Converted before it is measured, since the limit of 255 counts characters of code page
        // 437 and not UTF-8 bytes.
        std::optional<std::string> converted = cp437FromUtf8(name);
        if (!converted) throw at(r, ticker, "ticker '" + std::string(name) + "' has a character code page 437 lacks");
        if (converted->size() > maxTextBytes) throw at(r, ticker, "ticker longer than 255 characters");
        auto required = [&](const Row& in, const Column& c, const char* what) {
            std::optional<float> v = numbers.value(in.line, c, cell(in, c), what);
            if (!v) throw at(in, c, std::string(what) + " is missing (column " + c.heading + ")");
            return *v;
        };
        // Reads the first row only. A missing column or an empty cell gives the fallback, but a
        // cell that is no number still throws.
        auto optional = [&](const Column& c, const char* what, bool negativeAllowed, float otherwise) {
            return c.found() ? numbers.value(r.line, c, cell(r, c), what, negativeAllowed).value_or(otherwise)
                             : otherwise;
        };
        // The buy price per share of one row, and what the row cost.
        auto perShare = [&](const Row& in) {
            if (buy.found()) return required(in, buy, "buy price");
            const float cost = required(in, total, "total cost");
            const float shares = required(in, quantity, "quantity");
            if (shares == 0) throw at(in, quantity, "quantity is 0: the total cost gives no price per share");
            return cost / shares;
        };
        std::optional<float> shares;
        if (quantity.found()) shares = numbers.value(r.line, quantity, cell(r, quantity), "quantity");
        float buyPrice = perShare(r);
        if (rows.size() > 1) {
            // The rows of one stock are one holding: its shares added up, at
            // the price all of them cost per share.
            float sharesSum = 0, costSum = 0;
            bool onePrice = true;
            for (const Row& in : rows) {
                // On the first turn the row is the first one itself, so the error is placed on the
                // second row, the one that made the ticker a repeat.
                if (!quantity.found() || !numbers.value(in.line, quantity, cell(in, quantity), "quantity"))
                    throw at(&in == &r ? rows[1] : in, ticker, std::string(name) + " is also on line " + std::to_string(r.line) +
                                             ", and no quantity adds the two up");
                const float n = required(in, quantity, "quantity");
                const float price = perShare(in);
                onePrice = onePrice && price == buyPrice;
                sharesSum = sharesSum + n;
                // Lots of 10 shares at 20 and 30 shares at 40 give 40 shares and a cost of 1400,
                // so a price of 35. Where the file gives total costs, these are added as they
                // stand.
                costSum = costSum + (buy.found() ? price * n : required(in, total, "total cost"));
                // An empty price counts as 0 here, so a price on one row and none on another is
                // also a conflict.
                if (cur.found() && optional(cur, "current price", false, 0) !=
                                       numbers.value(in.line, cur, cell(in, cur), "current price").value_or(0))
                    throw at(in, cur, std::string(name) + " has another current price here than on line " +
                                          std::to_string(r.line));
            }
            if (sharesSum == 0) throw at(r, quantity, "quantity is 0: the total cost gives no price per share");
            shares = sharesSum;
            // With one price throughout, the price as read is kept, which spares it the rounding
            // of a sum and a division.
            if (!onePrice) buyPrice = costSum / sharesSum;
        }
        // The fields have no names in the file, so their order is the format. Without a current
        // price the buy price stands in, and the other figures fall back to 0.
        w.text(*converted).number(buyPrice);
        w.number(optional(cur, "current price", false, buyPrice));
        w.number(optional(eps, "earnings per share", true, 0));
        w.number(optional(pe, "P/E", true, 0));
        w.number(optional(dividend, "dividend", false, 0));
        w.number(optional(high, "year high", false, 0));
        w.number(optional(low, "year low", false, 0));
        w.endLine();
        // The record has no place for a quantity, so the shares go back to the caller separately,
        // and only where the file gave them.
        if (shares) out.shares.emplace_back(std::string(name), *shares);
        ++out.records;
    }
    if (out.records > 0) out.text = w.finish();
    return out;
}

}  // namespace sevranto::csv

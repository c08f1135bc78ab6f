/*
 * Matches quote rows to the portfolio's stocks and builds one record per stock. It works in two
 * passes, because the decimal mark is known only when all rows are seen: the first keeps price and
 * volume as text, by stock number, and shows each row to NumberColumns; the second turns the kept
 * text into numbers, compares repeated quotes and writes in stock order. Stocks without a quote
 * are either listed, and then no text is given out, or written with their current values.
 */
#include "csv/quotes.h"

#include <algorithm>

#include "csv/columns.h"
#include "csv/errors.h"
#include "csv/number_columns.h"
#include "csv/table.h"
#include "csv/tickers.h"
#include "storage/file_format.h"

namespace sevranto::csv {

namespace {

// A stock's quote as the file writes it, read once the whole file is seen.
struct Cells {
    long line = 0;
    std::string price, volume;
    bool loose = false;  // matched by class or exchange
    // Compares the writing only; line and loose are left out, so a row repeated further down
    // counts as the same quote.
    bool operator==(const Cells& o) const { return price == o.price && volume == o.volume; }
};

// A stock quoted on more rows than this with cells written differently is refused.
constexpr std::size_t writingsKept = 8;

struct Quote {
    float price = 0;
    std::optional<float> volume;  // hundreds of shares
};

}  // namespace

bool isQuoteHeader(const Row& row) {
    return findColumn(row, names::ticker).found() && findColumn(row, names::price).found();
}

DayFile dayFile(const OneBased<StockRecord, maxStocks>& stocks, int count, CsvReader& quotes,
                const QuoteOptions& options) {
    const std::vector<std::string> tickers = tickerTexts(stocks, count);
    const PortfolioTickers portfolio(tickers);

    // A ticker the portfolio holds is taken as a stock even if notAStock would turn it down, such
    // as a stock whose ticker is CASH.
    Table table(quotes, isQuoteHeader, "a ticker and a price heading", tickerColumnOf,
                [&](std::string_view t) { return portfolio.exact(t) || !notAStock(t); });
    Column tickerColumn, priceColumn, volumeColumn;
    NumberColumns numbers(quotes.separator(), options.mark);
    auto takeHeader = [&] {
        tickerColumn = findColumn(table.header(), names::ticker);
        priceColumn = findColumn(table.header(), names::price);
        volumeColumn = findColumn(table.header(), names::volume);
        // Refused at the header, since quoteOf divides by 100 on the footing that the cells hold
        // single shares.
        if (volumeColumn.found() && countsInUnits(volumeColumn.heading))
            throw InputError{table.header().line, volumeColumn.index + 1,
                             "column " + volumeColumn.heading +
                                 " does not count single shares; give the volume in shares, or leave the column out"};
        numbers.add(priceColumn);
        numbers.add(volumeColumn);
    };
    takeHeader();
    long headerLine = table.header().line;

    DayFile day;
    // Per stock, the first writing of its quote and the other writings seen.
    std::vector<std::vector<Cells>> cellsOf(static_cast<std::size_t>(count) + 1);
    std::vector<std::string> tickerOf(static_cast<std::size_t>(count) + 1);  // as the file writes it, cut short
    Row row;
    while (table.next(row)) {
        // next moves on to a repeated header by itself, and the changed line is the sign of it.
        // The columns must be found anew before see reads the row.
        if (table.header().line != headerLine) {  // a section's header again
            headerLine = table.header().line;
            takeHeader();
        }
        // Rows of stocks outside the portfolio are seen too: their cells also help to decide the
        // decimal mark.
        numbers.see(row);
        std::string_view ticker = cell(row, tickerColumn);
        TickerMatch match = portfolio.match(ticker);
        if (match.stocks.empty()) {
            std::string key = keptCell(tickerKey(ticker));
            // The list holds each ticker once and stops at extrasListed, while extraCount goes up
            // for every such row.
            if (day.extras.size() < extrasListed && std::find(day.extras.begin(), day.extras.end(), key) == day.extras.end())
                day.extras.push_back(key);
            ++day.extraCount;
            continue;
        }
        Cells c{row.line, keptCell(cell(row, priceColumn)), keptCell(cell(row, volumeColumn)), match.loose};
        // One row can serve several stocks when the portfolio lists a ticker more than once.
        for (int n : match.stocks) {
            std::vector<Cells>& seen = cellsOf[static_cast<std::size_t>(n)];
            // A stock's own ticker outranks a looser match.
            if (!seen.empty() && seen.front().loose != c.loose) {
                // The kept writings of a stock are thus all loose or all exact: a loose row after
                // an exact one is dropped, an exact row after loose ones clears them.
                if (c.loose) continue;
                seen.clear();
            }
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            // With 8 writings kept, the ninth different one throws; repeats were passed over above
            // and do not count.
            if (seen.size() == writingsKept)
                throw InputError{row.line, tickerColumn.index + 1,
                                 tickers[static_cast<std::size_t>(n) - 1] + " is quoted differently on " +
                                     std::to_string(writingsKept + 1) + " rows"};
            seen.push_back(c);
            if (seen.size() == 1) tickerOf[static_cast<std::size_t>(n)] = keptCell(ticker);
        }
    }
    day.skippedNote = table.skippedNote();

    auto quoteOf = [&](const Cells& c) {
        Quote q;
        std::optional<float> price = numbers.value(c.line, priceColumn, c.price, "price");
        if (!price)
            throw InputError{c.line, priceColumn.index + 1,
                             "price is missing" + (c.price.empty() ? std::string() : " ('" + c.price + "')") +
                                 " (column " + priceColumn.heading + ")"};
        q.price = *price;
        // Shares become hundreds, 12500 giving 125. A cell that means no value leaves the volume
        // empty, and the record then takes the stock's current one.
        if (volumeColumn.found())
            if (std::optional<float> volume = numbers.value(c.line, volumeColumn, c.volume, "volume"))
                q.volume = *volume / 100.0f;
        return q;
    };

    ItemWriter w;
    for (int n = 1; n <= count; ++n) {
        const StockRecord& s = stocks[n];
        const std::vector<Cells>& seen = cellsOf[static_cast<std::size_t>(n)];
        std::optional<Quote> q;
        if (!seen.empty()) {
            q = quoteOf(seen.front());
            // Writings that differ as text may agree as numbers: with a decimal point, 12.5 and
            // 12.50 pass, 12.5 and 12.6 throw. A volume given on one row and absent on the other
            // also counts as different.
            for (std::size_t i = 1; i < seen.size(); ++i) {
                Quote other = quoteOf(seen[i]);
                if (other.price != q->price || other.volume != q->volume)
                    throw InputError{seen[i].line, tickerColumn.index + 1,
                                     tickers[static_cast<std::size_t>(n) - 1] + " has another price or volume here than on line " +
                                         std::to_string(seen.front().line)};
            }
            ++day.quoted;
            if (seen.front().loose)
                day.looseMatches.push_back(tickerOf[static_cast<std::size_t>(n)] + " as " +
                                           tickers[static_cast<std::size_t>(n) - 1] + " (line " +
                                           std::to_string(seen.front().line) + ")");
        }
        if (!q) {
            if (!options.keepMissing) {
                day.missing.push_back(tickers[static_cast<std::size_t>(n) - 1]);
                continue;
            }
            day.keptFlat.push_back(tickers[static_cast<std::size_t>(n) - 1]);
            q = Quote{s.curPrice, s.todayVolume};
        }
        w.text(s.ticker).number(q->volume.value_or(s.todayVolume)).number(q->price).endLine();
        ++day.records;
    }
    if (day.missing.empty()) day.text = w.finish();
    return day;
}

}  // namespace sevranto::csv

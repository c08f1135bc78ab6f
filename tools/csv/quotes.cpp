#include "csv/quotes.h"

#include <optional>
#include <unordered_map>

#include "csv/cell_number.h"
#include "csv/columns.h"
#include "csv/errors.h"
#include "model/cp437.h"
#include "storage/file_format.h"

namespace sevranto::csv {

namespace {

struct Quote {
    float price = 0;
    float volume = 0;  // hundreds of shares
};

std::string columnList(std::initializer_list<std::string_view> names) {
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

}  // namespace

std::string tickerKey(std::string_view ticker) {
    std::size_t first = ticker.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    ticker = ticker.substr(first, ticker.find_last_not_of(" \t") - first + 1);
    std::string key(ticker);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

DayFile dayFile(const OneBased<StockRecord, maxStocks>& stocks, int count, CsvReader& quotes, bool keepMissing) {
    const Row& header = quotes.header();
    const Column tickerColumn = findColumn(header, names::ticker);
    const Column priceColumn = findColumn(header, names::price);
    const Column volumeColumn = findColumn(header, names::volume);
    if (!tickerColumn.found())
        throw InputError{header.line, 0, "no ticker column (" + columnList(names::ticker) + ")"};
    if (!priceColumn.found()) throw InputError{header.line, 0, "no price column (" + columnList(names::price) + ")"};

    std::unordered_map<std::string, std::vector<int>> stocksOf;
    for (int n = 1; n <= count; ++n) stocksOf[tickerKey(cp437ToUtf8(stocks[n].ticker))].push_back(n);
    std::vector<std::optional<Quote>> quoteOf(static_cast<std::size_t>(count) + 1);

    DayFile day;
    std::unordered_map<std::string, long> lineOf;
    Row row;
    while (quotes.next(row)) {
        if (row.blank()) continue;
        std::string key = tickerKey(cell(row, tickerColumn));
        if (key.empty())
            throw InputError{row.line, tickerColumn.index + 1, "no ticker (column " + tickerColumn.heading + ")"};
        auto [seen, fresh] = lineOf.emplace(key, row.line);
        if (!fresh)
            throw InputError{row.line, tickerColumn.index + 1,
                             "ticker " + key + " is also on line " + std::to_string(seen->second)};
        auto match = stocksOf.find(key);
        if (match == stocksOf.end()) {
            if (day.extras.size() < extrasListed) day.extras.push_back(key);
            ++day.extraCount;
            continue;
        }
        Quote q;
        q.price = cellNumber(row, priceColumn, "price", quotes.decimalCommaAllowed());
        if (volumeColumn.found()) q.volume = cellNumber(row, volumeColumn, "volume", quotes.decimalCommaAllowed()) / 100.0f;
        for (int n : match->second) {
            if (!volumeColumn.found()) q.volume = stocks[n].todayVolume;
            quoteOf[static_cast<std::size_t>(n)] = q;
        }
    }

    ItemWriter w;
    for (int n = 1; n <= count; ++n) {
        const StockRecord& s = stocks[n];
        std::optional<Quote> q = quoteOf[static_cast<std::size_t>(n)];
        if (!q) {
            if (!keepMissing) {
                day.missing.push_back(cp437ToUtf8(s.ticker));
                continue;
            }
            day.keptFlat.push_back(cp437ToUtf8(s.ticker));
            q = Quote{s.curPrice, s.todayVolume};
        }
        w.text(s.ticker).number(q->volume).number(q->price).endLine();
        ++day.records;
    }
    if (day.missing.empty()) day.text = w.finish();
    return day;
}

}  // namespace sevranto::csv

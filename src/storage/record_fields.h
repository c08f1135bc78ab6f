// The stored fields of the two record kinds, each in the order of its file:
// a stock's in .POR order, a market row's in .MKT order. The readers and
// writers of those files walk these lists, and so does whatever else shows or
// exports every stored field, so a field is added in one place.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include "model/portfolio.h"

namespace sevranto {

// One row of a table field such as lastPrices.
template <int N>
struct TableRow {
    OneBased<float, N> StockRecord::*table = nullptr;
    int row = 0;
};

// One stored value of a stock: a text, a number, or one row of a table.
struct StockField {
    using Place = std::variant<std::string StockRecord::*, float StockRecord::*, TableRow<4>, TableRow<10>>;

    const char* name = "";  // the field's name in the data model
    Place place;
    int row = 0;            // the table row, 0 for a field of its own
    bool endsLine = false;  // the .POR file starts a new line after it

    bool isText() const { return std::holds_alternative<std::string StockRecord::*>(place); }
    std::string& text(StockRecord& s) const { return s.*std::get<std::string StockRecord::*>(place); }
    const std::string& text(const StockRecord& s) const { return s.*std::get<std::string StockRecord::*>(place); }
    float& number(StockRecord& s) const { return numberIn(s); }
    float number(const StockRecord& s) const { return numberIn(s); }

private:
    template <class Record>
    std::conditional_t<std::is_const_v<Record>, const float&, float&> numberIn(Record& s) const {
        if (auto* field = std::get_if<float StockRecord::*>(&place)) return s.**field;
        if (auto* cell = std::get_if<TableRow<4>>(&place)) return (s.*cell->table)[cell->row];
        const auto& cell = std::get<TableRow<10>>(place);
        return (s.*cell.table)[cell.row];
    }
};

namespace detail {

constexpr StockField plain(const char* name, std::string StockRecord::*field) { return {name, field, 0, false}; }
constexpr StockField plain(const char* name, float StockRecord::*field) { return {name, field, 0, false}; }
template <int N>
constexpr StockField tableRow(const char* name, OneBased<float, N> StockRecord::*table, int row) {
    return {name, TableRow<N>{table, row}, row, false};
}

}  // namespace detail

// Every stored field of a stock in .POR order; the first of a stock's two
// lines ends after lastPrices[1].
inline constexpr auto storedStockFields = [] {
    using detail::plain;
    using detail::tableRow;
    std::array<StockField, 33> f{};
    std::size_t n = 0;
    f[n++] = plain("ticker", &StockRecord::ticker);
    f[n++] = plain("exchName", &StockRecord::exchName);
    f[n++] = plain("buyPrice", &StockRecord::buyPrice);
    f[n++] = plain("curPrice", &StockRecord::curPrice);
    f[n++] = plain("salesPerShare", &StockRecord::salesPerShare);
    f[n++] = plain("earnPerShare", &StockRecord::earnPerShare);
    f[n++] = plain("numShares", &StockRecord::numShares);
    f[n++] = plain("bookValPerShare", &StockRecord::bookValPerShare);
    for (int i = 1; i <= 4; ++i) f[n++] = tableRow("lastPrices", &StockRecord::lastPrices, i);
    f[8].endsLine = true;
    for (int i = 1; i <= 10; ++i) f[n++] = tableRow("weekCloses", &StockRecord::weekCloses, i);
    for (int i = 1; i <= 4; ++i) f[n++] = tableRow("lastVolumes", &StockRecord::lastVolumes, i);
    f[n++] = plain("todayVolume", &StockRecord::todayVolume);
    f[n++] = plain("timeliness", &StockRecord::timeliness);
    f[n++] = plain("safety", &StockRecord::safety);
    f[n++] = plain("yearHigh", &StockRecord::yearHigh);
    f[n++] = plain("yearLow", &StockRecord::yearLow);
    f[n++] = plain("divPerShare", &StockRecord::divPerShare);
    f[n++] = plain("fiveYrAvgPE", &StockRecord::fiveYrAvgPE);
    if (n != f.size()) throw "the list's length is not its count of fields";
    return f;
}();

// One column of the MarketTable: the date is its one text.
struct MarketField {
    const char* name = "";
    std::string MarketRow::*text = nullptr;
    float MarketRow::*number = nullptr;
};

// The columns of a market row in .MKT order.
inline constexpr std::array<MarketField, 8> marketFields = {{
    {"mktDate", &MarketRow::mktDate, nullptr},
    {"dowClose", nullptr, &MarketRow::dowClose},
    {"nyseVolume", nullptr, &MarketRow::nyseVolume},
    {"advances", nullptr, &MarketRow::advances},
    {"declines", nullptr, &MarketRow::declines},
    {"newHighs", nullptr, &MarketRow::newHighs},
    {"newLows", nullptr, &MarketRow::newLows},
    {"blocks", nullptr, &MarketRow::blocks},
}};

}  // namespace sevranto

// Finding a CSV file's columns by the names in its header row, without
// regard to case, spaces, underscores and points, and with a trailing
// explanation in parentheses or currency word or sign left off: "Last
// Price", "last_price", "LASTPRICE", "Last Price $" and "Last Price (USD)"
// are one name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"

namespace sevranto::csv {

std::string normalizedName(std::string_view name);

// The names each column goes by, written as normalizedName gives them, the
// preferred name first.
namespace names {
inline const std::initializer_list<std::string_view> ticker = {"symbol", "ticker", "code"};
inline const std::initializer_list<std::string_view> price = {
    "price",      "lastprice", "last",     "close",       "curprice", "currentprice", "closeprice",
    "shareprice", "lastsale",  "marketprice", "mark",     "lasttrade"};
inline const std::initializer_list<std::string_view> volume = {"volume", "vol", "sharestraded", "totalvolume"};
inline const std::initializer_list<std::string_view> quantity = {"quantity", "qty",       "shares", "units",
                                                                  "unitsheld", "position", "numshares", "amount"};
// A bare "cost" is the price per share in some files and the holding's total
// in others: it comes last, and add refuses it beside a quantity.
inline const std::initializer_list<std::string_view> buyPrice = {
    "buyprice",  "averageprice", "avgprice",      "averagecostbasis", "avgcost",
    "costprice", "pricepaid",    "purchaseprice", "unitcost",         "cost"};
inline const std::initializer_list<std::string_view> totalCost = {"costbasis", "costbasistotal", "totalcost",
                                                                   "bookvalue"};
inline const std::initializer_list<std::string_view> earnings = {"eps", "earnpershare"};
inline const std::initializer_list<std::string_view> pe = {"pe", "p/e", "fiveyravgpe"};
inline const std::initializer_list<std::string_view> dividend = {"dividend", "div", "divpershare"};
inline const std::initializer_list<std::string_view> high = {"52whigh", "yearhigh", "52weekhigh", "52wkhigh"};
inline const std::initializer_list<std::string_view> low = {"52wlow", "yearlow", "52weeklow", "52wklow"};
}  // namespace names

// A column of the header: its index from 0 and the header's own text.
struct Column {
    int index = -1;
    std::string heading;
    bool found() const { return index >= 0; }
};

// The column of the first name, in the order given, that a heading of the
// header carries; the leftmost such heading when it is there twice.
Column findColumn(const Row& header, std::initializer_list<std::string_view> wanted);

// The index of the header's ticker column; -1 when it has none.
int tickerColumnOf(const Row& header);

// True for a heading whose explanation in parentheses counts in a unit other
// than one: "Volume (000s)", "Vol (K)", "Shares (mil)".
bool countsInUnits(std::string_view heading);

// How many of the row's cells carry a name of any column the tool knows.
int knownHeadings(const Row& row);

// The trimmed text of the row's cell in the column; empty when the row is
// shorter than that.
std::string_view cell(const Row& row, const Column& column);

}  // namespace sevranto::csv

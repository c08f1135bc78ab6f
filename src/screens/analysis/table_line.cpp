/*
 * Draws one row of the portfolio table and works out the stock's derived figures on the way. The
 * stock and the row come in through state.lineStock and state.tableRow. Some results are written
 * into the stock record and read back by later columns, so the order of the steps matters. A
 * flagged figure gets its colour just before it is written, and normal is restored afterwards so
 * that the colour does not run on into the next column.
 */
#include <string_view>

#include "model/flags.h"
#include "model/indicators.h"
#include "model/totals.h"
#include "screens/analysis/analysis.h"

namespace sevranto {

namespace {

namespace ind = indicators;

struct Field {
    int col;
    std::string_view templ;
};

// The columns of the line and their templates.
namespace column {
// The template is empty because the ticker goes through the text version of write, which uses only
// the column.
constexpr Field ticker{1, ""};
constexpr Field timeliness{7, "#"};
constexpr Field buy{9, "##.##"};
constexpr Field cur{15, "##.##"};
constexpr Field chg{21, "##.##"};
constexpr Field volume{27, "#####"};
constexpr Field psr{33, "#.##"};
constexpr Field pe{37, " ##"};
constexpr Field priceToBook{41, "##.#"};
constexpr Field earnYield{45, " ##.#"};
constexpr Field divYield{50, " ##.#"};
constexpr Field pctSinceBuy{56, "###"};
constexpr Field commission{59, " ###"};
constexpr Field breakEven{63, " ##.##"};
constexpr Field net{74, "#####"};
}  // namespace column

constexpr std::string_view noDividend = "  NIL";

using flags::Flag;
using palette::normal;

// A flagged figure is written in its flag's colours; an unflagged one in
// the colours already set.
void flagColour(Console& con, Flag f) {
    switch (f) {
        case Flag::rise: con.colour(palette::yellow); break;
        case Flag::strongRise: con.colour(palette::onMagenta); break;
        case Flag::fall: con.colour(palette::cyan); break;
        case Flag::strongFall: con.colour(palette::onBlue); break;
        case Flag::bigLoss: con.colour(palette::onGreen); break;
        case Flag::none: break;
    }
}

// Every field, the ticker included, is followed by a line end.
void write(Console& con, int row, const Field& f, float value) {
    con.at(row, f.col).formatted(f.templ, value).endLine();
}
void write(Console& con, int row, const Field& f, std::string_view text) { con.at(row, f.col).text(text).endLine(); }


}  // namespace

// The values are matched by position, so cost, value and commission must stay in the order in
// which Totals declares them.
Totals runningTotals(const ProgramState& state) { return {state.totalCost, state.totalCurVal, state.totalCommission}; }

void drawTableLine(ProgramState& state, Io& io) {
    Console& con = io.con;
    StockRecord& s = state.stock(static_cast<int>(state.lineStock));
    const int row = static_cast<int>(state.tableRow);

    // The averages go into the record before flagsOf is given that same record.
    ind::storeAverages(s);
    const flags::StockFlags flagged = flags::flagsOf(s);
    write(con, row, column::ticker, s.ticker);

    flagColour(con, flagged.timeliness);
    write(con, row, column::timeliness, s.timeliness);
    con.colour(normal);

    write(con, row, column::buy, s.buyPrice);

    // One flag colours both the current price and the day's change, so normal returns only after
    // the second.
    flagColour(con, flagged.price);
    write(con, row, column::cur, s.curPrice);
    write(con, row, column::chg, ind::dayChange(s));
    con.colour(normal);

    flagColour(con, flagged.volume);
    write(con, row, column::volume, s.todayVolume);
    con.colour(normal);

    flagColour(con, flagged.psr);
    write(con, row, column::psr, ind::psr(s));
    con.colour(normal);

    // The capped PE is what the record keeps, not just what the column shows.
    s.peRatio = ind::cappedPe(ind::peRatio(s));
    write(con, row, column::pe, s.peRatio);

    flagColour(con, flagged.priceToBook);
    write(con, row, column::priceToBook, ind::priceToBook(s));
    con.colour(normal);

    write(con, row, column::earnYield, ind::earnYield(s));

    // Must stay ahead of the commission and break-even columns, which read their figures from the
    // record.
    ind::storeCommissions(s);

    // A dividend equal to the floor also counts as none and is shown as NIL.
    if (s.divPerShare <= ind::dividendFloor) write(con, row, column::divYield, noDividend);
    else write(con, row, column::divYield, ind::divYield(s));

    s.pctSinceBuy = ind::pctSinceBuy(s);
    flagColour(con, flagged.sinceBuy);
    write(con, row, column::pctSinceBuy, s.pctSinceBuy);
    con.colour(normal);

    write(con, row, column::commission, s.roundTripCommission);
    write(con, row, column::breakEven, s.breakEvenPrice);

    flagColour(con, flagged.net);
    write(con, row, column::net, ind::netResult(s));
    con.colour(normal);

    Totals totals = runningTotals(state);
    // The sums are taken out as one value, increased, and copied back field by field. Drawing the
    // same stock twice counts it twice, which is why the list resets the totals between passes.
    totals.add(s);
    state.totalCost = totals.cost;
    state.totalCurVal = totals.value;
    state.totalCommission = totals.commission;
    state.lineValue = 0;
    state.lineCost = 0;
}

}  // namespace sevranto

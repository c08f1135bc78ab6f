#include <string_view>

#include "model/indicators.h"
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
constexpr float peCap = 99.0f;
constexpr float priceUpMark = 1.04f;
constexpr float priceDownMark = 0.96f;
constexpr float volumeUpMark = 1.75f;
constexpr float volumeDownMark = 0.5f;
constexpr float gainMark = 15.0f;
constexpr float lossMark = -15.0f;
constexpr float netUpMark = 1.15f;
constexpr float netDownMark = 0.85f;

using palette::cyan;
using palette::normal;
using palette::onBlue;
using palette::onGreen;
using palette::onMagenta;
using palette::yellow;

using ind::above;
using ind::atLeast;
using ind::atMost;
using ind::below;

// Every field, the ticker included, is followed by a line end.
void write(Console& con, int row, const Field& f, float value) {
    con.at(row, f.col).formatted(f.templ, value).endLine();
}
void write(Console& con, int row, const Field& f, std::string_view text) { con.at(row, f.col).text(text).endLine(); }


}  // namespace

void drawTableLine(ProgramState& state, Io& io) {
    Console& con = io.con;
    StockRecord& s = state.stock(static_cast<int>(state.lineStock));
    const int row = static_cast<int>(state.tableRow);

    ind::storeAverages(s);
    write(con, row, column::ticker, s.ticker);

    if (below(s.tenWeekAvg, s.curPrice)) con.colour(onMagenta);
    write(con, row, column::timeliness, s.timeliness);
    con.colour(normal);

    write(con, row, column::buy, s.buyPrice);

    const float last = s.lastPrices[4];
    Colour price = normal;
    if (above(s.curPrice, last)) price = yellow;
    if (below(s.curPrice, last)) price = cyan;
    if (above(s.curPrice, last * priceUpMark)) price = onMagenta;
    if (below(s.curPrice, last * priceDownMark)) price = onBlue;
    con.colour(price);
    write(con, row, column::cur, s.curPrice);
    write(con, row, column::chg, ind::dayChange(s));
    con.colour(normal);

    Colour volume = normal;
    if (above(s.todayVolume, s.avgVolume)) volume = yellow;
    if (above(s.todayVolume, s.avgVolume * volumeUpMark)) volume = onMagenta;
    if (below(s.todayVolume, s.avgVolume)) volume = cyan;
    if (below(s.todayVolume, s.avgVolume * volumeDownMark)) volume = onBlue;
    con.colour(volume);
    write(con, row, column::volume, s.todayVolume);
    con.colour(normal);

    const float psr = ind::psr(s);
    if (below(psr, 1.0f)) con.colour(onMagenta);
    if (above(psr, 1.0f)) con.colour(cyan);
    write(con, row, column::psr, psr);
    con.colour(normal);

    // The cap applies to a ratio; a stock without earnings has none to cap.
    s.peRatio = ind::peRatio(s);
    if (above(s.peRatio, peCap)) s.peRatio = peCap;
    write(con, row, column::pe, s.peRatio);

    const float pbv = ind::priceToBook(s);
    if (below(pbv, 1.0f)) con.colour(onMagenta);
    if (above(pbv, 1.0f)) con.colour(cyan);
    write(con, row, column::priceToBook, pbv);
    con.colour(normal);

    write(con, row, column::earnYield, ind::earnYield(s));

    ind::storeCommissions(s);

    if (s.divPerShare <= ind::dividendFloor) write(con, row, column::divYield, noDividend);
    else write(con, row, column::divYield, ind::divYield(s));

    s.pctSinceBuy = ind::pctSinceBuy(s);
    if (atMost(s.pctSinceBuy, lossMark)) con.colour(onGreen);
    if (atLeast(s.pctSinceBuy, gainMark)) con.colour(onMagenta);
    write(con, row, column::pctSinceBuy, s.pctSinceBuy);
    con.colour(normal);

    write(con, row, column::commission, s.roundTripCommission);
    write(con, row, column::breakEven, s.breakEvenPrice);

    Colour net = normal;
    if (above(s.curPrice, s.breakEvenPrice)) net = yellow;
    if (above(s.curPrice, s.breakEvenPrice * netUpMark)) net = onMagenta;
    if (below(s.curPrice, s.breakEvenPrice)) net = cyan;
    if (below(s.curPrice, s.breakEvenPrice * netDownMark)) net = onGreen;
    con.colour(net);
    write(con, row, column::net, ind::netResult(s));
    con.colour(normal);

    state.lineValue = s.curPrice * s.numShares;
    state.lineCost = s.buyPrice * s.numShares;
    state.totalCurVal = state.totalCurVal + state.lineValue;
    state.totalCost = state.totalCost + state.lineCost;
    state.totalCommission = state.totalCommission + s.roundTripCommission;
    state.lineValue = 0;
    state.lineCost = 0;
}

}  // namespace sevranto

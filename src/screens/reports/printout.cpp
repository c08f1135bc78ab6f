#include <algorithm>
#include <string_view>

#include "model/indicators.h"
#include "screens/reports/reports.h"

namespace sevranto {

namespace {

namespace ind = indicators;

constexpr std::string_view upMark = "\xAF";    // byte 175
constexpr std::string_view downMark = "\xA4";  // byte 164
constexpr std::string_view noMark = " ";
constexpr std::string_view noSignal = " NMF ";

using ind::above;
using ind::atLeast;
using ind::atMost;

std::string_view moveMark(float value, float upBound, float downBound) {
    if (atLeast(value, upBound)) return upMark;
    if (atMost(value, downBound)) return downMark;
    return noMark;
}

std::string_view signalText(ind::Signal signal) {
    switch (signal) {
        case ind::Signal::Buy: return " BUY ";
        case ind::Signal::Sell: return " SELL";
        case ind::Signal::Wait: return " WAIT";
        case ind::Signal::None: break;
    }
    return noSignal;
}

std::string_view breakEvenMark(float curPrice, float breakEvenPrice) {
    if (atMost(curPrice, breakEvenPrice * 0.85f)) return downMark;
    if (atLeast(curPrice, breakEvenPrice * 1.15f)) return upMark;
    return {};
}

void printStockLine(ProgramState& state, StockRecord& s, LinePrinter& p) {
    ind::storeAverages(s);
    p.text(s.ticker).tab(6);
    p.text(s.tenWeekAvg < s.curPrice ? "a" : "b");
    p.formatted("#", s.timeliness);
    p.formatted(" ##.##", s.buyPrice);
    p.formatted(" ##.##", s.curPrice);
    p.text(moveMark(s.curPrice, s.lastPrices[4] * 1.04f, s.lastPrices[4] * 0.96f));
    p.formatted("##.##", ind::dayChange(s));
    p.formatted("######", s.todayVolume);
    p.text(moveMark(s.todayVolume, s.avgVolume * 1.75f, s.avgVolume * 0.5f));
    p.formatted("##.#", s.tenWeekAvg);
    state.buyValue = ind::buyValue(s);
    p.text(signalText(ind::buyValueSignal(state.buyValue)));
    p.text(signalText(ind::roePeSignal(ind::roePe(s), state.header.marketRoePe)));
    p.formatted(" #.##", ind::psr(s));
    // A stock without earnings has no ratio to cap.
    const float pe = ind::peRatio(s);
    if (above(pe, 99.0f)) p.text(" 99");
    else p.formatted(" ##", pe);
    p.formatted("  #.#", ind::priceToBook(s));
    ind::storeCommissions(s);
    p.formatted(" ###", ind::pctSinceBuy(s));
    p.formatted(" ###", s.roundTripCommission);
    p.formatted(" ##.##", s.breakEvenPrice);
    p.formatted("#####", ind::netResult(s));
    p.text(breakEvenMark(s.curPrice, s.breakEvenPrice));
    p.text(" ").endLine();
}

}  // namespace

void printPortfolio(ProgramState& state, Io& io) {
    LinePrinter& p = io.printer;
    p.text("Portfolio, date: ").text(state.portfolioName).text(" ").text(state.header.portfolioDate);
    p.text("    Printout date: ").text(io.clock.dateText()).endLine();
    p.endLine();
    p.text("Tick  T  Buy   Cur   Chg    V00 10Wk SIG1 SIG2 PSR  PE B/BV %Ch 2Cm BrkEv Net  ").endLine();
    p.text("-----|-|-----|-----|-----|-----|----|----|----|----|--|----|---|---|-----|-----").endLine();

    const int count = std::clamp(state.stockCount(), 0, maxStocks);
    for (int j = 1; j <= count; ++j) printStockLine(state, state.stock(j), p);
    p.flush();
}

}  // namespace sevranto

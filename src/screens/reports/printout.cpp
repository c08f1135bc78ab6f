/*
 * Prints the portfolio as a table, one line per stock in use, under a heading with the portfolio's
 * date and the printout's date. Each line first refreshes the averages in the stock record, then
 * takes its marks and signals from the indicator functions. Marks and signals have fixed widths so
 * that the columns after them stay in line.
 */
#include <algorithm>
#include <string_view>

#include "model/flags.h"
#include "model/indicators.h"
#include "screens/reports/reports.h"

namespace sevranto {

namespace {

namespace ind = indicators;

constexpr std::string_view upMark = "\xAF";    // byte 175
constexpr std::string_view downMark = "\xA4";  // byte 164
constexpr std::string_view noMark = " ";
// Five characters, like the texts in signalText, so a stock without a signal does not shift the
// columns that follow.
constexpr std::string_view noSignal = " NMF ";

// A move's mark takes its column even when there is none.
std::string_view moveMark(flags::Mark m) {
    switch (m) {
        case flags::Mark::up: return upMark;
        case flags::Mark::down: return downMark;
        case flags::Mark::none: break;
    }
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

void printStockLine(ProgramState& state, StockRecord& s, LinePrinter& p) {
    // Has to come first: the line prints tenWeekAvg straight from the record further down.
    ind::storeAverages(s);
    const flags::PrintMarks marks = flags::printMarksOf(s);
    p.text(s.ticker).tab(6);
    p.text(marks.aboveTenWeekAverage ? "a" : "b");
    p.formatted("#", s.timeliness);
    p.formatted(" ##.##", s.buyPrice);
    p.formatted(" ##.##", s.curPrice);
    p.text(moveMark(marks.price));
    p.formatted("##.##", ind::dayChange(s));
    p.formatted("######", s.todayVolume);
    p.text(moveMark(marks.volume));
    p.formatted("##.#", s.tenWeekAvg);
    // Goes through the state and not a local, so after the printout it holds the value of the last
    // stock printed.
    state.buyValue = ind::buyValue(s);
    p.text(signalText(ind::buyValueSignal(state.buyValue)));
    p.text(signalText(ind::roePeSignal(ind::roePe(s), state.header.marketRoePe)));
    p.formatted(" #.##", ind::psr(s));
    p.formatted(" ##", ind::cappedPe(ind::peRatio(s)));
    p.formatted("  #.#", ind::priceToBook(s));
    // Runs before the round-trip commission and the break-even price are read from the record
    // below.
    ind::storeCommissions(s);
    p.formatted(" ###", ind::pctSinceBuy(s));
    p.formatted(" ###", s.roundTripCommission);
    p.formatted(" ##.##", s.breakEvenPrice);
    p.formatted("#####", ind::netResult(s));
    // Unlike the price and volume marks, a missing mark prints nothing here, since no further
    // column depends on its width.
    p.text(marks.breakEven == flags::Mark::none ? std::string_view{} : moveMark(marks.breakEven));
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

    // A stock count outside the table, such as a negative one, is brought back into range before
    // it is used as an index.
    const int count = std::clamp(state.stockCount(), 0, maxStocks);
    for (int j = 1; j <= count; ++j) printStockLine(state, state.stock(j), p);
    p.flush();
}

}  // namespace sevranto

#include "model/indicators.h"
#include "screens/analysis/analysis.h"
#include "screens/menus/inner_menu.h"

namespace sevranto {

namespace {

constexpr int firstRow = 5;
constexpr int shareColumn = 69;
constexpr std::string_view shareTemplate = " ###";

void drawTotalsBlock(ProgramState& state, Console& con) {
    const float change = state.totalCurVal - state.totalCost;
    con.formatted("    Cost: #####.##", state.totalCost).endLine();
    con.formatted(" Cur Val: #####.##", state.totalCurVal);
    con.atCol(40).text("Portfolio: ").text(state.portfolioName).text("  ").text(state.header.portfolioDate).endLine();
    con.formatted(" Stk Chg:  ####.##", change).endLine();
    con.formatted("Cmsn I/O: #####.##", state.totalCommission).endLine();
    con.formatted(" Net Val: #####.##", state.totalCurVal - state.totalCommission).endLine();
    con.formatted(" Net Chg: #####.##", change - state.totalCommission).endLine();
    state.pctChg = indicators::quotient((state.totalCurVal - state.totalCommission) * 100.0f, state.totalCost) + -100.0f;
    con.formatted(" Pct Chg: #####.##", state.pctChg).text("%").endLine();
}

}  // namespace

Next overview(ProgramState& state, Io& io, bool clearFirst) {
    Console& con = io.con;
    if (clearFirst) con.clear();

    const int n = static_cast<int>(state.selectedCount);
    for (int i = 1; i <= n; ++i) {
        state.tableRow = static_cast<float>(i + firstRow - 1);
        state.lineValue = 0;
        state.lineCost = 0;
        state.lineStock = state.selectedStocks[i];
        drawTableLine(state, io);
    }

    if (state.totalCost != 0.0f) {
        for (int i = 1; i <= n; ++i) {
            const StockRecord& s = state.stock(static_cast<int>(state.selectedStocks[i]));
            const float share = indicators::quotient(s.curPrice * s.numShares * 100.0f, state.totalCurVal);
            con.at(i + firstRow - 1, shareColumn).formatted(shareTemplate, share).endLine();
        }
        state.selectedCount = 0;
        con.endLine();
        drawTotalsBlock(state, con);
    }

    state.resetTotals();
    return Next::CommandLine;
}

}  // namespace sevranto

/*
 * Draws one table line for each selected stock, then the share column and the totals block. It
 * takes two passes because a share is measured against the totals of the whole selection, which
 * are read only after the last table line. The running totals are cleared on the way out, so they
 * do not carry over into the next overview.
 */
#include "model/totals.h"
#include "screens/analysis/analysis.h"
#include "screens/menus/inner_menu.h"

namespace sevranto {

namespace {

constexpr int firstRow = 5;
constexpr int shareColumn = 69;
constexpr std::string_view shareTemplate = " ###";

void drawTotalsBlock(ProgramState& state, Console& con) {
    const Totals t = runningTotals(state);
    con.formatted("    Cost: #####.##", t.cost).endLine();
    con.formatted(" Cur Val: #####.##", t.value);
    con.atCol(40).text("Portfolio: ").text(state.portfolioName).text("  ").text(state.header.portfolioDate).endLine();
    con.formatted(" Stk Chg:  ####.##", t.change()).endLine();
    con.formatted("Cmsn I/O: #####.##", t.commission).endLine();
    con.formatted(" Net Val: #####.##", t.netValue()).endLine();
    con.formatted(" Net Chg: #####.##", t.netResult()).endLine();
    state.pctChg = t.pctChange();
    con.formatted(" Pct Chg: #####.##", state.pctChg).text("%").endLine();
}

}  // namespace

Next overview(ProgramState& state, Io& io, bool clearFirst) {
    Console& con = io.con;
    if (clearFirst) con.clear();

    const int n = static_cast<int>(state.selectedCount);
    for (int i = 1; i <= n; ++i) {
        // The first stock goes to row 5, the third to 3 + 5 - 1 = 7. The second pass uses the same
        // sum, which puts each share beside its stock.
        state.tableRow = static_cast<float>(i + firstRow - 1);
        state.lineValue = 0;
        state.lineCost = 0;
        state.lineStock = state.selectedStocks[i];
        drawTableLine(state, io);
    }

    // A total cost of zero leaves out both the shares and the totals block.
    if (state.totalCost != 0.0f) {
        const Totals totals = runningTotals(state);
        for (int i = 1; i <= n; ++i) {
            const StockRecord& s = state.stock(static_cast<int>(state.selectedStocks[i]));
            const float share = shareOf(s, totals);
            con.at(i + firstRow - 1, shareColumn).formatted(shareTemplate, share).endLine();
        }
        state.selectedCount = 0;
        con.endLine();
        drawTotalsBlock(state, con);
    }

    // Stands outside the condition so that the totals are reset even when no block was drawn.
    state.resetTotals();
    return Next::CommandLine;
}

}  // namespace sevranto

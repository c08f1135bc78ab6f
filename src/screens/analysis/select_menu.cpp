/*
 * Offers one stock at a time and collects the chosen ones in state.selectedStocks, listing them
 * down the left side of the screen. An inner loop waits for keys while the offer stays the same;
 * leaving it moves on to the next offer. The picks remain in the state when D or P leaves the
 * menu.
 */
#include "screens/analysis/analysis.h"
#include "screens/stock_steps.h"

namespace sevranto {

namespace {

constexpr int offerColumn = 55;
constexpr int firstPickRow = 5;
// One picked ticker a row, down to the last row of the screen.
constexpr int lastPickRow = 25;
// Rows 5 to 25 give 25 - 5 + 1 = 21 picks.
constexpr int maxPicks = lastPickRow - firstPickRow + 1;
constexpr float picksBeforeLegend = 14;
constexpr std::string_view tickerTemplate = "\\   \\";

void drawMenuLine(ProgramState& state, Console& con) {
    con.clearPromptLine().text("Last Next Select Display Print   Of").number(state.header.stockCount).text("Stocks.");
}

void offer(ProgramState& state, Console& con) {
    const int n = static_cast<int>(state.currentStock);
    showHighlightedStock(con, offerColumn, n, state.stock(n).ticker, tickerTemplate);
}

// Returns false when the screen has no row left for the pick.
bool pick(ProgramState& state, Io& io) {
    if (state.selectedCount >= maxPicks) {
        io.con.beep();
        return false;
    }
    // The count rises first, so picks are stored from index 1 and the first one lands on row 1 + 5
    // - 1 = 5.
    state.selectedCount = state.selectedCount + 1;
    state.selectedStocks[static_cast<int>(state.selectedCount)] = state.currentStock;
    const StockRecord& s = state.stock(static_cast<int>(state.currentStock));
    io.con.at(static_cast<int>(state.selectedCount) + firstPickRow - 1, 1).colour(0, 2).formatted(tickerTemplate, s.ticker);
    io.con.normal();
    return true;
}

}  // namespace

Next selectMenu(ProgramState& state, Io& io) {
    Console& con = io.con;
    drawMenuLine(state, con);
    state.selectedCount = 0;
    state.currentStock = 1;

    // An empty portfolio leaves here, before offer would read stock 1.
    if (state.currentStock > state.header.stockCount) {
        con.clear();
        return Next::OverviewClear;
    }
    for (;;) {
        offer(state, con);
        for (;;) {
            const Key key = con.waitKey();
            if (key.is('d')) {
                con.clear().at(4, 1).colour(0, 7).text(tableHeader);
                con.normal();
                return Next::OverviewNoClear;
            }
            if (key.is('p')) return Next::StockReport;
            if (key.is('s')) {
                // A refused pick keeps the same stock on offer and waits for another key.
                if (!pick(state, io)) continue;
                if (state.selectedCount == picksBeforeLegend) {
                    con.at(promptLine, 65).text("Display Print");
                    continue;
                }
            }
            // S arrives here too after an ordinary pick, so steppedStock gets that key as well as
            // the ones not handled above.
            state.currentStock =
                static_cast<float>(steppedStock(static_cast<int>(state.currentStock), state.stockCount(), key));
            break;
        }
    }
}

}  // namespace sevranto

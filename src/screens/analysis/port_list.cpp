/*
 * Walks the portfolio from stock 1, passing each stock's number and screen row to drawTableLine
 * through the shared state, and waits for a key after each full page. The totals grow in the state
 * as lines are drawn, so they are reset at each pause and again when the list ends. Both ways out
 * lead to the command line.
 */
#include <cmath>
#include <string_view>

#include "screens/analysis/analysis.h"

namespace sevranto {

namespace {

constexpr float stocksPerPage = 18;
constexpr float lastStockOfFifthPage = 90;
constexpr int firstRow = 5;

struct LegendItem {
    int col;
    std::string_view text;
    int fg;
    int bg;
};
constexpr LegendItem legend[] = {
    {1, "Rtn/Q:  ", 7, 0}, {9, "Up ", 14, 0},   {12, "4%P", 0, 5},  {16, "75%V", 0, 5}, {21, "15%N", 0, 5},
    {25, " Down ", 3, 0},  {31, "4%P", 0, 1},   {35, "50%V", 0, 1}, {40, "15%N", 0, 1},
};

// A page is full after the 18th, 36th, 54th and 72nd stock; a portfolio of
// more than 90 stocks also pauses after the 90th and goes on to a sixth page.
bool pageIsFull(const ProgramState& state) {
    const float n = state.lineStock;
    // With exactly 90 stocks the list ends here without a pause.
    if (n == lastStockOfFifthPage) return state.header.stockCount > lastStockOfFifthPage;
    return n < lastStockOfFifthPage && std::fmod(n, stocksPerPage) == 0.0f;
}

}  // namespace

void drawPortPageHead(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clear();
    con.at(4, 1).colour(0, 7).text(tableHeader);
    con.normal();
    con.at(2, 45).text("Port: ").text(state.portfolioName.substr(0, 8)).text(" ").text(state.header.portfolioDate);
    con.at(3, 1).repeat(205, 78);
}

bool portPagePause(ProgramState& state, Io& io) {
    Console& con = io.con;
    state.resetTotals();
    for (const LegendItem& item : legend) con.at(2, item.col).colour(item.fg, item.bg).text(item.text);
    con.normal();
    const Key key = con.waitKey();
    if (key.is('q')) return true;
    drawPortPageHead(state, io);
    return false;
}

Next showPortList(ProgramState& state, Io& io) {
    drawPortPageHead(state, io);
    for (state.lineStock = 1; state.lineStock <= state.header.stockCount && state.lineStock <= maxStocks;
         state.lineStock = state.lineStock + 1) {
        const float page = std::floor((state.lineStock - 1) / stocksPerPage) + 1;
        // Stock 18 is on page 1 and lands on row 18 + 4 = 22. Stock 19 gives floor(18 / 18) + 1 =
        // page 2, so its row is 19 - 18 + 4 = 5, the first one again.
        state.tableRow = state.lineStock - stocksPerPage * (page - 1) + (firstRow - 1);
        drawTableLine(state, io);
        if (pageIsFull(state) && portPagePause(state, io)) return Next::CommandLine;
    }
    state.resetTotals();
    return Next::CommandLine;
}

}  // namespace sevranto

/*
 * Rewrites the ten weekly closes of a stock record, either shifting them by a week with the
 * current price as the newest, or replacing them with typed figures. Both functions compare the
 * closes before and after and raise unsavedChanges only when they differ.
 */
#include "screens/maintenance/weekly_update.h"

namespace sevranto {

Next rollWeekCloses(ProgramState& state, Io& io) {
    for (int n = 1; n <= state.stockCount(); ++n) {
        state.currentStock = static_cast<float>(n);
        StockRecord& stock = state.stock(n);
        const auto before = stock.weekCloses.rows;
        // Going upwards matters: slot 1 takes slot 2 before slot 2 is overwritten. Counting down
        // from 9 would spread close 10 over all the slots.
        for (int w = 1; w <= 9; ++w) stock.weekCloses[w] = stock.weekCloses[w + 1];
        stock.weekCloses[10] = stock.curPrice;
        if (stock.weekCloses.rows != before) state.unsavedChanges = true;
    }
    // Leaves currentStock one past the last stock, 5 when four are in use.
    state.currentStock = static_cast<float>(state.stockCount() + 1);
    io.con.at(promptLine, 68).colour(14, 0).text("Set. [RTN]").normal();
    return Next::CommandLine;
}

void enterWeekCloses(ProgramState& state, Io& io) {
    Console& con = io.con;
    for (int k = 1; k <= 10; ++k) {
        con.at(promptLine, 28).text("      ");
        con.at(promptLine, 1);
        state.weekEntry[k] = con.readNumber("Weekly close, recent last: ");
    }
    StockRecord& stock = state.stock(static_cast<int>(state.currentStock));
    const auto before = stock.weekCloses.rows;
    for (int k = 1; k <= 10; ++k) stock.weekCloses[k] = state.weekEntry[k];
    if (stock.weekCloses.rows != before) state.unsavedChanges = true;
    con.at(promptLine, 1).text(std::string(40, ' '));
}

}  // namespace sevranto

#include "shell/failure.h"
#include "storage/file_format.h"
#include "storage/file_names.h"
#include "storage/imports.h"

namespace sevranto {

namespace {

// The day's record of one stock, and the roll of its previous days.
void rollInDay(StockRecord& stock, ItemReader& day) {
    stock.ticker = day.text();
    stock.newVolume = day.number();
    stock.newPrice = day.number();
    for (int i = 1; i <= 3; ++i) stock.lastPrices[i] = stock.lastPrices[i + 1];
    stock.lastPrices[4] = stock.curPrice;
    for (int i = 1; i <= 3; ++i) stock.lastVolumes[i] = stock.lastVolumes[i + 1];
    stock.lastVolumes[4] = stock.todayVolume;
    stock.curPrice = stock.newPrice;
    stock.todayVolume = stock.newVolume;
}

}  // namespace

Next dailyImport(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clearPromptLine();
    state.answerKey = con.readText("New data file [no ext, .NEW assumed]  RTN aborts: ");
    con.clearPromptLine();
    con.text("Loading new data...").endLine();
    if (state.answerKey.empty()) return Next::OverviewClear;

    // Everything is read into copies first, so that a missing or short file
    // leaves the portfolio as it was and the user can mend the file and retry.
    try {
        ItemReader saved(readPortfolioFile(io.disk, state.portfolioName, "NUM"));
        float savedCount = saved.number();
        std::string savedDate = saved.text();
        int rolled = checkedStockCount(savedCount);

        ItemReader day(readPortfolioFile(io.disk, state.answerKey, "NEW"));
        OneBased<StockRecord, maxStocks> stocks = state.stocks;
        for (int n = 1; n <= rolled; ++n) rollInDay(stocks[n], day);

        state.stocks = std::move(stocks);
        // Stocks added since the last save stay in the portfolio, unrolled.
        if (savedCount > state.header.stockCount) state.header.stockCount = savedCount;
        state.header.portfolioDate = savedDate;
        state.currentStock = static_cast<float>(rolled + 1);
    } catch (const Failure& f) {
        con.normal().at(4, 1);
        con.errorReport(f.message, f.location);
        con.pause();
        return Next::CommandLine;
    }
    return Next::OverviewClear;
}

}  // namespace sevranto

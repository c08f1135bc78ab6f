/*
 * Matches import records to stock rows by position alone: the ticker read overwrites the row's own
 * and is not compared with it. The day's import walks the rows from 1, the extra stocks fill the
 * rows after the last. Both write into a copy of the table, since reading an item may throw, and
 * assign the state after the last read.
 */
#include "storage/import_files.h"

#include <algorithm>
#include <utility>

#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto {

namespace {

// The day's record of one stock, and the roll of its previous days.
void rollInDay(StockRecord& stock, ItemReader& day) {
    stock.ticker = day.text();
    stock.newVolume = day.number();
    stock.newPrice = day.number();
    // Going upwards reads each row before it is overwritten, and curPrice must reach row 4 before
    // it is replaced below: 10, 11, 12, 13 with current 14 and new 15 become 11, 12, 13, 14 with
    // current 15.
    for (int i = 1; i <= 3; ++i) stock.lastPrices[i] = stock.lastPrices[i + 1];
    stock.lastPrices[4] = stock.curPrice;
    for (int i = 1; i <= 3; ++i) stock.lastVolumes[i] = stock.lastVolumes[i + 1];
    stock.lastVolumes[4] = stock.todayVolume;
    stock.curPrice = stock.newPrice;
    stock.todayVolume = stock.newVolume;
}

void readExtraStock(StockRecord& stock, ItemReader& file) {
    stock.ticker = file.text();
    stock.buyPrice = file.number();
    stock.curPrice = file.number();
    stock.earnPerShare = file.number();
    stock.fiveYrAvgPE = file.number();
    stock.divPerShare = file.number();
    stock.yearHigh = file.number();
    stock.yearLow = file.number();
    // The record has no items for these five fields, so they get fixed starting values.
    stock.numShares = 100;
    stock.bookValPerShare = 1;
    stock.salesPerShare = 1;
    stock.timeliness = 0;
    stock.safety = 0;
}

}  // namespace

int importDay(ProgramState& state, Disk& disk, const std::string& dayFile) {
    FolderHold hold(disk, FolderAccess::Read);
    ItemReader saved = openPortfolioFile(disk, state.portfolioName, "NUM");
    float savedCount = saved.number();
    std::string savedDate = saved.text();
    const int required = checkedStockCount(savedCount);
    // Stocks added since the last save follow the saved ones in the table.
    const int inUse = std::clamp(state.stockCount(), 0, maxStocks);
    // With 5 saved and 7 in memory, rows 6 and 7 are optional, and a file of 6 records makes the
    // result 1. With 7 saved and 5 in memory, all 7 are required.
    const int last = std::max(required, inUse);

    ItemReader day = openPortfolioFile(disk, dayFile, "NEW");
    OneBased<StockRecord, maxStocks> stocks = state.stocks;
    int rolled = 0;
    while (rolled < required) rollInDay(stocks[++rolled], day);
    // The added stocks are rolled as far as the file holds records for them;
    // a record cut short is a damaged file, like a short saved part.
    while (rolled < last && !day.atEnd()) rollInDay(stocks[++rolled], day);

    state.stocks = std::move(stocks);
    // Compares the counts before the next line raises the one in memory, after which the test
    // would be false.
    if (rolled > 0 || savedCount > state.header.stockCount) state.unsavedChanges = true;
    if (savedCount > state.header.stockCount) state.header.stockCount = savedCount;
    state.header.portfolioDate = savedDate;
    state.currentStock = static_cast<float>(rolled + 1);
    return last - rolled;
}

void importExtraStocks(ProgramState& state, Disk& disk, const std::string& fileName, int count) {
    FolderHold hold(disk, FolderAccess::Read);
    ItemReader file = openPortfolioFile(disk, fileName, "ADD");
    OneBased<StockRecord, maxStocks> stocks = state.stocks;
    int first = state.stockCount() + 1;
    int last = state.stockCount() + count;
    // With 3 stocks and a count of 2 this fills rows 4 and 5; a count of 0 reads no record.
    for (int k = first; k <= last; ++k) readExtraStock(stocks[k], file);
    state.stocks = std::move(stocks);
    state.header.stockCount = static_cast<float>(last);
    state.currentStock = static_cast<float>(last + 1);
    if (count > 0) state.unsavedChanges = true;
}

}  // namespace sevranto

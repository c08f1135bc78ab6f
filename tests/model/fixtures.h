// Stocks shared by the tests of the stock screen and the reports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/portfolio.h"

namespace sevranto::fixtures {

// 100 shares bought at 20, now 25; a dividend of 0.50; closes 16 to 25.
inline StockRecord acme() {
    StockRecord s;
    s.ticker = "ACME";
    s.exchName = "NYSE Acme Corp";
    s.numShares = 100;
    s.buyPrice = 20;
    s.curPrice = 25;
    s.salesPerShare = 12.5f;
    s.earnPerShare = 2;
    s.bookValPerShare = 10;
    s.divPerShare = 0.5f;
    s.fiveYrAvgPE = 10;
    s.timeliness = 2;
    s.safety = 3;
    s.yearHigh = 30;
    s.yearLow = 15;
    for (int i = 1; i <= 4; ++i) {
        s.lastPrices[i] = static_cast<float>(20 + i);
        s.lastVolumes[i] = static_cast<float>(100 * i);
    }
    s.todayVolume = 500;
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = static_cast<float>(15 + i);
    return s;
}

// The printout's plain stock: 100 shares bought at 20, timeliness 3, no
// dividend, four volumes of 100 and 100 today, ten equal weekly closes.
inline StockRecord makeStock(std::string ticker, float cur, float lastPrice, float eps, float book, float sales,
                             float weekClose) {
    StockRecord s;
    s.ticker = std::move(ticker);
    s.buyPrice = 20;
    s.curPrice = cur;
    s.numShares = 100;
    s.timeliness = 3;
    s.earnPerShare = eps;
    s.bookValPerShare = book;
    s.salesPerShare = sales;
    s.lastPrices[4] = lastPrice;
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = weekClose;
    for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 100;
    s.todayVolume = 100;
    return s;
}

// Five printout stocks, each at a boundary of the signals for a market ROE/PE of
// 100: buy value exactly 2 from the dividend yield alone; ROE/PE exactly 0.75
// times the market (SELL), exactly 1.75 times (BUY), and in between (WAIT);
// the price exactly 0.85 times the break-even price.
inline std::vector<StockRecord> signalBoundaries() {
    StockRecord bv2 = makeStock("BV2", 25, 25, 0.5f, 5, 12.5f, 25);
    bv2.divPerShare = 0.5f;
    StockRecord be85 = makeStock("BE85", 13.41925048828125f, 13.41925048828125f, 1, 10, 10, 14);
    be85.buyPrice = 15;
    return {bv2, makeStock("RP75", 12, 12, 6, 4, 6, 12), makeStock("RP175", 16, 16, 14, 7, 8, 16),
            makeStock("MID", 16, 16, 14, 8, 8, 16), be85};
}

}  // namespace sevranto::fixtures

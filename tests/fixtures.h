// Stocks shared by the tests of the stock screen and the reports.
#pragma once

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

}  // namespace sevranto::fixtures

// The one program state: the StockTable, the MarketTable, the PortfolioHeader
// and the program-wide values through which the screens hand work to one
// another. Every number is a float, whole quantities included.
#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace sevranto {

// A fixed table addressed from 1, as the stock numbers and market rows are.
template <class T, int N>
struct OneBased {
    std::array<T, N> rows{};
    T& operator[](int i) { return rows.at(static_cast<std::size_t>(i - 1)); }
    const T& operator[](int i) const { return rows.at(static_cast<std::size_t>(i - 1)); }
    static constexpr int size() { return N; }
};

constexpr int maxStocks = 100;
constexpr int marketDays = 10;

struct StockRecord {
    // Stored in the .POR file, in file order.
    std::string ticker;
    std::string exchName;
    float buyPrice = 0;
    float curPrice = 0;
    float salesPerShare = 0;
    float earnPerShare = 0;
    float numShares = 0;
    float bookValPerShare = 0;
    OneBased<float, 4> lastPrices;    // [1] oldest, [4] the price before curPrice
    OneBased<float, 10> weekCloses;   // [1] oldest, [10] most recent
    OneBased<float, 4> lastVolumes;   // hundreds of shares, [1] oldest
    float todayVolume = 0;
    float timeliness = 0;
    float safety = 0;
    float yearHigh = 0;
    float yearLow = 0;
    float divPerShare = 0;
    float fiveYrAvgPE = 0;

    // Kept in memory only, set by the screens that compute them.
    float newPrice = 0;
    float newVolume = 0;
    float tenWeekAvg = 0;
    float avgVolume = 0;
    float peRatio = 0;
    float buyCommission = 0;
    float sellCommission = 0;
    float roundTripCommission = 0;
    float breakEvenPrice = 0;
    float pctSinceBuy = 0;
};

struct MarketRow {
    std::string mktDate;
    float dowClose = 0;
    float nyseVolume = 0;
    float advances = 0;
    float declines = 0;
    float newHighs = 0;
    float newLows = 0;
    float blocks = 0;
};

struct PortfolioHeader {
    float stockCount = 0;
    std::string portfolioDate;
    float marketRoePe = 0;
    float marketRoe = 0;
    float marketPe = 0;
};

// A portfolio set on disk as this copy last loaded or saved it: the stamp
// (save date) in its .NUM, with the .NUM's size, times of change of its
// contents and of the file, and inode.
struct SetVersion {
    std::string stamp;
    long long size = 0;
    long long modified = 0;
    long long changed = 0;
    unsigned long long inode = 0;
    bool operator==(const SetVersion&) const = default;
};

struct ProgramState {
    OneBased<StockRecord, maxStocks> stocks;  // rows above stockCount are never cleared
    OneBased<MarketRow, marketDays> market;   // row 10 is the most recent day
    PortfolioHeader header;

    std::string portfolioName;
    float currentStock = 0;
    OneBased<float, maxStocks> selectedStocks;
    float selectedCount = 0;
    float lineStock = 0;
    float tableRow = 0;
    float lineValue = 0;
    float lineCost = 0;
    float totalCost = 0;
    float totalCurVal = 0;
    float totalCommission = 0;
    float pctChg = 0;
    float buyValue = 0;
    std::string menuKey;
    std::string answerKey;
    std::string enteredName;
    OneBased<float, 10> weekEntry;
    // The sets this copy has loaded or saved, by base name in capitals: a
    // save over one that has changed on disk since then asks first.
    std::map<std::string, SetVersion> knownSets;
    // The portfolio in memory differs from the set last loaded or saved: set
    // by every operation that changes stocks, market days or market figures,
    // cleared by a load or a save.
    bool unsavedChanges = false;

    int stockCount() const { return static_cast<int>(header.stockCount); }
    // Keeps only the picks that are stocks in use, in the order picked; for
    // after the count has been lowered.
    void dropPicksBeyondCount() {
        int kept = 0;
        for (int i = 1; i <= maxStocks && static_cast<float>(i) <= selectedCount; ++i)
            if (selectedStocks[i] <= header.stockCount) selectedStocks[++kept] = selectedStocks[i];
        selectedCount = static_cast<float>(kept);
    }
    // The running totals of the table lines start again.
    void resetTotals() {
        totalCost = 0;
        totalCurVal = 0;
        totalCommission = 0;
    }
    StockRecord& stock(int n) { return stocks[n]; }
    const StockRecord& stock(int n) const { return stocks[n]; }
};

}  // namespace sevranto

/*
 * Works out holding, price, valuation and market figures from a stock record and the portfolio
 * header. Divisors taken from the data go through quotient, so a zero one yields an infinity or
 * NaN that travels on through the arithmetic until the finite-only comparisons or the signals turn
 * it away. The store functions keep copies in the record, but the calculations here never read
 * those copies back; after a price, volume or share count changes, the copies stay old until the
 * store functions run again.
 */
#include "model/indicators.h"

#include <cmath>

namespace sevranto::indicators {

float quotient(float a, float b) {
    // This test matches -0 as well, so the sign of the infinity is taken from both operands: 5 / 0
    // gives plus infinity, 5 / -0 minus infinity. 0 / 0 has no value and gives NaN.
    if (b == 0.0f) {
        if (a == 0.0f || std::isnan(a)) return std::nanf("");
        return std::signbit(a) != std::signbit(b) ? -INFINITY : INFINITY;
    }
    return a / b;
}

float costBasis(const StockRecord& s) { return s.buyPrice * s.numShares; }
float currentWorth(const StockRecord& s) { return s.curPrice * s.numShares; }
// Two products are subtracted rather than the price difference multiplied, since in float the two
// forms can differ in the last digits.
float valueChange(const StockRecord& s) { return (s.curPrice * s.numShares) - (s.buyPrice * s.numShares); }
float priceChange(const StockRecord& s) { return s.curPrice - s.buyPrice; }
float pctChange(const StockRecord& s) { return (quotient(s.curPrice, s.buyPrice) * percent) + toChange; }
// The floor comes before the 100 is taken off, so losses round away from zero: bought at 40, a
// price of 45.50 gives 13 and 34.50 gives -14, where pctChange gives 13.75 and -13.75.
float pctSinceBuy(const StockRecord& s) { return std::floor(quotient(s.curPrice, s.buyPrice) * percent) + toChange; }
// 100 shares at 50 cost 5000 * 0.008 + 28 = 68. The flat part is charged even on zero shares.
float buyCommission(const StockRecord& s) { return ((s.numShares * s.buyPrice) * commissionRate) + flatCommission; }
float sellCommission(const StockRecord& s) { return ((s.numShares * s.curPrice) * commissionRate) + flatCommission; }
float roundTripCommission(const StockRecord& s) { return buyCommission(s) + sellCommission(s); }

float netChange(const StockRecord& s) {
    float worth = s.curPrice * s.numShares;
    float sellPart = (s.numShares * s.curPrice) * commissionRate;
    float buyPart = (s.numShares * s.buyPrice) * commissionRate;
    float cost = s.buyPrice * s.numShares;
    // flatCommissions is negative, hence the plus. 100 shares bought at 40 and now at 50 give 5000
    // - 40 - 32 - 4000 - 56 = 872.
    return (((worth - sellPart) - buyPart) - cost) + flatCommissions;
}

// The sale's commission is figured at the current price, so break-even shifts as the price moves.
// For 100 shares bought at 40 and now at 50 it is 40 + 128 / 100 = 41.28.
float breakEvenPrice(const StockRecord& s) { return s.buyPrice + quotient(roundTripCommission(s), s.numShares); }

float dayChange(const StockRecord& s) { return s.curPrice - s.lastPrices[4]; }
float weekChange(const StockRecord& s) { return s.curPrice - s.weekCloses[9]; }
float weekPctChange(const StockRecord& s) { return (quotient(s.curPrice, s.weekCloses[9]) * percent) + toChange; }

float tenWeekAvg(const StockRecord& s) {
    // The closes sit in slots 1 to 10; slot 0 takes no part.
    float sum = s.weekCloses[1];
    for (int i = 2; i <= 10; ++i) sum = sum + s.weekCloses[i];
    return sum / weeksAveraged;
}

float avgVolume(const StockRecord& s) {
    float sum = s.lastVolumes[1];
    for (int i = 2; i <= 4; ++i) sum = sum + s.lastVolumes[i];
    // Today counts as the fifth day, so a surge also lifts the average it is compared with: four
    // days of 1000 and a today of 2000 average 1200.
    sum = sum + s.todayVolume;
    return sum / daysAveraged;
}

float psr(const StockRecord& s) { return quotient(s.curPrice, s.salesPerShare); }
float peRatio(const StockRecord& s) { return quotient(s.curPrice, s.earnPerShare); }
float priceToBook(const StockRecord& s) { return quotient(s.curPrice, s.bookValPerShare); }
// above fails on an infinity, so the ratio of a stock with zero earnings passes through unchanged
// instead of turning into 99.
float cappedPe(float pe) { return above(pe, peCap) ? peCap : pe; }
float earnYield(const StockRecord& s) { return quotient(s.earnPerShare, s.curPrice) * percent; }
float divYield(const StockRecord& s) { return quotient(s.divPerShare, s.curPrice) * percent; }
float roe(const StockRecord& s) { return quotient(s.earnPerShare, s.bookValPerShare) * percent; }

float roePe(const StockRecord& s) {
    return quotient(s.earnPerShare * s.earnPerShare, s.bookValPerShare * s.curPrice) * percent;
}

float marketRoePe(const PortfolioHeader& h) { return quotient(h.marketRoe, h.marketPe); }

float buyValue(const StockRecord& s) {
    float yield = quotient(s.divPerShare, s.curPrice) * percent;
    // The share of earnings not paid out, weighted by the return on book value. With earnings 4,
    // dividend 1, book 20 and price 50, the yield is 2 and this part 1.2, so 3.2 in all.
    float retained = quotient((s.earnPerShare - s.divPerShare) * s.earnPerShare, s.bookValPerShare * s.curPrice) * percent;
    return yield + retained;
}

float fivePeToDow(const StockRecord& s) { return s.fiveYrAvgPE * dowReference; }
float curPeToDow(const StockRecord& s, const PortfolioHeader& h) {
    return quotient(s.curPrice, s.earnPerShare * h.marketPe);
}
// Here the 100 multiplies before the division, unlike pctChange; swapping the steps can change the
// rounding.
float chgRelPe(float cur, float five) { return quotient(cur * percent, five) + toChange; }

float buyBelow(const StockRecord& s, const PortfolioHeader& h) {
    // This is the price at which roePe would equal 1.1 times the market's figure. It reads the
    // header's stored marketRoePe, so a 0 kept there makes the result infinite or NaN.
    return quotient(s.earnPerShare * s.earnPerShare, s.bookValPerShare * h.marketRoePe) * buyBelowFactor;
}

bool hasDividend(const StockRecord& s) { return s.divPerShare >= dividendFloor; }
bool fivePeToDowUsable(const StockRecord& s) { return fivePeToDow(s) > 0.0f; }

float netResult(const StockRecord& s) { return valueChange(s) - roundTripCommission(s); }

bool above(float a, float b) { return std::isfinite(a) && std::isfinite(b) && a > b; }
bool below(float a, float b) { return std::isfinite(a) && std::isfinite(b) && a < b; }
bool atLeast(float a, float b) { return std::isfinite(a) && std::isfinite(b) && a >= b; }
bool atMost(float a, float b) { return std::isfinite(a) && std::isfinite(b) && a <= b; }

void storeAverages(StockRecord& s) {
    s.tenWeekAvg = tenWeekAvg(s);
    s.avgVolume = avgVolume(s);
}

void storeCommissions(StockRecord& s) {
    s.buyCommission = buyCommission(s);
    s.sellCommission = sellCommission(s);
    s.roundTripCommission = roundTripCommission(s);
    s.breakEvenPrice = breakEvenPrice(s);
}

Signal buyValueSignal(float buyValue) {
    if (!std::isfinite(buyValue)) return Signal::None;
    return buyValue >= 2.0f ? Signal::Buy : Signal::Sell;
}

Signal roePeSignal(float roePe, float marketRoePe) {
    // A market figure of 2 sets the bounds at 1.5 and 3.5. At 0 both bounds are 0, so a zero roePe
    // reads Sell, being tested first, and a positive one Buy.
    const float sellBelow = marketRoePe * 0.75f;
    const float buyAbove = marketRoePe * 1.75f;
    if (!std::isfinite(roePe) || !std::isfinite(sellBelow) || !std::isfinite(buyAbove)) return Signal::None;
    if (roePe <= sellBelow) return Signal::Sell;
    if (roePe >= buyAbove) return Signal::Buy;
    return Signal::Wait;
}

float storableMarketRoePe(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace sevranto::indicators

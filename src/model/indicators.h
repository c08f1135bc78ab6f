// The stock indicators. Each is evaluated in float, step by step in the order
// its formula is written; the printed hundredths depend on that order. A
// zero divisor or a result beyond float gives a value that is not finite
// (shown as "NMF"); it never traps.
#pragma once

#include "model/portfolio.h"

namespace sevranto::indicators {

constexpr float commissionRate = 0.008f;
constexpr float flatCommission = 28.0f;
constexpr float flatCommissions = -56.0f;  // a purchase and a sale
constexpr float percent = 100.0f;
constexpr float toChange = -100.0f;
constexpr float dividendFloor = 0.01f;
constexpr float dowReference = 0.09881423f;  // 1 / 10.12, the Dow's five-year average PE
constexpr float buyBelowFactor = 90.90909f;  // 100 / 1.1
constexpr float weeksAveraged = 10.0f;
constexpr float daysAveraged = 5.0f;
constexpr float peCap = 99.0f;

// a / b, where a zero divisor gives an infinity or a NaN as IEEE division
// does, without tripping the sanitizer's division check.
float quotient(float a, float b);

// Values of the holding.
float costBasis(const StockRecord& s);
float currentWorth(const StockRecord& s);
float valueChange(const StockRecord& s);
float priceChange(const StockRecord& s);
float pctChange(const StockRecord& s);
float pctSinceBuy(const StockRecord& s);
float buyCommission(const StockRecord& s);
float sellCommission(const StockRecord& s);
float roundTripCommission(const StockRecord& s);
float netChange(const StockRecord& s);
float breakEvenPrice(const StockRecord& s);

// Price movement.
float dayChange(const StockRecord& s);
float weekChange(const StockRecord& s);
float weekPctChange(const StockRecord& s);
float tenWeekAvg(const StockRecord& s);
float avgVolume(const StockRecord& s);

// Valuation ratios.
float psr(const StockRecord& s);
float peRatio(const StockRecord& s);
float priceToBook(const StockRecord& s);
float earnYield(const StockRecord& s);
float divYield(const StockRecord& s);
// The PE ratio as the table line and the printout show it: no more than 99.
// The cap applies to a ratio; a stock without earnings has none to cap.
float cappedPe(float pe);
float roe(const StockRecord& s);
float roePe(const StockRecord& s);

// Market comparisons.
float marketRoePe(const PortfolioHeader& h);
float buyValue(const StockRecord& s);
float fivePeToDow(const StockRecord& s);
float curPeToDow(const StockRecord& s, const PortfolioHeader& h);
float chgRelPe(float curPeToDow, float fivePeToDow);
float buyBelow(const StockRecord& s, const PortfolioHeader& h);

// Predicates.
bool hasDividend(const StockRecord& s);
bool fivePeToDowUsable(const StockRecord& s);

// The printout's net result: the value change less the round-trip
// commission, subtracted as a stored value (not netChange's order).
float netResult(const StockRecord& s);

// Comparisons in which a value with no number (not finite) on either side
// never holds.
bool above(float a, float b);    // a > b
bool below(float a, float b);    // a < b
bool atLeast(float a, float b);  // a >= b
bool atMost(float a, float b);   // a <= b

// The derived fields kept in the record for the screens and reports that
// show them: the ten-week average close and the five-day average volume;
// the commissions of the purchase and of a sale, their sum and the
// break-even price.
void storeAverages(StockRecord& s);
void storeCommissions(StockRecord& s);

// The two trading signals. A value or bound that is not finite gives none.
enum class Signal { None, Buy, Sell, Wait };
// Buy Value: Buy at 2 or more, otherwise Sell.
Signal buyValueSignal(float buyValue);
// ROE/PE against the market's: Sell at 0.75 times it or less, otherwise Buy
// at 1.75 times it or more, otherwise Wait.
Signal roePeSignal(float roePe, float marketRoePe);

// The market ROE/PE as it may be stored in the .NUM file: 0 when it has no value.
float storableMarketRoePe(float value);

}  // namespace sevranto::indicators

/*
 * Checks the figures worked out for one holding against hand-computed floats: commissions,
 * changes, price ratios, averages, signals and the fields stored back into the record. A test
 * fills a StockRecord, often through holding(), adds the other fields that a figure needs and
 * calls the functions on it; figures set against the market also take a PortfolioHeader. Floats
 * are compared with EXPECT_EQ unless a tolerance is written out, so a change in rounding or in the
 * order of evaluation fails a test.
 */
#include "model/indicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sevranto {
namespace {

namespace ind = indicators;

// All three arguments are floats, so swapped prices would compile unnoticed: the purchase price
// comes before the current one. Other fields keep what StockRecord starts with.
StockRecord holding(float shares, float buy, float cur) {
    StockRecord s;
    s.numShares = shares;
    s.buyPrice = buy;
    s.curPrice = cur;
    return s;
}

// Each commission is 28 flat plus 0.008 of the amount: 28 + 2000 x 0.008 = 44 to buy, 28 + 2500 x
// 0.008 = 48 to sell. The gain of 500 less both is 408, while the 25 % is taken before
// commissions.
TEST(Indicators, HundredSharesBoughtAtTwentyHeldAtTwentyFive) {
    StockRecord s = holding(100, 20, 25);
    EXPECT_EQ(ind::costBasis(s), 2000.0f);
    EXPECT_EQ(ind::currentWorth(s), 2500.0f);
    EXPECT_EQ(ind::buyCommission(s), 44.0f);
    EXPECT_EQ(ind::sellCommission(s), 48.0f);
    EXPECT_EQ(ind::roundTripCommission(s), 92.0f);
    EXPECT_EQ(ind::valueChange(s), 500.0f);
    EXPECT_EQ(ind::netChange(s), 408.0f);
    EXPECT_EQ(ind::pctChange(s), 25.0f);
    EXPECT_EQ(ind::priceChange(s), 5.0f);
    EXPECT_EQ(ind::breakEvenPrice(s), 20.0f + 92.0f / 100.0f);
    EXPECT_NEAR(ind::breakEvenPrice(s), 20.92f, 1e-5f);
}

TEST(Indicators, NoSharesCostTwoFlatCommissions) {
    StockRecord s = holding(0, 20, 25);
    EXPECT_EQ(ind::costBasis(s), 0.0f);
    EXPECT_EQ(ind::currentWorth(s), 0.0f);
    EXPECT_EQ(ind::valueChange(s), 0.0f);
    EXPECT_EQ(ind::buyCommission(s), 28.0f);
    EXPECT_EQ(ind::sellCommission(s), 28.0f);
    EXPECT_EQ(ind::roundTripCommission(s), 56.0f);
    EXPECT_EQ(ind::netChange(s), -56.0f);
    // The round trip of 56 spread over 0 shares is a division by zero, so no price exists.
    EXPECT_FALSE(std::isfinite(ind::breakEvenPrice(s)));
}

TEST(Indicators, NetChangeKeepsItsOwnOrderOfEvaluation) {
    // One share bought at 23, now at 37. Each step is rounded to float; 0.008
    // is 0.00800000037997961 in float.
    //   worth               37 x 1                 = 37
    //   the sale's part     (1 x 37) x 0.008       = 0.296000003814697
    //   the purchase's part (1 x 23) x 0.008       = 0.184000015258789
    //   37 - 0.296000003814697                     = 36.7039985656738
    //   - 0.184000015258789                        = 36.5199966430664
    //   - 23 (the cost)                            = 13.5199966430664
    //   + (-56)                                    = -42.4800033569336
    // The purchase's part first: 37 - 0.184000015258789 = 36.8160018920898,
    // - 0.296000003814697 = 36.5200004577637, ending at -42.4799995422363.
    // The value change less the round trip: 28.1840000152588 + 28.2959995269775
    // = 56.4799995422363, and 14 - 56.4799995422363 = -42.4799995422363.
    StockRecord s = holding(1, 23, 37);
    // Floats near 42 lie about 0.0000038 apart, and the two results in this test are such
    // neighbours. Hence the literals in full and EXPECT_EQ: EXPECT_FLOAT_EQ allows 4 units in the
    // last place and would accept either.
    EXPECT_EQ(ind::netChange(s), -42.48000335693359375f);
    EXPECT_EQ(ind::roundTripCommission(s), 56.479999542236328125f);
    EXPECT_EQ(ind::netResult(s), -42.479999542236328125f) << "the other order gives another float";
}

// The float nearest to 0.01 is slightly less, about 0.0099999998. The floor has to be that same
// float: against the double 0.01, a dividend of one cent would fall short.
TEST(Indicators, DividendFloorIncludesOneCent) {
    StockRecord s;
    s.divPerShare = 0.01f;
    EXPECT_TRUE(ind::hasDividend(s));
    s.divPerShare = 0.009f;
    EXPECT_FALSE(ind::hasDividend(s));
}

// P/E is 20 / -2 = -10 and ROE is -2 / 10 = -20 %; dividing one by the other cancels the signs, so
// ROE/PE is 2 despite the loss.
TEST(Indicators, NegativeEarningsGiveNegativeRatiosButPositiveRoePe) {
    StockRecord s = holding(100, 20, 20);
    s.earnPerShare = -2;
    s.bookValPerShare = 10;
    PortfolioHeader h;
    h.marketRoe = 15;
    h.marketPe = 10;
    h.marketRoePe = ind::marketRoePe(h);
    EXPECT_EQ(ind::peRatio(s), -10.0f);
    EXPECT_EQ(ind::earnYield(s), -10.0f);
    EXPECT_EQ(ind::roe(s), -20.0f);
    EXPECT_EQ(ind::roePe(s), 2.0f);
    EXPECT_GT(ind::buyBelow(s, h), 0.0f);
    // (-2)² = 4 over 10 × 1.5 = 15 is 0.26666668, times 100 / 1.1 is 24.242424.
    EXPECT_EQ(ind::buyBelow(s, h), 24.242424f);
}

TEST(Indicators, WithoutDividendBuyValueIsRoePe) {
    StockRecord s = holding(100, 20, 25);
    s.earnPerShare = 3;
    s.bookValPerShare = 12;
    // 3 × 3 = 9 over 12 × 25 = 300 is 0.03, as a percentage 3.
    EXPECT_EQ(ind::roePe(s), 3.0f);
    EXPECT_EQ(ind::buyValue(s), 3.0f);
    // The yield 1 / 25 is 4 %; the retained (3 - 1) × 3 = 6 over 300 is 2 %.
    s.divPerShare = 1;
    EXPECT_EQ(ind::buyValue(s), 6.0f);
    // A dividend above the earnings retains less than nothing: the yield
    // 4 / 25 is 16 %, the retained (3 - 4) × 3 = -3 over 300 is -1 %.
    s.divPerShare = 4;
    EXPECT_EQ(ind::buyValue(s), 15.0f);
}

TEST(Indicators, PctSinceBuyFloorsWhilePctChangeDoesNot) {
    struct Case {
        float cur;
        float sinceBuy;
    };
    // Half a percent down is floored to -1, where cutting off the fraction would give 0; 0.9 % up
    // becomes 0.
    const Case cases[] = {{99.5f, -1}, {100.9f, 0}, {100, 0}, {115, 15}, {85, -15}};
    for (const Case& c : cases) {
        StockRecord s = holding(1, 100, c.cur);
        EXPECT_EQ(ind::pctSinceBuy(s), c.sinceBuy) << c.cur;
    }
    EXPECT_NEAR(ind::pctChange(holding(1, 100, 99.5f)), -0.5f, 1e-5f);
}

TEST(Indicators, TenWeekAverageOfEqualClosesIsExact) {
    StockRecord s;
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = 10;
    EXPECT_EQ(ind::tenWeekAvg(s), 10.0f);
}

TEST(Indicators, WeekChangeMeasuresAgainstTheWeekBefore) {
    StockRecord s = holding(1, 1, 22);
    s.weekCloses[9] = 20;
    s.weekCloses[10] = 22;
    EXPECT_EQ(ind::weekChange(s), 2.0f);
    // The earlier close is the divisor: 2 / 20 is 10 %, whereas 2 / 22 would be 9.09 %.
    EXPECT_NEAR(ind::weekPctChange(s), 10.0f, 1e-5f);
}

TEST(Indicators, AverageVolumeTakesTheFourDaysAndToday) {
    StockRecord s;
    s.lastVolumes[1] = 1;
    s.lastVolumes[2] = 2;
    s.lastVolumes[3] = 3;
    s.lastVolumes[4] = 4;
    s.todayVolume = 5;
    EXPECT_EQ(ind::avgVolume(s), 3.0f);
}

TEST(Indicators, RelativePeAgainstTheDow) {
    StockRecord s = holding(1, 1, 30);
    s.earnPerShare = 2;
    s.fiveYrAvgPE = 10.12f;
    PortfolioHeader h;
    h.marketPe = 15;
    EXPECT_EQ(ind::fivePeToDow(s), 10.12f * 0.09881423f);
    EXPECT_EQ(ind::curPeToDow(s, h), 1.0f);
    // The change is 100 times the current ratio over the five-year one, less 100. The expected
    // side takes the same float steps, since subtracting numbers this close magnifies any
    // rounding.
    EXPECT_EQ(ind::chgRelPe(1.0f, ind::fivePeToDow(s)), (100.0f / (10.12f * 0.09881423f)) + -100.0f);
    EXPECT_TRUE(ind::fivePeToDowUsable(s));
    // A five-year P/E of 0 gives a ratio of 0, which chgRelPe() cannot divide by;
    // fivePeToDowUsable() tells this case apart.
    s.fiveYrAvgPE = 0;
    EXPECT_EQ(ind::fivePeToDow(s), 0.0f);
    EXPECT_FALSE(ind::fivePeToDowUsable(s));
}

// Every divisor that ordinary data leaves at 0 gives a value that is not
// finite, and the market ROE/PE is stored as 0 in its place.
TEST(Indicators, ZeroDivisorsGiveNoValueAndNeverTrap) {
    StockRecord zero;
    PortfolioHeader h;
    const float values[] = {
        ind::pctChange(zero),   ind::pctSinceBuy(zero), ind::breakEvenPrice(zero), ind::weekPctChange(zero),
        ind::psr(zero),         ind::peRatio(zero),     ind::priceToBook(zero),    ind::earnYield(zero),
        ind::divYield(zero),    ind::roe(zero),         ind::roePe(zero),          ind::marketRoePe(h),
        ind::buyValue(zero),    ind::curPeToDow(zero, h), ind::chgRelPe(1, 0),     ind::buyBelow(zero, h),
    };
    for (float v : values) EXPECT_FALSE(std::isfinite(v));

    StockRecord s = holding(1, 0, 5);
    EXPECT_EQ(ind::pctChange(s), INFINITY);
    s.curPrice = -5;
    EXPECT_EQ(ind::psr(s), -INFINITY);

    h.marketRoe = 15;
    EXPECT_EQ(ind::storableMarketRoePe(ind::marketRoePe(h)), 0.0f);
    h.marketPe = 10;
    EXPECT_EQ(ind::storableMarketRoePe(ind::marketRoePe(h)), 1.5f);
}

TEST(Indicators, SignalsAtTheirBoundaries) {
    using S = ind::Signal;
    struct Case {
        float buyValue;
        S sig1;
    };
    // 2 itself is a BUY and the float just below it a SELL. Infinity gives no signal, although it
    // is above 2.
    for (const Case& c : std::vector<Case>{{2, S::Buy}, {1.9999999f, S::Sell}, {-1, S::Sell}, {INFINITY, S::None},
                                           {NAN, S::None}})
        EXPECT_EQ(ind::buyValueSignal(c.buyValue), c.sig1) << c.buyValue;
    struct RoePeCase {
        float roePe, market;
        S sig2;
    };
    // Against a market ratio of 100, SELL reaches up to 75 and BUY starts at 175, both inclusive;
    // the next floats between them give WAIT. With a market ratio of 0 both limits are 0, so a
    // value of 0 meets either condition and the order of the tests decides.
    const std::vector<RoePeCase> cases = {
        {75, 100, S::Sell},   {75.00001f, 100, S::Wait}, {175, 100, S::Buy}, {174.99998f, 100, S::Wait},
        {0, 0, S::Sell},      {0.1f, 0, S::Buy},  // SELL is tested first
        {NAN, 100, S::None},  {1, INFINITY, S::None},
    };
    for (const RoePeCase& c : cases) EXPECT_EQ(ind::roePeSignal(c.roePe, c.market), c.sig2) << c.roePe << " " << c.market;
}

// For these whole amounts netResult() and netChange() agree; the single share bought at 23 is what
// tells their orders apart.
TEST(Indicators, NetResultSubtractsTheRoundTripCommission) {
    StockRecord s = holding(100, 20, 25);
    EXPECT_EQ(ind::netResult(s), 500.0f - 92.0f);
    s = holding(0, 20, 25);
    EXPECT_EQ(ind::netResult(s), -56.0f);
}

// A value with no number on either side makes every comparison false, so
// that neither a mark nor its opposite is raised.
TEST(Indicators, ComparisonsWithNoNumberNeverHold) {
    const float inf = INFINITY;
    const float nan = std::nanf("");
    struct Case {
        float a, b;
        bool above, below, atLeast, atMost;
    };
    // Plain C++ comparisons are already false for NaN, but inf > 1 and -inf < 1 hold, so the
    // helpers cannot rest on the operators alone. Nor can atMost() be the negation of above(),
    // which would make it true for NaN.
    const Case cases[] = {
        {2, 1, true, false, true, false},
        {1, 2, false, true, false, true},
        {1, 1, false, false, true, true},
        {inf, 1, false, false, false, false},
        {1, inf, false, false, false, false},
        {-inf, 1, false, false, false, false},
        {nan, 1, false, false, false, false},
        {1, nan, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ind::above(c.a, c.b), c.above) << c.a << " " << c.b;
        EXPECT_EQ(ind::below(c.a, c.b), c.below) << c.a << " " << c.b;
        EXPECT_EQ(ind::atLeast(c.a, c.b), c.atLeast) << c.a << " " << c.b;
        EXPECT_EQ(ind::atMost(c.a, c.b), c.atMost) << c.a << " " << c.b;
    }
}

TEST(Indicators, StoredDerivedFieldsAreTheIndicators) {
    StockRecord s = holding(100, 20, 25);
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = static_cast<float>(i);
    for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = static_cast<float>(10 * i);
    s.todayVolume = 50;
    ind::storeAverages(s);
    EXPECT_EQ(s.tenWeekAvg, 5.5f);
    EXPECT_EQ(s.avgVolume, 30.0f);
    ind::storeCommissions(s);
    EXPECT_EQ(s.buyCommission, 44.0f);
    EXPECT_EQ(s.sellCommission, 48.0f);
    EXPECT_EQ(s.roundTripCommission, 92.0f);
    EXPECT_EQ(s.breakEvenPrice, ind::breakEvenPrice(s));
    EXPECT_EQ(s.breakEvenPrice, 20.92f);
}

// The build must not fuse a multiply and an add: the commission of one share
// at 13.08 rounds differently when fused.
TEST(FloatingPoint, NoFusedMultiplyAdd) {
    StockRecord s;
    s.numShares = 1;
    s.buyPrice = 13.08f;
    // Two floats multiply exactly in double, so the cast rounds the product once, as a float
    // multiplication does. Going back to float before 28 is added keeps the two roundings apart.
    float product = static_cast<float>(static_cast<double>(s.numShares * s.buyPrice) * static_cast<double>(0.008f));
    float stepwise = static_cast<float>(static_cast<double>(product) + 28.0);
    // std::fma() rounds once, after the addition, and so gives what a fused build would return.
    float fused = std::fma(s.numShares * s.buyPrice, 0.008f, 28.0f);
    ASSERT_NE(stepwise, fused) << "the case no longer tells the two apart";
    EXPECT_EQ(indicators::buyCommission(s), stepwise);
}

}  // namespace
}  // namespace sevranto

// The portfolio's totals and the figures derived from them, as the overview
// writes them and the page shows them.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "model/totals.h"

namespace sevranto {
namespace {

TEST(Totals, HoldingsAddUpAndTheDerivedFiguresFollow) {
    // 100 bought at 20, now 25: cost 2000, value 2500, commissions 44 + 48.
    Totals t;
    t.add(fixtures::acme());
    StockRecord half = fixtures::acme();
    half.numShares = 50;  // cost 1000, value 1250, commissions 36 + 38
    t.add(half);
    EXPECT_EQ(t.cost, 3000.0f);
    EXPECT_EQ(t.value, 3750.0f);
    EXPECT_EQ(t.commission, 166.0f);
    EXPECT_EQ(t.change(), 750.0f);
    EXPECT_EQ(t.netValue(), 3584.0f);
    EXPECT_EQ(t.netResult(), 584.0f);
    EXPECT_EQ(t.pctChange(), 19.466667f);
    EXPECT_EQ(shareOf(half, t), 33.333332f);
}

// The change in percent is of the net value times 100 against the cost, then
// less 100: dividing first would round differently.
TEST(Totals, TheChangeInPercentKeepsItsOrder) {
    const Totals t{3.0f, 1.0f, 0.0f};
    EXPECT_EQ(t.pctChange(), -66.66667175292969f);  // 100 / 3, less 100
    EXPECT_NE(t.pctChange(), -66.66666412353516f);  // 1 / 3, times 100, less 100
}

TEST(Totals, NothingBoughtOrNothingWorthGivesNoNumber) {
    const Totals none;
    EXPECT_TRUE(std::isnan(none.pctChange()));
    EXPECT_TRUE(std::isnan(shareOf(StockRecord{}, none)));
    const Totals free{0.0f, 10.0f, 0.0f};
    EXPECT_TRUE(std::isinf(free.pctChange()));
    EXPECT_TRUE(std::isinf(shareOf(fixtures::acme(), none)));
}

}  // namespace
}  // namespace sevranto

/*
 * Checks the one-line summary of a stock in the portfolio table: its columns, its colours, the
 * figures stored back into the record and the running totals. `draw` copies a stock into the
 * state, points `lineStock` and `tableRow` at it and calls `drawTableLine`; the tests then read
 * the row, the record and the totals. `quiet` supplies a neutral stock, so that a case shows the
 * effect of its own change. Results have to be read from `h.state.stocks`, because the caller's
 * copy is not updated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "model/indicators.h"
#include "platform/disk.h"
#include "screens/analysis/analysis.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

// The first number is the text colour, the second the background.
constexpr Colour normal{7, 0}, yellow{14, 0}, cyan{3, 0}, onMagenta{0, 5}, onBlue{0, 1}, onGreen{0, 2};

struct TableLine : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // A stock on which every colour test fails where it can: price unchanged,
    // volume at its average, ratios of 1, bought at the current price.
    static StockRecord quiet() {
        // Volume averages (4 x 10 + 10) / 5 = 10, equal to today's. The net column is the
        // exception to the neutral rule: with a price equal to the purchase price the commissions
        // are not earned back, so it is cyan.
        StockRecord s;
        s.ticker = "QUIET";
        s.buyPrice = 20;
        s.curPrice = 20;
        s.lastPrices[4] = 20;
        for (int i = 1; i <= 10; ++i) s.weekCloses[i] = 20;
        for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 10;
        s.todayVolume = 10;
        s.salesPerShare = 20;
        s.bookValPerShare = 20;
        s.earnPerShare = 2;
        s.numShares = 100;
        return s;
    }

    // Totals are not reset here, so several draws in one test keep adding to them.
    void draw(const StockRecord& s, int stock = 1, int row = 5) {
        h.state.header.stockCount = static_cast<float>(stock);
        h.state.stocks[stock] = s;
        h.state.lineStock = static_cast<float>(stock);
        h.state.tableRow = static_cast<float>(row);
        // Starts from the normal colour, so a colour left by an earlier draw cannot pass for one
        // set by this line.
        h.con.normal();
        drawTableLine(h.state, h.io);
    }
    std::string cols(int row, int from, int to) const {
        return h.screen().rowText(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    }
};

// A price at which curPrice = breakEvenPrice × factor holds exactly, the
// break-even itself depending on the price through the sale's commission.
float priceAtBreakEven(StockRecord s, float factor) {
    // Repeats until the price reproduces itself. A higher price raises the sale's commission and
    // so the break-even, but by under one percent of the price change, so the steps shrink
    // quickly. For the quiet stock the first pass moves from 20 to about 20.88.
    for (int i = 0; i < 100; ++i) {
        float next = indicators::breakEvenPrice(s) * factor;
        if (next == s.curPrice) return next;
        s.curPrice = next;
    }
    // Reached only if 100 passes did not settle. The result is then inexact, which
    // `ExactBreakEvenCasesHoldTheirBound` would report.
    return s.curPrice;
}

void place(std::string& row, int col, const std::string& text) { row.replace(static_cast<std::size_t>(col - 1), text.size(), text); }

TEST_F(TableLine, EveryColumnWithItsTemplate) {
    StockRecord s;
    s.ticker = "ABC";
    s.timeliness = 2;
    s.buyPrice = 10;
    s.curPrice = 15;
    s.lastPrices[4] = 14;
    s.todayVolume = 120;
    s.salesPerShare = 30;
    s.earnPerShare = 1.5f;
    s.bookValPerShare = 7.5f;
    s.divPerShare = 0.3f;
    s.numShares = 100;
    // Stock 3 on row 7, so that a mix-up of stock number and row, or a fixed row, shows.
    draw(s, 3, 7);

    // The expected row starts blank, so columns without an entry must stay empty.
    std::string want(80, ' ');
    place(want, 1, "ABC");
    place(want, 7, "2");
    place(want, 9, "10.00");
    place(want, 15, "15.00");
    place(want, 21, " 1.00");
    place(want, 27, "  120");
    place(want, 33, "0.50");
    place(want, 37, " 10");
    place(want, 41, " 2.0");
    place(want, 45, " 10.0");
    place(want, 50, "  2.0");
    place(want, 56, " 50");
    place(want, 59, "  76");
    place(want, 63, " 10.76");
    // The gain of 100 x 5 = 500 less 76 in commissions.
    place(want, 74, "  424");
    EXPECT_EQ(h.screen().rowText(7), want);
    // The cursor must end at the start of the next row in the normal colour, ready for another
    // line.
    EXPECT_EQ(h.screen().row(), 8);
    EXPECT_EQ(h.screen().col(), 1);
    EXPECT_EQ(h.screen().colour(), normal);

    const StockRecord& d = h.state.stocks[3];
    EXPECT_EQ(d.tenWeekAvg, 0.0f);
    // Today counts with the four earlier days, and days of zero count too: 120 / 5 = 24.
    EXPECT_EQ(d.avgVolume, 24.0f);
    EXPECT_EQ(d.peRatio, 10.0f);
    EXPECT_EQ(d.buyCommission, 36.0f);
    EXPECT_EQ(d.sellCommission, 40.0f);
    EXPECT_EQ(d.roundTripCommission, 76.0f);
    // Written as the same float steps, 76 of commission spread over 100 shares, because the
    // comparison is exact.
    EXPECT_EQ(d.breakEvenPrice, 10.0f + 76.0f / 100.0f);
    EXPECT_EQ(d.pctSinceBuy, 50.0f);
}

TEST_F(TableLine, AddsTheHoldingIntoTheTotals) {
    // Starting values other than zero show that the line adds to the totals instead of replacing
    // them.
    h.state.totalCost = 1;
    h.state.totalCurVal = 2;
    h.state.totalCommission = 3;
    StockRecord s = quiet();
    s.curPrice = 25;
    draw(s);
    EXPECT_EQ(h.state.totalCost, 2001.0f);
    EXPECT_EQ(h.state.totalCurVal, 2502.0f);
    EXPECT_EQ(h.state.totalCommission, 3.0f + 44.0f + 48.0f);
    // The per-line amounts are back at zero once they have gone into the totals.
    EXPECT_EQ(h.state.lineValue, 0.0f);
    EXPECT_EQ(h.state.lineCost, 0.0f);
}

TEST_F(TableLine, ALongTickerIsCoveredByTheLaterFields) {
    StockRecord s = quiet();
    s.ticker = "ABCDEFGHIJ";
    s.timeliness = 3;
    draw(s);
    // Timeliness overwrites the G in column 7 and the price starts in column 9, so of the
    // characters past the sixth only the H in column 8 remains.
    EXPECT_EQ(cols(5, 1, 13), "ABCDEF3H20.00");
}

TEST_F(TableLine, DividendOfOneCentShowsNil) {
    StockRecord s = quiet();
    // One cent still counts as no dividend here, although the single stock screen shows it as
    // 0.01. Two cents on a price of 20 yield 0.1%.
    s.divPerShare = 0.01f;
    draw(s);
    EXPECT_EQ(cols(5, 50, 54), "  NIL");
    s.divPerShare = 0.02f;
    draw(s);
    EXPECT_EQ(cols(5, 50, 54), "  0.1");
}

TEST_F(TableLine, PeRatioIsCappedAt99) {
    struct Case {
        float earn;
        float stored;
        const char* shown;
    };
    // 15 / 0.1 = 150 is cut to 99 in the record as well as on the screen. There is no lower limit,
    // so -5 stays.
    const Case cases[] = {{0.1f, 99, " 99"}, {0.25f, 60, " 60"}, {-3, -5, " -5"}};
    for (const Case& c : cases) {
        StockRecord s = quiet();
        s.curPrice = 15;
        s.earnPerShare = c.earn;
        draw(s);
        EXPECT_EQ(h.state.stocks[1].peRatio, c.stored) << c.earn;
        EXPECT_EQ(cols(5, 37, 39), c.shown) << c.earn;
    }
}

TEST_F(TableLine, PctSinceBuyIsFlooredAndStored) {
    struct Case {
        float cur;
        float stored;
        const char* shown;
    };
    // Rounds down and not toward zero: a loss of 0.5% becomes -1, a gain of 0.9% becomes 0.
    const Case cases[] = {{99.5f, -1, " -1"}, {100.9f, 0, "  0"}, {115, 15, " 15"}, {85, -15, "-15"}};
    for (const Case& c : cases) {
        StockRecord s = quiet();
        s.buyPrice = 100;
        s.curPrice = c.cur;
        draw(s);
        EXPECT_EQ(h.state.stocks[1].pctSinceBuy, c.stored) << c.cur;
        EXPECT_EQ(cols(5, 56, 58), c.shown) << c.cur;
    }
}

// Each case changes the quiet stock and names the column whose colour it sets.
TEST_F(TableLine, ColourBoundaries) {
    struct Case {
        const char* name;
        std::function<void(StockRecord&)> change;
        int col;
        Colour want;
    };
    // Cases marked "exactly" fix which side a bound belongs to. Price, volume and net need to go
    // past their bounds for the stronger colour, while a change of 15% either way already counts.
    // Exact prices are written as products in float, to meet the same rounded value. In the net
    // cases the break-even moves with the price: at 25 it is 20.92, and 1.15 times that is about
    // 24.06, so 25 is above.
    const Case cases[] = {
        {"price unchanged", [](StockRecord&) {}, 15, normal},
        {"price up", [](StockRecord& s) { s.curPrice = 20.5f; }, 15, yellow},
        {"price exactly 1.04 x", [](StockRecord& s) { s.curPrice = 20.0f * 1.04f; }, 15, yellow},
        {"price above 1.04 x", [](StockRecord& s) { s.curPrice = 20.81f; }, 15, onMagenta},
        {"change column follows price", [](StockRecord& s) { s.curPrice = 20.81f; }, 21, onMagenta},
        {"price down", [](StockRecord& s) { s.curPrice = 19.5f; }, 15, cyan},
        {"price exactly 0.96 x", [](StockRecord& s) { s.curPrice = 20.0f * 0.96f; }, 15, cyan},
        {"price below 0.96 x", [](StockRecord& s) { s.curPrice = 19.19f; }, 21, onBlue},
        {"volume at average", [](StockRecord&) {}, 27, normal},
        {"volume all zero",
         [](StockRecord& s) {
             // Volume and average are both zero, so today is neither above nor below.
             for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 0;
             s.todayVolume = 0;
         },
         27, normal},
        // Four days of 1, 2, 3 and 7 with 7 today average 4: today is 1.75 x.
        {"volume exactly 1.75 x",
         [](StockRecord& s) {
             s.lastVolumes[1] = 1, s.lastVolumes[2] = 2, s.lastVolumes[3] = 3, s.lastVolumes[4] = 7;
             // (1 + 2 + 3 + 7 + 7) / 5 = 4, and 7 / 4 is exactly 1.75 in float.
             s.todayVolume = 7;
         },
         27, yellow},
        {"volume above 1.75 x", [](StockRecord& s) { s.todayVolume = 22; }, 27, onMagenta},
        {"volume below average", [](StockRecord& s) { s.todayVolume = 5; }, 27, cyan},
        // Four days summing to 18 with 2 today average 4: today is 0.5 x.
        {"volume exactly 0.5 x",
         [](StockRecord& s) {
             s.lastVolumes[1] = 3, s.lastVolumes[2] = 4, s.lastVolumes[3] = 5, s.lastVolumes[4] = 6;
             // (18 + 2) / 5 = 4, half of which is today's 2; the stronger colour needs less than
             // half.
             s.todayVolume = 2;
         },
         27, cyan},
        {"volume below 0.5 x", [](StockRecord& s) { s.todayVolume = 4; }, 27, onBlue},
        {"PSR exactly 1", [](StockRecord&) {}, 33, normal},
        {"PSR below 1", [](StockRecord& s) { s.salesPerShare = 40; }, 33, onMagenta},
        {"PSR above 1", [](StockRecord& s) { s.salesPerShare = 10; }, 33, cyan},
        {"PSR without sales", [](StockRecord& s) { s.salesPerShare = 0; }, 33, normal},
        {"P/BV exactly 1", [](StockRecord&) {}, 41, normal},
        {"P/BV below 1", [](StockRecord& s) { s.bookValPerShare = 40; }, 41, onMagenta},
        {"P/BV above 1", [](StockRecord& s) { s.bookValPerShare = 10; }, 41, cyan},
        {"P/BV without book value", [](StockRecord& s) { s.bookValPerShare = 0; }, 41, normal},
        {"up 15 %", [](StockRecord& s) { s.buyPrice = 100, s.curPrice = 115; }, 56, onMagenta},
        {"up 14 %", [](StockRecord& s) { s.buyPrice = 100, s.curPrice = 114; }, 56, normal},
        {"down 15 %", [](StockRecord& s) { s.buyPrice = 100, s.curPrice = 85; }, 56, onGreen},
        {"down 14 %", [](StockRecord& s) { s.buyPrice = 100, s.curPrice = 86; }, 56, normal},
        {"bought for nothing", [](StockRecord& s) { s.buyPrice = 0; }, 56, normal},
        {"timeliness with price above the average", [](StockRecord& s) { s.curPrice = 20.5f; }, 7, onMagenta},
        {"timeliness with price at the average", [](StockRecord&) {}, 7, normal},
        {"net exactly at break-even", [](StockRecord& s) { s.curPrice = priceAtBreakEven(s, 1.0f); }, 74, normal},
        {"net above break-even", [](StockRecord& s) { s.curPrice = 21; }, 74, yellow},
        {"net exactly 1.15 x break-even", [](StockRecord& s) { s.curPrice = priceAtBreakEven(s, 1.15f); }, 74, yellow},
        {"net above 1.15 x break-even", [](StockRecord& s) { s.curPrice = 25; }, 74, onMagenta},
        {"net below break-even", [](StockRecord&) {}, 74, cyan},
        {"net exactly 0.85 x break-even", [](StockRecord& s) { s.curPrice = priceAtBreakEven(s, 0.85f); }, 74, cyan},
        {"net below 0.85 x break-even", [](StockRecord& s) { s.curPrice = 17; }, 74, onGreen},
        {"net without shares", [](StockRecord& s) { s.numShares = 0; }, 74, normal},
    };
    for (const Case& c : cases) {
        // A new quiet stock for each case, so changes do not pile up.
        StockRecord s = quiet();
        c.change(s);
        draw(s);
        EXPECT_EQ(h.screen().cell(5, c.col).colour, c.want) << c.name;
    }
}

TEST_F(TableLine, ExactBreakEvenCasesHoldTheirBound) {
    // Guards the colour cases above: if the price did not settle exactly on the bound, they would
    // test a point beside it.
    const float factors[] = {1.0f, 1.15f, 0.85f};
    for (float f : factors) {
        StockRecord s = quiet();
        s.curPrice = priceAtBreakEven(s, f);
        draw(s);
        EXPECT_EQ(h.state.stocks[1].breakEvenPrice * f, s.curPrice) << f;
    }
}

TEST_F(TableLine, AlwaysNormalColumnsStayNormal) {
    StockRecord s = quiet();
    // Price, sales and dividend are chosen so that neighbouring columns do get signal colours,
    // which would spill over if the colour were not reset.
    s.curPrice = 30;
    s.salesPerShare = 10;
    s.divPerShare = 1;
    draw(s);
    const int normalCols[] = {9, 10, 13, 38, 39, 46, 49, 52, 54, 60, 62, 64, 68};
    for (int c : normalCols) EXPECT_EQ(h.screen().cell(5, c).colour, normal) << c;
}

TEST_F(TableLine, AStockOfZerosShowsNoValueInNormalColours) {
    StockRecord s;
    s.ticker = "EMPTY";
    draw(s);
    EXPECT_EQ(cols(5, 33, 36), " NMF");
    // The PE of 0 / 0 is not finite. Unlike the other ratios it has no "NMF" text and shows as
    // asterisks.
    EXPECT_EQ(cols(5, 37, 39), " **");
    EXPECT_EQ(cols(5, 41, 44), " NMF");
    EXPECT_EQ(cols(5, 45, 49), "  NMF");
    EXPECT_EQ(cols(5, 56, 58), "NMF");
    EXPECT_EQ(cols(5, 63, 68), "   NMF");
    // A ratio without a value must not raise a signal, so the whole row is checked.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(h.screen().cell(5, c).colour, normal) << c;
    EXPECT_FALSE(std::isfinite(h.state.stocks[1].peRatio));
    // Each side of the trade costs 28 even with nothing bought, which makes 56.
    EXPECT_EQ(h.state.totalCommission, 56.0f);
}

}  // namespace
}  // namespace sevranto

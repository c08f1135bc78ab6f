/*
 * Runs the portfolio listing through Headless: a test fills the shared state with numbered stocks,
 * plays keys from Next::PortList and reads the screen back by row and cell. The keys answer the
 * pauses between pages of 18 stocks. Row 2 tells where the run stopped, as it holds either the
 * pause prompt or the command words. A further run on the same fixture lists from the start again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/disk.h"
#include "screens/analysis/analysis.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";

struct PortList : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    static std::string tickerOf(int n) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "T%03d", n);
        return buf;
    }
    // Records start at index 1. A smaller count after a larger one leaves the old records in
    // place, so stockCount alone must end the list; the 72-stock run after the 100-stock one
    // depends on this.
    void portfolio(int count) {
        h.state.header.stockCount = static_cast<float>(count);
        h.state.portfolioName = "LONGNAMES";
        h.state.header.portfolioDate = "03-07-1985 09:30:00";
        for (int n = 1; n <= count; ++n) {
            StockRecord& s = h.state.stocks[n];
            s.ticker = tickerOf(n);
            s.buyPrice = 10;
            s.curPrice = 12;
            s.numShares = 50;
        }
    }
    std::string tickerOnRow(int row) const { return h.screen().rowText(row).substr(0, 4); }
    bool atCommandLine() const { return h.screen().rowText(2).substr(0, commandWords.size()) == commandWords; }
    bool atPause() const { return h.screen().rowText(2).substr(0, 8) == "Rtn/Q:  "; }
    // The totals must be zero again whether the listing stopped at a pause or at the command line.
    void expectTotalsReset() const {
        EXPECT_EQ(h.state.totalCost, 0.0f);
        EXPECT_EQ(h.state.totalCurVal, 0.0f);
        EXPECT_EQ(h.state.totalCommission, 0.0f);
    }
};

TEST_F(PortList, PageHeadAndLegend) {
    portfolio(20);
    h.run("", Next::PortList);
    ASSERT_TRUE(atPause());
    const Screen& s = h.screen();
    EXPECT_EQ(s.rowText(4), std::string(tableHeader) + "  ");
    for (int c = 1; c <= 78; ++c) EXPECT_EQ(s.cell(4, c).colour, (Colour{0, 7})) << c;
    EXPECT_EQ(s.rowText(3), std::string(78, static_cast<char>(205)) + "  ");

    std::string row2 = s.rowText(2);
    EXPECT_EQ(row2.substr(0, 43), "Rtn/Q:  Up 4%P 75%V 15%N Down 4%P 50%V 15%N");
    // The nine-letter name set by portfolio() is cut to its first eight letters.
    EXPECT_EQ(row2.substr(44), "Port: LONGNAME 03-07-1985 09:30:00  ");
    struct Span {
        int from, to;
        Colour colour;
    };
    // Columns 15, 20, 34, 39 and 44 lie between the coloured fields and are left out on purpose of
    // the spans.
    const Span spans[] = {{1, 8, {7, 0}},   {9, 11, {14, 0}}, {12, 14, {0, 5}}, {16, 19, {0, 5}}, {21, 24, {0, 5}},
                          {25, 30, {3, 0}}, {31, 33, {0, 1}}, {35, 38, {0, 1}}, {40, 43, {0, 1}}, {45, 78, {7, 0}}};
    for (const Span& sp : spans)
        for (int c = sp.from; c <= sp.to; ++c) EXPECT_EQ(s.cell(2, c).colour, sp.colour) << c;
    // Row 5 is the first below the head, so a full page of 18 ends on row 22.
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(tickerOnRow(n + 4), tickerOf(n));
    expectTotalsReset();
}

TEST_F(PortList, NineteenthStockStartsTheSecondPage) {
    portfolio(20);
    h.run("<ret>", Next::PortList);
    ASSERT_TRUE(atCommandLine());
    EXPECT_EQ(tickerOnRow(5), "T019");
    EXPECT_EQ(tickerOnRow(6), "T020");
    // Row 7 held T003 on the first page; blank now, it shows that the page was cleared before the
    // second was drawn.
    EXPECT_EQ(h.screen().rowText(7), std::string(80, ' '));
    EXPECT_EQ(h.screen().rowText(4), std::string(tableHeader) + "  ");
    expectTotalsReset();
}

TEST_F(PortList, FullLastPagesPauseThenShowAnEmptyHead) {
    for (int count : {18, 36, 54}) {
        // One key for each full page before the last: none for 18 stocks, 54 / 18 - 1 = 2 for 54.
        // The run therefore stops at the pause under the last page.
        const std::string earlierPauses(static_cast<std::size_t>(count / 18 - 1), 'x');
        portfolio(count);
        h.run(earlierPauses, Next::PortList);
        EXPECT_TRUE(atPause()) << count;
        EXPECT_EQ(tickerOnRow(22), tickerOf(count));
        h.run(earlierPauses + "x", Next::PortList);  // the list again, the last pause answered this time
        ASSERT_TRUE(atCommandLine()) << count;
        EXPECT_EQ(h.screen().rowText(4), std::string(tableHeader) + "  ");
        for (int r = 5; r <= 25; ++r) EXPECT_EQ(h.screen().rowText(r), std::string(80, ' ')) << count << " " << r;
        expectTotalsReset();
    }
}

TEST_F(PortList, QuitAtTheFirstPauseKeepsThePage) {
    portfolio(40);
    for (const char* quit : {"q", "Q"}) {
        // Quitting goes to the command line without clearing, so T001 to T018 stay on rows 5 to
        // 22.
        h.run(quit, Next::PortList);
        ASSERT_TRUE(atCommandLine()) << quit;
        for (int n = 1; n <= 18; ++n) EXPECT_EQ(tickerOnRow(n + 4), tickerOf(n)) << quit;
        expectTotalsReset();
    }
}

TEST_F(PortList, PagesOfEighteenAndASixthPageAfterTheNinetieth) {
    struct Case {
        int stocks;
        const char* keys;
        int firstOnScreen;
    };
    // With 60 stocks the pauses follow stocks 18, 36 and 54, so three keys lead to a page starting
    // at 55. With 90 there is no pause after the last stock and four keys are enough. With 95 a
    // fifth pause follows the 90th, and the sixth page starts at 91.
    const Case cases[] = {{60, "xxx", 55}, {90, "xxxx", 73}, {95, "xxxxx", 91}, {100, "xxxxx", 91}};
    for (const Case& c : cases) {
        portfolio(c.stocks);
        h.run(c.keys, Next::PortList);
        ASSERT_TRUE(atCommandLine()) << c.stocks;
        for (int n = c.firstOnScreen; n <= c.stocks; ++n)
            EXPECT_EQ(tickerOnRow(n - c.firstOnScreen + 5), tickerOf(n)) << c.stocks;
        expectTotalsReset();
    }
    // The pause after the 72nd stock comes even when it is the last.
    portfolio(72);
    h.run("xxx", Next::PortList);
    ASSERT_TRUE(atPause());
    EXPECT_EQ(tickerOnRow(22), "T072");
    h.run("xxxx", Next::PortList);
    ASSERT_TRUE(atCommandLine());
    EXPECT_EQ(h.screen().rowText(5), std::string(80, ' '));
}

TEST_F(PortList, NoStocksShowOnlyTheHead) {
    portfolio(0);
    // A leftover total, so the check below cannot pass just because the field was zero from the
    // start.
    h.state.totalCost = 5;
    h.run("", Next::PortList);
    ASSERT_TRUE(atCommandLine());
    EXPECT_EQ(h.screen().rowText(4), std::string(tableHeader) + "  ");
    EXPECT_EQ(h.screen().rowText(5), std::string(80, ' '));
    expectTotalsReset();
}

TEST_F(PortList, TheSelectionIsLeftAlone) {
    portfolio(3);
    h.state.selectedCount = 1;
    // Only stock 2 is selected, yet all three are listed, which puts T003 on row 7.
    h.state.selectedStocks[1] = 2;
    h.run("", Next::PortList);
    EXPECT_EQ(h.state.selectedCount, 1.0f);
    EXPECT_EQ(tickerOnRow(7), "T003");
}

}  // namespace
}  // namespace sevranto

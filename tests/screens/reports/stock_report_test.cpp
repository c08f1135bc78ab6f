/*
 * Checks the one-block-per-stock report that printStockReport prints for the selected stocks. Each
 * test fills the portfolio with copies of one fixture stock, writes a selection list into the
 * state, runs the report and compares the printer output with a 16-line block. Other tests change
 * a single field and compare the one line it affects, or look at the screen, where the selection
 * is listed before a message is written over it. Stocks and selections are both counted from 1,
 * and the selection holds stock numbers as floats.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/disk.h"
#include "screens/program/headless.h"
#include "screens/reports/reports.h"

namespace sevranto {
namespace {

const std::string crlf = "\r\n";

using fixtures::acme;

// The figures depend on each other and on the market values in SetUp: PE 25 / 2 = 12.50, PE/DJPE
// 12.5 / 10 = 1.25, NETCHG 2500 - 2000 - 92 = 408. Changing the fixture or the market values
// changes several lines at once. The block has 16 entries, and tests that index lines count on
// that.
const std::vector<std::string> acmeBlock = {
    "NYSE Acme Corp  ACME   100 @ 20.00  Cost:   2000.00",
    "CURPRICE:   25.00    DAYCHG:   1.00    PSR:      2.00    SALE/SH: 12.50",
    "CHG:         5.00    DAYVOL:  50000    PE:      12.50    BV/SH:   10.00",
    "CURVAL:   2500.00    WKCHG:    1.00    P/BV:     2.50    TIME:     2 ",
    "CHGVAL:    500.00    WKPCT: %  4.17    EPS:      2.00    SAFE:     3 ",
    "PCTCHG:   % 25.00    ROE:     20.00    D/SH:     0.50    HIGH:    30.00",
    "BUYCOM:     44.00    ROE/PE:   1.60    EARNYLD:% 8.00    LOW:     15.00",
    "SELLCOM:    48.00    MKROE/PE: 1.50    DIVYLD: % 2.00    10WKAVG: 20.50",
    "NETCHG:    408.00    BUYVAL:   3.20    5YRPE:   10.00    CHGPE: % 26.50",
    "5YRPE/DJ:    0.99    PE/DJPE:  1.25    BUY AT:  24.24",
    "",
    "4 PRICES:  21.00  22.00  23.00  24.00",
    "4 VOLUME:  10000  20000  30000  40000",
    // 80 characters: the printer's own line end follows.
    "10 WEEKS:  16.00  17.00  18.00  19.00  20.00  21.00  22.00  23.00  24.00  25.00 ",
    "",
    "",
};

struct StockReportTest : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // The three values agree with each other, 15 / 10 = 1.5. The loops call this again after
    // replacing the state, because a fresh state has no market values.
    void SetUp() override {
        h.state.header.marketRoe = 15;
        h.state.header.marketPe = 10;
        h.state.header.marketRoePe = 1.5f;
    }
    // Every stock is the same, so tests that care about order must change the names afterwards.
    void stocks(int count) {
        h.state.header.stockCount = static_cast<float>(count);
        for (int i = 1; i <= count; ++i) h.state.stock(i) = acme();
    }
    // Takes the numbers in print order and does not check them, so a test can also put in numbers
    // that belong to no stock.
    void select(std::vector<float> numbers) {
        h.state.selectedCount = static_cast<float>(numbers.size());
        for (std::size_t k = 0; k < numbers.size(); ++k) h.state.selectedStocks[static_cast<int>(k + 1)] = numbers[k];
    }
    static std::string block() {
        std::string b;
        for (const std::string& line : acmeBlock) b += line + crlf;
        return b;
    }
    // The printed lines of the first block.
    std::vector<std::string> printedLines() const {
        // Empty lines are kept as empty strings, so indexes match places in the block. Text after
        // the last line end is dropped, so the count covers finished lines only.
        std::vector<std::string> lines;
        const std::string all = h.printed();
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find(crlf, at);
            if (end == std::string::npos) break;
            lines.push_back(all.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

TEST_F(StockReportTest, OneBlockByteForByte) {
    stocks(1);
    select({1});
    // The report draws no overview itself; it returns the step that the program should run next.
    EXPECT_EQ(printStockReport(h.state, h.io), Next::OverviewClear);
    EXPECT_EQ(h.printer.output, block());  // flushed
    EXPECT_EQ(h.state.buyValue, 3.2f);
    // The ten weekly prices, 16 to 25, add up to 205. Their average is stored in the record, so
    // printing changes the stock as well as the paper.
    EXPECT_EQ(h.state.stock(1).tenWeekAvg, 20.5f);
}

TEST_F(StockReportTest, FormFeedsAfterBlocksFourEightTwelveAndSixteenOnly) {
    struct PageCase {
        int blocks;
        std::vector<int> feedsAfter;
    };
    // Five blocks show that a feed comes between the fourth and the fifth. Twenty show that the
    // feeds stop after the sixteenth, with none after the last block although 20 is a multiple of
    // 4.
    const std::vector<PageCase> cases = {
        {3, {}},
        {5, {4}},
        {20, {4, 8, 12, 16}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.blocks);
        h.state = ProgramState{};
        h.printer.output.clear();
        SetUp();
        stocks(20);
        std::vector<float> picks;
        // Picks run down from stock 20. The stocks are identical, so the output shows only the
        // number of blocks and the places of the feeds.
        for (int k = 1; k <= c.blocks; ++k) picks.push_back(static_cast<float>(21 - k));
        select(picks);
        printStockReport(h.state, h.io);

        std::string expected;
        for (int k = 1; k <= c.blocks; ++k) {
            expected += block();
            // The form feed is followed by a line end of its own, so a page break adds more than
            // one byte to the output.
            for (int after : c.feedsAfter)
                if (after == k) expected += "\f" + crlf;
        }
        EXPECT_EQ(h.printer.output, expected);
    }
}

TEST_F(StockReportTest, ScreenListsTheSelectionThenTheMessageOnRowTwo) {
    stocks(3);
    h.state.stock(1).exchName = "AAA Corporation Limited Partners";
    h.state.stock(2).exchName = "BBB";
    h.state.stock(3).exchName = "CCC Corp";
    select({3, 1, 2});
    printStockReport(h.state, h.io);
    EXPECT_EQ(h.screen().rowText(1).substr(0, 10), "CCC Corp  ");
    // The message has 25 characters and is written over the second listed name without clearing
    // the row, so the last seven letters of "Partners" remain.
    EXPECT_EQ(h.screen().rowText(2).substr(0, 32), "Reports going to printer.artners");
    EXPECT_EQ(h.screen().rowText(3).substr(0, 4), "BBB ");
    // Printed in list order.
    std::vector<std::string> lines = printedLines();
    // Three blocks of 16 lines, so the names stand at 0, 16 and 32.
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[0].substr(0, 8), "CCC Corp");
    EXPECT_EQ(lines[16].substr(0, 4), "AAA ");
    EXPECT_EQ(lines[32].substr(0, 4), "BBB ");
}

TEST_F(StockReportTest, EmptySelectionPrintsNothingAndEndsOnTheOverview) {
    stocks(3);
    // Runs through the program loop with no keys, so the step after the report is carried out as
    // well. The direct call further down stops before that step and shows the report's own screen.
    h.run("", Next::StockReport);
    EXPECT_EQ(h.printed(), "");
    // The overview cleared the screen and drew the command line.
    EXPECT_EQ(h.screen().rowText(2).substr(0, 4), "Add ");

    MemoryDisk d;
    Headless direct(d);
    EXPECT_EQ(printStockReport(direct.state, direct.io), Next::OverviewClear);
    EXPECT_EQ(direct.screen().rowText(1), std::string(80, ' '));
    EXPECT_EQ(direct.screen().rowText(2).substr(0, 26), "Reports going to printer. ");
}

struct LineCase {
    const char* name;
    // Gets the header as well as the stock, because some lines depend on the market values.
    std::function<void(StockRecord&, PortfolioHeader&)> change;
    int line;  // 1 to 16
    std::string text;
};

TEST_F(StockReportTest, ConditionalItemsAndUnboundedValues) {
    // A dividend of 0.0099 would round to 0.01 on paper, yet it prints NIL, so the limit is tested
    // on the stored value. CHGPE is NIL for a five-year PE of 0 or less but NMF when the market PE
    // is 0. The last volumes are stored in hundreds and printed with "00" added: 12345 becomes
    // 1234500, seven characters that fill the column and leave no gap.
    const std::vector<LineCase> cases = {
        {"dividend 0.0099", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.0099f; }, 6,
         "PCTCHG:   % 25.00    ROE:     20.00    D/SH:      NIL    HIGH:    30.00"},
        {"dividend yield with dividend 0.0099", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.0099f; },
         8, "SELLCOM:    48.00    MKROE/PE: 1.50    DIVYLD:    NIL    10WKAVG: 20.50"},
        {"dividend 0.01", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.01f; }, 6,
         "PCTCHG:   % 25.00    ROE:     20.00    D/SH:     0.01    HIGH:    30.00"},
        {"dividend yield with dividend 0.01", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.01f; }, 8,
         "SELLCOM:    48.00    MKROE/PE: 1.50    DIVYLD: % 0.04    10WKAVG: 20.50"},
        {"five-year PE 0", [](StockRecord& s, PortfolioHeader&) { s.fiveYrAvgPE = 0; }, 9,
         "NETCHG:    408.00    BUYVAL:   3.20    5YRPE:    0.00    CHGPE:     NIL"},
        {"five-year PE negative", [](StockRecord& s, PortfolioHeader&) { s.fiveYrAvgPE = -5; }, 9,
         "NETCHG:    408.00    BUYVAL:   3.20    5YRPE:   -5.00    CHGPE:     NIL"},
        {"current PE/DJ PE printed unbounded", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.01f; }, 10,
         "5YRPE/DJ:    0.99    PE/DJPE:250.00    BUY AT:   0.00"},
        {"PE printed uncapped",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.2f; }, 3,
         "CHG:         5.00    DAYVOL:  50000    PE:      %125.00    BV/SH:   10.00"},
        {"a volume of five digits touches the one before it",
         [](StockRecord& s, PortfolioHeader&) { s.lastVolumes[2] = 12345; }, 13,
         "4 VOLUME:  100001234500  30000  40000"},
        {"no market PE: the relative PE has no number",
         [](StockRecord& s, PortfolioHeader& h) {
             (void)s;
             h.marketPe = 0;
         },
         10, "5YRPE/DJ:    0.99    PE/DJPE:   NMF    BUY AT:  24.24"},
        {"no market PE: its change has no number",
         [](StockRecord&, PortfolioHeader& h) { h.marketPe = 0; }, 9,
         "NETCHG:    408.00    BUYVAL:   3.20    5YRPE:   10.00    CHGPE: %   NMF"},
        {"a tiny EPS: current PE/DJ PE printed unbounded",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.0001f; }, 10,
         "5YRPE/DJ:    0.99    PE/DJPE:%25000.00    BUY AT:   0.00"},
        // 2500000 / 0.9881423 - 100, to the float's quarter.
        {"a tiny EPS: its change printed unbounded",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.0001f; }, 9,
         "NETCHG:    408.00    BUYVAL:   2.00    5YRPE:   10.00    CHGPE: %%2529900.25"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.state = ProgramState{};
        h.printer.output.clear();
        SetUp();
        stocks(1);
        // Must follow SetUp and stocks, which would overwrite the change.
        c.change(h.state.stock(1), h.state.header);
        select({1});
        printStockReport(h.state, h.io);
        std::vector<std::string> lines = printedLines();
        ASSERT_EQ(lines.size(), 16u);
        // The case counts lines from 1, the vector from 0.
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.text);
    }
}

TEST_F(StockReportTest, LongCompanyNameContinuesTheFirstLine) {
    stocks(1);
    h.state.stock(1).exchName = std::string(50, 'X');
    select({1});
    printStockReport(h.state, h.io);
    std::vector<std::string> lines = printedLines();
    // One more than the usual 16, since the first line is split in two.
    ASSERT_EQ(lines.size(), 17u);
    // "Cost:   2000.00" no longer fits after the 50 + 2 + 4 + 2 + 5 + 1 + 6 + 2 characters.
    EXPECT_EQ(lines[0], std::string(50, 'X') + "  ACME   100 @ 20.00  ");
    // The text before it takes 72 characters and the cost item 15, which makes 87 against a width
    // of 80. The item moves to the next line whole and is not cut at the edge.
    EXPECT_EQ(lines[1], "Cost:   2000.00");
}

TEST_F(StockReportTest, SelectionEntriesOutsideThePortfolioAreSkipped) {
    stocks(2);
    // With two stocks, 7 lies above the range and 0 below it. The count of three still includes
    // both, so they have to be passed over one by one, without ending the report or leaving an
    // empty block.
    select({2, 7, 0});
    printStockReport(h.state, h.io);
    EXPECT_EQ(h.printer.output, block());
}

}  // namespace
}  // namespace sevranto

/*
 * Drives the menu on row 2 that offers one stock at a time and gathers picks in a column below it,
 * by feeding keys to a simulated terminal and reading back screen and state. The fixture numbers
 * its stocks from 1, and the expected offer is built apart from the program so that the two can be
 * compared. One test may start the program several times on the same state, and its expected
 * numbers then rely on each run beginning at stock 1 with an empty selection. Leaving the menu is
 * checked by the inner menu's command line or by the returned `Next` value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/disk.h"
#include "screens/analysis/analysis.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";

struct SelectMenu : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    void portfolio(int count) {
        h.state.header.stockCount = static_cast<float>(count);
        for (int n = 1; n <= count; ++n) {
            StockRecord& s = h.state.stocks[n];
            // The letter follows the stock number and starts over after 26: stock 14 is TICKN,
            // stock 20 is TICKT. The eight characters exceed the five or six shown, so the cut is
            // tested too.
            s.ticker = "TICK" + std::string(1, static_cast<char>('A' + (n - 1) % 26)) + "XYZ";
            // Ten shares cost 100 and are worth 110, which gives round totals when a stock is
            // listed more than once.
            s.buyPrice = 10;
            s.curPrice = 11;
            s.numShares = 10;
        }
    }
    // The offer on row 2 from column 55: number and ticker.
    std::string offered() const { return h.screen().rowText(2).substr(54, 9); }
    static std::string offerOf(int n) {
        // The number with its blanks takes four columns for one or two digits; the five ticker
        // letters make it the nine that `offered` cuts out.
        std::string num = n < 10 ? "  " + std::to_string(n) + " " : " " + std::to_string(n) + " ";
        return num + "TICK" + std::string(1, static_cast<char>('A' + (n - 1) % 26));
    }
};

TEST_F(SelectMenu, MenuLineAndTheFirstOffer) {
    portfolio(3);
    h.con.at(10, 1).text("stays");
    h.run("", Next::SelectMenu);
    const Screen& s = h.screen();
    EXPECT_EQ(s.rowText(2).substr(0, 45), "Last Next Select Display Print   Of 3 Stocks.");
    EXPECT_EQ(offered(), offerOf(1));
    for (int c = 55; c <= 63; ++c) EXPECT_EQ(s.cell(2, c).colour, (Colour{0, 5})) << c;
    EXPECT_EQ(s.cell(2, 64).colour, (Colour{7, 0}));
    EXPECT_EQ(s.rowText(10).substr(0, 5), "stays");
    EXPECT_EQ(h.state.selectedCount, 0.0f);
}

TEST_F(SelectMenu, SteppingAndWrapping) {
    struct Case {
        int stocks;
        const char* keys;
        int offered;
    };
    // Only a lower case l steps back. The other keys here step forward, even L and q, and s picks
    // before it steps. Both directions wrap: with three stocks "nnn" goes 2, 3, 1 and "l" goes
    // from 1 to 3.
    const Case cases[] = {
        {3, "l", 3},     {3, "n", 2},   {3, "nn", 3}, {3, "nnn", 1}, {3, "L", 2},  {3, "q", 2},
        {3, "<f1>", 2},  {3, "nl", 1},  {3, "ll", 2}, {1, "n", 1},   {1, "l", 1},  {1, "s", 1},
        {3, "Q", 2},     {3, "S", 2},   {3, "nnN", 1},
    };
    for (const Case& c : cases) {
        portfolio(c.stocks);
        h.run(c.keys, Next::SelectMenu);
        EXPECT_EQ(offered(), offerOf(c.offered)) << c.stocks << " " << c.keys;
        EXPECT_EQ(h.state.currentStock, static_cast<float>(c.offered)) << c.keys;
    }
}

TEST_F(SelectMenu, PicksFormAGreenColumnInTheOrderPicked) {
    portfolio(5);
    // n offers 2, s picks it and moves to 3, l returns to 2, and s picks it again. The offer ends
    // on 3, and pick k stands in row 4 + k.
    h.run("nsls", Next::SelectMenu);
    ASSERT_EQ(h.state.selectedCount, 2.0f);
    EXPECT_EQ(h.state.selectedStocks[1], 2.0f);
    EXPECT_EQ(h.state.selectedStocks[2], 2.0f);
    EXPECT_EQ(h.screen().rowText(5).substr(0, 6), "TICKB ");
    EXPECT_EQ(h.screen().rowText(6).substr(0, 6), "TICKB ");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(h.screen().cell(5, c).colour, (Colour{0, 2})) << c;
    EXPECT_EQ(offered(), offerOf(3));

    h.run("nSlS", Next::SelectMenu);  // S in upper case picks as s does
    EXPECT_EQ(h.state.selectedCount, 2.0f);
    EXPECT_EQ(h.state.selectedStocks[2], 2.0f);
}

TEST_F(SelectMenu, AStockPickedTwiceIsShownAndTotalledTwice) {
    portfolio(2);
    // Stock 1 is picked, offered again with l and picked once more before the display. Each pick
    // counts as its own holding: 2 x 100 cost and 2 x 110 value.
    h.run("slsd", Next::SelectMenu);
    const Screen& s = h.screen();
    EXPECT_EQ(s.rowText(2).substr(0, commandWords.size()), commandWords);
    EXPECT_EQ(s.rowText(4), std::string(tableHeader) + "  ");
    EXPECT_EQ(s.rowText(5).substr(0, 6), "TICKAX");
    EXPECT_EQ(s.rowText(6).substr(0, 6), "TICKAX");
    // Each of the two equal lines is half of the total.
    EXPECT_EQ(s.rowText(5).substr(68, 4), "  50");
    EXPECT_EQ(s.rowText(8).substr(0, 18), "    Cost:   200.00");
    EXPECT_EQ(s.rowText(9).substr(0, 18), " Cur Val:   220.00");
    // The display uses up the selection, while printing keeps it for the report.
    EXPECT_EQ(h.state.selectedCount, 0.0f);
}

TEST_F(SelectMenu, TheFourteenthPickOffersDisplayPrintAndStays) {
    portfolio(20);
    // Thirteen picks step from stock 1 to 14. The fourteenth takes stock 14 without stepping, so
    // another s takes the same stock again and only then moves on to 15.
    h.run(std::string(14, 's'), Next::SelectMenu);
    EXPECT_EQ(h.state.selectedCount, 14.0f);
    EXPECT_EQ(h.screen().rowText(2).substr(64, 13), "Display Print");
    EXPECT_EQ(offered(), offerOf(14));
    EXPECT_EQ(h.screen().rowText(18).substr(0, 5), "TICKN");

    h.run(std::string(15, 's'), Next::SelectMenu);
    EXPECT_EQ(h.state.selectedCount, 15.0f);
    EXPECT_EQ(h.state.selectedStocks[15], 14.0f);
    EXPECT_EQ(h.screen().rowText(19).substr(0, 5), "TICKN");
    EXPECT_EQ(offered(), offerOf(15));

    h.run(std::string(14, 's') + "n", Next::SelectMenu);
    EXPECT_EQ(offered(), offerOf(15));
}

TEST_F(SelectMenu, DisplayBeforeAnyPickShowsTheHeaderAndTheCommandLine) {
    portfolio(3);
    h.con.at(12, 1).text("old text");
    for (const char* key : {"d", "D"}) {
        h.run(key, Next::SelectMenu);
        const Screen& s = h.screen();
        EXPECT_EQ(s.rowText(2).substr(0, commandWords.size()), commandWords) << key;
        EXPECT_EQ(s.rowText(4), std::string(tableHeader) + "  ") << key;
        for (int c = 1; c <= 78; ++c) EXPECT_EQ(s.cell(4, c).colour, (Colour{0, 7})) << c;
        // Rows down to 25 must be blank, which also proves that the text put on row 12 was
        // cleared.
        for (int r = 5; r <= 25; ++r) EXPECT_EQ(s.rowText(r), std::string(80, ' ')) << r;
        EXPECT_EQ(h.state.selectedCount, 0.0f);
    }
}

TEST_F(SelectMenu, ThePickWithoutARowLeftIsRefused) {
    portfolio(30);
    // Picks fill rows 5 to 25, room for 21. The 22nd only beeps: neither the count nor the offer
    // changes.
    h.run(std::string(22, 's'), Next::SelectMenu);
    EXPECT_EQ(h.state.selectedCount, 21.0f);
    EXPECT_EQ(h.terminal.beeps, 1);
    // The 14th pick stays on stock 14, so the 21st pick is stock 20.
    EXPECT_EQ(h.screen().rowText(25).substr(0, 5), "TICKT");
    EXPECT_EQ(offered(), offerOf(21));
    h.run(std::string(30, 's') + "nd", Next::SelectMenu);
    // Beeps add up over both runs: one from the first, and 30 - 21 = 9 from the second.
    EXPECT_EQ(h.terminal.beeps, 1 + 9);
    const Screen& s = h.screen();
    EXPECT_EQ(s.rowText(2).substr(0, commandWords.size()), commandWords);
    EXPECT_EQ(h.state.totalCost, 0.0f);
}

TEST_F(SelectMenu, PrintGoesToTheStockReportWithTheSelection) {
    portfolio(3);
    h.terminal.add(parseKeyNotation("nsP"));
    // Called directly, since the return value is what counts here and `run` would go on into the
    // report.
    EXPECT_EQ(selectMenu(h.state, h.io), Next::StockReport);
    EXPECT_EQ(h.state.selectedCount, 1.0f);
    EXPECT_EQ(h.state.selectedStocks[1], 2.0f);
}

TEST_F(SelectMenu, NoStocksClearTheScreenForTheOverview) {
    portfolio(0);
    h.con.at(12, 1).text("old text");
    // No key is queued, so the menu has to return without reading one.
    EXPECT_EQ(selectMenu(h.state, h.io), Next::OverviewClear);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.screen().rowText(r), std::string(80, ' ')) << r;
    h.run("", Next::SelectMenu);
    EXPECT_EQ(h.screen().rowText(2).substr(0, commandWords.size()), commandWords);
}

}  // namespace
}  // namespace sevranto

/*
 * Exercises the overview of the selected stocks and the command line that follows it, by filling
 * the program state directly and running from a chosen screen. The overview prints a line for each
 * pick from row 5 on, then a block of totals, and clears the selection unless the total cost is
 * zero. The command line then waits on row 2: some keys leave for another screen, while others do
 * their work and come back. The tests compare rows, colours and the totals left in the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/disk.h"
#include "screens/menus/inner_menu.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";

struct Overview : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // Raises the stock count to n when it is lower and never reduces it, so stocks can be added in
    // any order. The default of 100 shares makes a stock's value a hundred times its price.
    void addStock(int n, float buy, float cur, float shares = 100) {
        StockRecord& s = h.state.stocks[n];
        s.ticker = "S" + std::to_string(n);
        s.buyPrice = buy;
        s.curPrice = cur;
        s.numShares = shares;
        if (h.state.header.stockCount < static_cast<float>(n)) h.state.header.stockCount = static_cast<float>(n);
    }
    // Picks are stored from index 1, so i is both the last index used and the count.
    void select(std::initializer_list<int> picks) {
        int i = 0;
        for (int p : picks) h.state.selectedStocks[++i] = static_cast<float>(p);
        h.state.selectedCount = static_cast<float>(i);
    }
    // rowText gives all 80 columns; padding the expected text makes the comparison also prove that
    // nothing is left over behind it.
    static std::string padded(std::string s) {
        s.resize(80, ' ');
        return s;
    }
};

TEST_F(Overview, ThreeStocksWithTheirSharesAndTheTotalsBlock) {
    addStock(1, 10, 15);
    addStock(2, 20, 15);
    addStock(3, 10, 20);
    select({1, 2, 3});
    h.state.portfolioName = "SEVRANTO";
    h.state.header.portfolioDate = "03-07-1985 09:30:00";
    EXPECT_FALSE(h.run("", Next::OverviewClear));
    const Screen& s = h.screen();

    EXPECT_EQ(s.rowText(2), padded(commandWords));
    EXPECT_EQ(s.rowText(3), padded(std::string(74, static_cast<char>(205))));
    // The values are 1500, 1500 and 2000 out of 5000, which gives 30, 30 and 40 percent.
    const char* shares[] = {"  30", "  30", "  40"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.rowText(5 + i).substr(0, 2), "S" + std::to_string(i + 1));
        EXPECT_EQ(s.rowText(5 + i).substr(68, 4), shares[i]) << i;
    }
    // Cost is 1000 + 2000 + 1000. The net value is 5000 less the commission of 240, the net change
    // is 4760 - 4000, and 760 of 4000 is 19 percent. The empty rows at both ends belong to the
    // block.
    const std::string block[] = {
        "",
        "    Cost:  4000.00",
        " Cur Val:  5000.00                     Portfolio: SEVRANTO  03-07-1985 09:30:00",
        " Stk Chg:  1000.00",
        "Cmsn I/O:   240.00",
        " Net Val:  4760.00",
        " Net Chg:   760.00",
        " Pct Chg:    19.00%",
        "",
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.rowText(8 + i), padded(block[i])) << "row " << 8 + i;
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.cell(8 + i, c).colour, (Colour{7, 0})) << 8 + i << "," << c;
    }
    for (int r = 5; r <= 7; ++r)
        for (int c = 69; c <= 72; ++c) EXPECT_EQ(s.cell(r, c).colour, (Colour{7, 0}));

    // pctChg outlives the overview, while the selection and running totals go back to zero, so the
    // next overview does not add to this one.
    EXPECT_EQ(h.state.pctChg, 19.0f);
    EXPECT_EQ(h.state.selectedCount, 0.0f);
    EXPECT_EQ(h.state.totalCost, 0.0f);
    EXPECT_EQ(h.state.totalCurVal, 0.0f);
    EXPECT_EQ(h.state.totalCommission, 0.0f);
}

TEST_F(Overview, TwelvePicksScrollTheScreenOnce) {
    for (int n = 1; n <= 13; ++n) addStock(n, 10, 10);
    struct Case {
        int picks;
        int scrolled;
    };
    // The cost belongs on row picks + 6. Twelve picks would put it on 18 and the last total on 24,
    // and one scroll brings them to 17 and 23, where eleven picks have them without scrolling.
    // Thirteen scroll twice to the same rows.
    for (Case c : {Case{11, 0}, Case{12, 1}, Case{13, 2}}) {
        // Set again in each round, because the overview before it has cleared the selection.
        h.state.selectedCount = static_cast<float>(c.picks);
        for (int i = 1; i <= c.picks; ++i) h.state.selectedStocks[i] = static_cast<float>(i);
        h.run("", Next::OverviewClear);
        const Screen& s = h.screen();
        const int costRow = c.picks + 6 - c.scrolled;
        EXPECT_EQ(s.rowText(costRow).substr(0, 9), "    Cost:") << c.picks;
        EXPECT_EQ(s.rowText(costRow + 6).substr(0, 9), " Pct Chg:") << c.picks;
        // S2 is the first line checked because two scrolls would carry S1 from row 5 to row 3, out
        // of the list area.
        EXPECT_EQ(s.rowText(6 - c.scrolled).substr(0, 3), "S2 ") << c.picks;
        EXPECT_EQ(s.rowText(c.picks + 4 - c.scrolled).substr(0, 3), "S" + std::to_string(c.picks)) << c.picks;
        EXPECT_EQ(s.rowText(2), padded(commandWords)) << c.picks;
    }
}

TEST_F(Overview, NoCurrentValueLeavesTheShareWithoutValue) {
    addStock(1, 10, 0);
    addStock(2, 5, 0);
    select({1, 2});
    h.run("", Next::OverviewClear);
    // With a total value of 0 there is nothing to take a percentage of, so NMF stands in the
    // column. The cost is 1500, so the totals are still printed.
    EXPECT_EQ(h.screen().rowText(5).substr(68, 4), " NMF");
    EXPECT_EQ(h.screen().rowText(6).substr(68, 4), " NMF");
    EXPECT_EQ(h.screen().rowText(8).substr(0, 18), "    Cost:  1500.00");
    EXPECT_EQ(h.state.selectedCount, 0.0f);
}

TEST_F(Overview, NoCostKeepsTheSelectionAndShowsNoTotals) {
    addStock(1, 0, 12);
    // A price of 7 with no shares costs nothing, and the first stock has shares but a buy price of
    // 0, so the total cost is 0 in two different ways.
    addStock(2, 7, 9, 0);
    select({1, 2});
    h.run("", Next::OverviewClear);
    EXPECT_EQ(h.state.selectedCount, 2.0f);
    EXPECT_EQ(h.screen().rowText(5).substr(0, 2), "S1");
    EXPECT_EQ(h.screen().rowText(6).substr(0, 2), "S2");
    // The share stays blank although the first stock is worth 1200: a zero cost ends the overview
    // before the shares are filled in.
    EXPECT_EQ(h.screen().rowText(5).substr(68, 4), "    ");
    for (int r = 7; r <= 25; ++r) EXPECT_EQ(h.screen().rowText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(h.state.totalCurVal, 0.0f);
    EXPECT_EQ(h.state.totalCommission, 0.0f);
}

TEST_F(Overview, WithoutSelectionOnlyTheCommandLine) {
    addStock(1, 10, 15);
    h.con.at(10, 1).text("left over");
    EXPECT_FALSE(h.run("", Next::OverviewClear));
    EXPECT_EQ(h.screen().rowText(1), std::string(80, ' '));
    EXPECT_EQ(h.screen().rowText(2), padded(commandWords));
    for (int r = 4; r <= 25; ++r) EXPECT_EQ(h.screen().rowText(r), std::string(80, ' ')) << r;
}

TEST_F(Overview, WithoutClearingKeepsTheScreen) {
    addStock(1, 10, 15);
    select({1});
    h.con.at(4, 1).text("heading");
    h.run("", Next::OverviewNoClear);
    EXPECT_EQ(h.screen().rowText(4).substr(0, 7), "heading");
    EXPECT_EQ(h.screen().rowText(5).substr(68, 4), " 100");
}

TEST_F(Overview, CommandKeysInEitherCaseLeaveForTheirScreens) {
    struct Case {
        char key;
        Next next;
    };
    // These are the keys that hand over to another screen. f, m and l are left out because they
    // return to the command line, as the next test shows.
    const Case cases[] = {
        {'p', Next::PortList},  {'a', Next::AddStock},   {'c', Next::ChangeMenu},  {'w', Next::WeeklyRoll},
        {'n', Next::DailyImport}, {'s', Next::SelectMenu}, {'q', Next::TitleScreen}, {'i', Next::StockScreen},
        {'x', Next::ExtraImport},
    };
    for (const Case& c : cases) {
        for (char key : {c.key, static_cast<char>(c.key - 'a' + 'A')}) {
            MemoryDisk d;
            Headless run(d);
            // z and F1 come first to show that keys without a command are passed over and the wait
            // goes on.
            run.terminal.add({Key::character('z'), Key::named(SpecialKey::F1), Key::character(static_cast<std::uint8_t>(key))});
            EXPECT_EQ(commandLine(run.state, run.io), c.next) << key;
            // The key is kept as typed, so a capital is not turned into a small letter here.
            EXPECT_EQ(run.state.menuKey, std::string(1, key));
            EXPECT_EQ(run.state.stockCount(), 0) << key << ": the screen itself does the work";
        }
    }
}

TEST_F(Overview, FilesMarketAndPrintoutComeBackToTheCommandLine) {
    disk.files["SEVRANTO.NUM"] = "";
    addStock(1, 10, 15);
    h.con.at(12, 1).text("left over");
    h.run("f", Next::CommandLine);
    EXPECT_EQ(h.screen().rowText(4).substr(0, 12), "SEVRANTO.NUM");
    EXPECT_EQ(h.screen().rowText(12), std::string(80, ' ')) << "the listing clears the screen";
    EXPECT_EQ(h.screen().rowText(2), padded(commandWords));
    EXPECT_EQ(h.screen().row(), 4);

    h.run("mv", Next::CommandLine);
    EXPECT_EQ(h.screen().rowText(4).substr(0, 9), "DATE:    ");
    EXPECT_EQ(h.screen().rowText(2), padded(commandWords));

    h.run("l", Next::CommandLine);
    // The printout of the one stock: its heading, the column heads and
    // rule, then the stock's line under them.
    std::vector<std::string> lines;
    const std::string printed = h.printed();
    // Cuts the printout at each CR LF. Text after the last one would not be counted, so six lines
    // means six finished lines.
    for (std::size_t at = 0, end; (end = printed.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(printed.substr(at, end - at));
    ASSERT_EQ(lines.size(), 6u);
    // The portfolio has no name or date, hence the gap in the heading. The fixture passes no time,
    // so the printout date is the one Headless starts with by itself.
    EXPECT_EQ(lines[0], "Portfolio, date:      Printout date: 03-07-1985");
    EXPECT_EQ(lines[2].substr(0, 5), "Tick ");
    EXPECT_EQ(lines[4].substr(0, 5), "S1   ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(h.screen().rowText(2), padded(commandWords));
    EXPECT_EQ(h.screen().row(), 4);
    EXPECT_EQ(h.screen().col(), 1);
}

TEST_F(Overview, AddWithAFullTableStaysOnTheCommandLine) {
    for (int n = 1; n <= 100; ++n) addStock(n, 10, 10);
    h.run("a", Next::CommandLine);
    EXPECT_EQ(h.state.stockCount(), 100);
    // The program paused on its way back, though no stock was added and no entry screen was drawn.
    EXPECT_GT(h.terminal.pausedMs, 0);
    EXPECT_EQ(h.screen().rowText(2), padded(commandWords));
    EXPECT_EQ(h.screen().rowText(5), std::string(80, ' ')) << "no entry screen";
}

}  // namespace
}  // namespace sevranto

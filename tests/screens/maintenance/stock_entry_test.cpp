/*
 * Runs the change menu and the fourteen-question entry of a stock on a headless screen: stepping
 * through the stocks, keeping or replacing each value, and adding stocks up to the limit of 100.
 * Tests fill the portfolio, type keys from the change menu or the add command on, and then read
 * the stock records and the screen. A run ends where its keys end, so the question or menu it was
 * waiting at stays on the screen to be checked.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/disk.h"
#include "screens/maintenance/stock_entry.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

const std::string menuWords = "Last Next Select Add Quit   At entry, RTN=No Chg. ";

// An entry takes 15 of these to pass through unchanged: one for each question and one for the
// weekly closes.
std::string returns(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "<ret>";
    return keys;
}

// The fourteen answers of the entry, one given and the others Return, then
// Return to "10 wks Y/N:".
std::string answering(int question, const std::string& typed) {
    std::string keys;
    // The question counts from 0 in the order of the screen, so 0 is the ticker, 3 the current
    // price, 9 the dividend and 13 the year low.
    for (int q = 0; q < 14; ++q) keys += (q == question ? typed : "") + "<ret>";
    return keys + "<ret>";
}

auto everyField(const StockRecord& s) {
    return std::tuple(s.ticker, s.exchName, s.buyPrice, s.curPrice, s.salesPerShare, s.earnPerShare, s.numShares,
                      s.bookValPerShare, s.lastPrices.rows, s.weekCloses.rows, s.lastVolumes.rows, s.todayVolume,
                      s.timeliness, s.safety, s.yearHigh, s.yearLow, s.divPerShare, s.fiveYrAvgPE, s.newPrice);
}

// The base goes into the buy and current price, the year high and the weekly closes; the other
// numbers are the same for each stock. Stock 2 thus has 12.5 + 2 = 14.5 and 14.25 + 2 = 16.25,
// both exact in a float.
StockRecord sampleStock(const std::string& ticker, float base) {
    StockRecord s;
    s.ticker = ticker;
    s.exchName = "NYSE " + ticker + " Corp";
    s.buyPrice = 12.5f + base;
    s.curPrice = 14.25f + base;
    s.numShares = 100;
    s.fiveYrAvgPE = 11;
    s.salesPerShare = 30;
    s.earnPerShare = 2.5f;
    s.bookValPerShare = 9;
    s.divPerShare = 0.75f;
    s.timeliness = 2;
    s.safety = 3;
    s.yearHigh = 20 + base;
    s.yearLow = 8;
    for (int w = 1; w <= 10; ++w) s.weekCloses[w] = base + static_cast<float>(w);
    s.lastPrices[4] = 13;
    s.todayVolume = 55;
    s.newPrice = 7;
    return s;
}

// Stocks AAA, BBB, CCC, OLD4, OLD5, ... in rows 1 to rowsFilled, `count` of them in use.
void fillPortfolio(ProgramState& state, int count, int rowsFilled = 0) {
    const char* names[] = {"AAA", "BBB", "CCC"};
    // Rows past the count are filled but not in use, as after loading a smaller portfolio over a
    // larger one.
    for (int n = 1; n <= std::max(count, rowsFilled); ++n)
        state.stock(n) = sampleStock(n <= 3 ? names[n - 1] : "OLD" + std::to_string(n), static_cast<float>(n));
    state.header.stockCount = static_cast<float>(count);
}

struct StockEntry : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    void portfolio(int count, int rowsFilled = 0) { fillPortfolio(h.state, count, rowsFilled); }
    std::string row(int r) const { return h.screen().rowText(r); }
    std::string rowStart(int r, const std::string& expected) const { return row(r).substr(0, expected.size()); }
    // With a count of 100 this is 50 + 1 + 3 + 12 = 66 characters, and the highlighted stock
    // follows directly in column 67.
    static std::string menuLine(int count) { return menuWords + " " + std::to_string(count) + "  Stocks.   "; }
    // The stock shown on the change menu: " ## " and the six-character ticker.
    std::string shownStock() const { return row(2).substr(66, 10); }
};

TEST_F(StockEntry, NoStocksShowsTheMessageAndChangesNothing) {
    EXPECT_EQ(changeStocks(h.state, h.io), Next::CommandLine);
    const std::string message = "No stocks to change.  Load portfolio first.";
    EXPECT_EQ(rowStart(2, message), message);
    EXPECT_GT(h.terminal.pausedMs, 0);
    EXPECT_EQ(h.state.stockCount(), 0);
}

TEST_F(StockEntry, MenuLineAndHighlightedStock) {
    portfolio(3);
    h.run("", Next::ChangeMenu);
    EXPECT_EQ(rowStart(2, menuLine(3)), menuLine(3));
    EXPECT_EQ(shownStock(), "  1 AAA   ");
    // The highlight covers the blanks, the number and all six ticker columns. Afterwards the
    // colour must be back at 7 on 0, or later text would be drawn highlighted.
    for (int c = 67; c <= 76; ++c) EXPECT_EQ(h.screen().cell(2, c).colour, (Colour{0, 5})) << c;
    EXPECT_EQ(h.screen().colour(), (Colour{7, 0}));
}

TEST_F(StockEntry, SteppingWrapsAndOnlyLowerLStepsBack) {
    struct Case {
        const char* keys;
        const char* shown;
    };
    // Capital L steps forward like n: nnl goes 1, 2, 3 and back to 2, while nnL goes 1, 2, 3 and
    // wraps to 1.
    const Case cases[] = {
        {"n", "  2 BBB   "},   {"nnn", "  1 AAA   "}, {"l", "  3 CCC   "},    {"nnl", "  2 BBB   "},
        {"L", "  2 BBB   "},   {"nnL", "  1 AAA   "}, {"<f1>", "  2 BBB   "}, {"x", "  2 BBB   "},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless run(d);
        fillPortfolio(run.state, 3);
        run.run(c.keys, Next::ChangeMenu);
        EXPECT_EQ(run.screen().rowText(2).substr(66, 10), c.shown) << c.keys;
    }
}

TEST_F(StockEntry, QuitGoesToTheOverviewWithClearing) {
    portfolio(2);
    h.terminal.add(parseKeyNotation("nQ"));
    EXPECT_EQ(changeStocks(h.state, h.io), Next::OverviewClear);
}

TEST_F(StockEntry, EntryScreenShowsTheCurrentValues) {
    portfolio(2);
    h.run("ns", Next::ChangeMenu);
    // A number is shown with a blank in front for its sign, one behind it and no zero before the
    // point, hence .75.
    const char* expected[] = {
        "Ticker:      BBB",   "Ex & Name:   NYSE BBB Corp", "Buy Price:    14.5 ", "Cur Price:    16.25 ",
        "Num shares:   100 ", "5 Yr Avg PE:  11 ",          "Sales/share:  30 ",   "Earn/share:   2.5 ",
        "Book Val/sh:  9 ",   "Dividend/Sh:  .75 ",         "Timeliness:   2 ",    "Safety:       3 ",
        "Year High:    22 ",  "Year Low:     8 ",
    };
    for (int i = 0; i < 14; ++i) EXPECT_EQ(row(4 + i).substr(0, std::string(expected[i]).size()), expected[i]) << i;
    // The questions begin in column 40 and this one is eight characters wide, so the answer is
    // typed from column 48.
    EXPECT_EQ(row(4).substr(39, 8), "Ticker: ");
    EXPECT_EQ(h.screen().row(), 4);
    EXPECT_EQ(h.screen().col(), 48);
}

TEST_F(StockEntry, ReturnToEveryQuestionLeavesTheStockUnchanged) {
    portfolio(3);
    const StockRecord before = h.state.stock(2);
    h.run("ns" + returns(15), Next::ChangeMenu);
    EXPECT_EQ(everyField(h.state.stock(2)), everyField(before));
    EXPECT_EQ(rowStart(2, menuLine(3)), menuLine(3)) << "the menu line is rewritten";
    EXPECT_EQ(shownStock(), "  1 AAA   ") << "the stepping starts again at stock 1";
    EXPECT_EQ(row(4).substr(0, 16), "Ticker:      BBB") << "the entry screen stays below the menu";
    const std::string prompts[] = {"Ticker: ", "Ex/Name:", "Buy Pr :", "Cur Pr :", "Num Sh :",
                                   "5 Yr PE:", "Sale/Sh:", "Earn/Sh:", "BV/Sh:  ", "Div/Sh: ",
                                   "Timely: ", "Safety: ", "Year Hi:", "Year Lo:", "10 wks Y/N:"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(row(4 + i).substr(39, prompts[i].size()), prompts[i]) << i;
}

TEST_F(StockEntry, AnswersReplaceOnlyWhatTheyName) {
    struct Case {
        int question;
        const char* typed;
        // Points to the one field the answer may touch. The expected stock is a copy with just
        // that field set, so a stray change elsewhere fails the test.
        float StockRecord::*field;
        float expected;
    };
    const Case cases[] = {
        {9, "0", &StockRecord::divPerShare, 0.75f},       // 0 keeps the old dividend
        {4, "-5", &StockRecord::numShares, -5},           // a negative answer is stored
        {3, "13.125", &StockRecord::curPrice, 13.125f},
        {13, "  7.5  ", &StockRecord::yearLow, 7.5f},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless run(d);
        fillPortfolio(run.state, 1);
        StockRecord expected = run.state.stock(1);
        expected.*c.field = c.expected;
        run.run("s" + answering(c.question, c.typed), Next::ChangeMenu);
        EXPECT_EQ(everyField(run.state.stock(1)), everyField(expected)) << c.typed;
    }
}

TEST_F(StockEntry, TextAnswersFollowTheInputRules) {
    portfolio(1);
    h.run("s" + answering(0, "  XYZ  "), Next::ChangeMenu);
    EXPECT_EQ(h.state.stock(1).ticker, "XYZ");
    h.run("s" + answering(1, "\"NYSE, Inc\""), Next::ChangeMenu);
    EXPECT_EQ(h.state.stock(1).exchName, "NYSE, Inc");
    // The refused answer makes the question come again, and one of the Returns answers it. The
    // keys then run out one short, at the weekly question, so the entry screen can still be read.
    h.run("s" + answering(1, "a,b"), Next::ChangeMenu);
    EXPECT_EQ(h.state.stock(1).exchName, "NYSE, Inc") << "a comma and more text is asked again";
    // The refusal on the line below the answer, the question again below it.
    EXPECT_EQ(h.screen().rowText(5).substr(39, 11), "Ex/Name:a,b");
    EXPECT_EQ(h.screen().rowText(6).substr(0, 16), "?Redo from start");
    EXPECT_EQ(h.screen().rowText(7).substr(0, 8), "Ex/Name:");
}

TEST_F(StockEntry, EachAnswerIsStoredAsSoonAsItIsRead) {
    portfolio(1);
    const StockRecord before = h.state.stock(1);
    // Ctrl-C at the fourth question breaks the entry off, and run returns true. The three answers
    // given stay in the stock; nothing is held back until the end of the entry.
    EXPECT_TRUE(h.run("sNEW<ret>NYSE New<ret>33<ret><c-c>", Next::ChangeMenu));
    EXPECT_TRUE(h.broke);
    StockRecord expected = before;
    expected.ticker = "NEW";
    expected.exchName = "NYSE New";
    expected.buyPrice = 33;
    EXPECT_EQ(everyField(h.state.stock(1)), everyField(expected));
}

TEST_F(StockEntry, AQuestionAskedAgainPushesTheNextOnesDown) {
    portfolio(1);
    // The refusal takes row 5 and the repeated question row 6, where it starts in column 1. The
    // next question is back in column 40, two rows lower than usual.
    h.run("sa,b<ret>XYZ<ret>", Next::ChangeMenu);
    EXPECT_EQ(row(5).substr(0, 16), "?Redo from start");
    EXPECT_EQ(row(6).substr(0, 11), "Ticker: XYZ");
    EXPECT_EQ(row(7).substr(39, 8), "Ex/Name:");
    EXPECT_EQ(h.screen().row(), 7);
    EXPECT_EQ(h.screen().col(), 48);
    EXPECT_EQ(h.state.stock(1).ticker, "XYZ");
}

TEST_F(StockEntry, OnlyYInEitherCaseOpensTheWeeklyCloses) {
    const std::string prompt = "Weekly close, recent last: ";
    struct Case {
        const char* typed;
        const char* answerKey;
        bool closes;
    };
    // Blanks around the answer are dropped, but yes is not taken for y. The answer is kept in
    // answerKey without those blanks and with its case.
    const Case cases[] = {
        {"y", "y", true}, {"Y", "Y", true}, {"  Y  ", "Y", true}, {"n", "n", false}, {"yes", "yes", false}, {"", "", false},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless run(d);
        fillPortfolio(run.state, 2);
        run.run("ns" + returns(14) + c.typed + "<ret>", Next::ChangeMenu);
        EXPECT_EQ(run.state.answerKey, c.answerKey) << c.typed;
        const std::string expected = c.closes ? prompt : menuLine(2);
        EXPECT_EQ(run.screen().rowText(2).substr(0, expected.size()), expected) << c.typed;
        // At the weekly closes the highlighted stock is gone from row 2; otherwise the menu is
        // back at stock 1.
        EXPECT_EQ(run.screen().rowText(2).substr(66, 10), c.closes ? std::string(10, ' ') : "  1 AAA   ") << c.typed;
    }
}

TEST_F(StockEntry, AddFromTheChangeMenuWritesOverTheEntryScreen) {
    portfolio(5);
    h.run("s" + returns(15) + "a", Next::ChangeMenu);
    EXPECT_EQ(h.state.stockCount(), 6);
    EXPECT_EQ(h.state.currentStock, 6);
    EXPECT_EQ(h.screen().row(), 4);
    EXPECT_EQ(h.screen().col(), 48) << "at the first question";
    // The new stock has no name to print, so what stock 1 left on this row shows through.
    EXPECT_EQ(rowStart(5, "Ex & Name:   NYSE AAA"), "Ex & Name:   NYSE AAA") << "the screen is not cleared";
}

TEST_F(StockEntry, AddAfterASmallerLoadKeepsTheOldRowAndShowsTheNewCount) {
    portfolio(5, 20);  // a 5-stock portfolio loaded over a 20-stock one
    const StockRecord oldSix = h.state.stock(6);
    // Return keeps the value a stock already has, and row 6 still holds OLD6 from the larger load.
    // The new stock therefore starts with those values, not with blank ones.
    h.run("a" + returns(15), Next::ChangeMenu);
    EXPECT_EQ(h.state.stockCount(), 6);
    EXPECT_EQ(everyField(h.state.stock(6)), everyField(oldSix));
    EXPECT_EQ(rowStart(2, menuLine(6)), menuLine(6));
    EXPECT_EQ(shownStock(), "  1 AAA   ");
}

TEST_F(StockEntry, AddFromTheInnerMenuClearsTheScreenFirst) {
    portfolio(5);
    h.con.at(10, 1).text("left over");
    h.run("", Next::AddStock);
    EXPECT_EQ(h.state.stockCount(), 6);
    EXPECT_EQ(h.state.currentStock, 6);
    EXPECT_EQ(row(10), std::string(80, ' '));
    EXPECT_EQ(row(4).substr(39, 8), "Ticker: ");

    MemoryDisk d;
    // A second program, since the first one stopped in the middle of its entry.
    Headless added(d);
    fillPortfolio(added.state, 5);
    // The ticker answers the first question; the 14 Returns are for the other thirteen and the
    // weekly one.
    added.run("NEW<ret>" + returns(14), Next::AddStock);
    EXPECT_EQ(added.state.stockCount(), 6);
    EXPECT_EQ(added.state.stock(6).ticker, "NEW");
    EXPECT_EQ(added.screen().rowText(2).substr(0, menuLine(6).size()), menuLine(6)) << "the entry ends on the change menu";
}

TEST_F(StockEntry, AddWithNoStocksMakesStockOne) {
    h.run("<ret>" + returns(14), Next::AddStock);
    EXPECT_EQ(h.state.stockCount(), 1);
    EXPECT_EQ(shownStock(), "  1       ");
}

TEST_F(StockEntry, AddToNinetyNineMakesTheHundredth) {
    portfolio(99);
    h.run("LAST<ret>" + returns(14), Next::AddStock);
    EXPECT_EQ(h.state.stockCount(), 100);
    EXPECT_EQ(h.state.stock(100).ticker, "LAST");
    EXPECT_EQ(rowStart(2, menuLine(100)), menuLine(100));
}

TEST_F(StockEntry, AddWithAFullTableAddsNothing) {
    portfolio(100);
    h.run("a", Next::ChangeMenu);
    EXPECT_EQ(h.state.stockCount(), 100);
    EXPECT_GT(h.terminal.pausedMs, 0);
    EXPECT_EQ(rowStart(2, menuLine(100)), menuLine(100)) << "back on the change menu";

    // On the change menu the menu line has replaced the message after the pause. This direct call
    // returns with the message still on row 2, so its words can be checked.
    EXPECT_EQ(addStockFromInnerMenu(h.state, h.io), Next::CommandLine);
    EXPECT_EQ(h.state.stockCount(), 100);
    EXPECT_EQ(row(2).substr(0, 30), "Portfolio is full: 100 stocks.");
}

}  // namespace
}  // namespace sevranto

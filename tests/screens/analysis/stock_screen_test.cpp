/*
 * Checks the full-page view of one stock: the text of each row, the signal colours, and the keys
 * that change stock, open the ticker list or edit the market figures. Most tests fill `h.state`
 * from the `acme` sample, run the program from this screen with a key string, and compare cells
 * and state afterwards. Tables of cases share one fixture, so the loops replace the whole state
 * first, then restore the market figures with `SetUp`, then add stocks. That order matters,
 * because a fresh `ProgramState` discards whatever was set before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "platform/disk.h"
#include "screens/analysis/analysis.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

// One byte for one screen column, so 68 repeats cover exactly columns 1 to 68.
const std::string doubleLine(1, '\xCD');

using fixtures::acme;

// An 80-column row with the texts at their columns.
std::string row(std::initializer_list<std::pair<int, std::string>> items) {
    std::string r(80, ' ');
    // Columns count from 1 and string positions from 0. Each text replaces as many characters as
    // it has, so the row stays 80 long as long as the text ends by column 80. Later items
    // overwrite earlier ones, which is how the "BUY BELOW" text gets into the double line of row
    // 3.
    for (const auto& [col, text] : items) r.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return r;
}

std::string repeated(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

struct StockScreenTest : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // Runs before each test, and the case loops call it again after they reset the state. 15 / 10
    // gives the stored ratio of 1.5.
    void SetUp() {
        h.state.header.marketRoe = 15;
        h.state.header.marketPe = 10;
        h.state.header.marketRoePe = 1.5f;
    }
    void stocks(int count) {
        h.state.header.stockCount = static_cast<float>(count);
        for (int i = 1; i <= count; ++i) {
            h.state.stock(i) = acme();
            // Distinct tickers tell the stocks apart, as the rest of each record is the same.
            h.state.stock(i).ticker = "T" + std::to_string(i);
        }
    }
    std::string text(int r, int col, std::size_t len) const { return h.screen().rowText(r).substr(col - 1, len); }
    Colour colour(int r, int col) const { return h.screen().cell(r, col).colour; }
    // The stock number shown in the command line of row 2.
    std::string shownNumber() const {
        std::string r = h.screen().rowText(2);
        // Takes the text from column 42 up to "OF", blanks included, so stock 1 gives " 1 ". If
        // "OF" is absent, the rest of the row is returned and the comparison fails without an
        // exception.
        return r.substr(41, r.find("OF") - 41);
    }
};

TEST_F(StockScreenTest, DrawsEveryItemAtItsRowColumnAndTemplate) {
    h.state.header.stockCount = 3;
    h.state.stock(1) = acme();
    h.run("", Next::StockScreen);

    const Screen& sc = h.screen();
    // The figures hang together: 100 shares bought at 20 and now at 25 gain 500, and commissions
    // of 44 and 48 leave 408. EPS 2 on a book value of 10 is an ROE of 20, the PE is 25 / 2 =
    // 12.5, and 20 / 12.5 gives 1.60.
    const std::vector<std::string> expected = {
        row({}),
        row({{1, "Number Last Next Tik ChgMktROE/PE Quit    1 OF 3 Stocks."}}),
        row({{1, repeated(doubleLine, 68)}, {25, "BUY BELOW:    24.24"}}),
        row({{1, "Chg today:    1.00"}, {25, "Current:      25.00"}, {50, "Chg:         500.00"}}),
        row({{1, "Vol today:   50000"}, {25, "Worth:      2500.00"}, {50, "Pct chg:      25.00%"}}),
        row({{1, "Wk chg:       1.00"}, {50, "Buy Com:      44.00"}}),
        row({{1, "Pct wk chg:   4.17%"}, {50, "Sell Com:     48.00"}}),
        row({{50, "NET CHG:     408.00"}}),
        row({}),
        row({{1, "PSR:          2.00"}, {25, "Sales/share:  12.50"}, {50, "ROE:          20.00"}}),
        row({{1, "PE:          12.50"}, {25, "Book Val/sh:  10.00"}, {50, "ROE/PE:        1.60"}}),
        row({{1, "P/BV:         2.50"}, {25, "Timeliness:    2 "}, {50, "MKT ROE/PE:    1.50"}}),
        row({{1, "EPS           2.00"}, {25, "Safety:        3 "}, {50, "Buy Value:     3.20"}}),
        row({{1, "Div/share:    0.50"}, {25, "Year High:    30.00"}, {50, "5Yr Avg PE:   10.00"}}),
        row({{1, "Earn Yield:   8.00%"}, {25, "Year Low:     15.00"}, {50, "Chg Rel PE:   26.50%"}}),
        row({{1, "Div Yield:    2.00%"}, {25, "10 Wk Avg:    20.50"}, {50, "5Yr PE/DJ PE:  0.99"}}),
        row({{50, "Cur PE/DJ PE:  1.25"}}),
        row({{1, "Last four prices:  21.00  22.00  23.00  24.00"}}),
        row({{1, "Last four volume:  10000  20000  30000  40000"}}),
        row({{1, "Ten wks 16.00 17.00 18.00 19.00 20.00 21.00 22.00 23.00 24.00 25.00 "}}),
        row({{1, "Mkt ROE:      15.00"}, {25, "Mkt P/E:      10.00"}}),
        row({{1, "NYSE Acme Corp"}, {25, "ACME="}, {32, " 100 @ 20.00"}, {50, "Cost:       2000.00"}}),
        row({}),
        row({}),
        row({}),
    };
    // Whole rows are compared, so a stray character between two items fails as well.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(sc.rowText(r), expected[static_cast<std::size_t>(r - 1)]) << "row " << r;

    // The colours of the fixed highlights.
    const Colour normal{7, 0};
    EXPECT_EQ(colour(3, 24), normal);
    EXPECT_EQ(colour(3, 25), (Colour{0, 3}));
    EXPECT_EQ(colour(3, 43), (Colour{0, 3}));
    EXPECT_EQ(colour(3, 44), normal);
    EXPECT_EQ(colour(5, 1), (Colour{0, 4}));  // today's volume above the last
    // The gain after both commissions is positive.
    EXPECT_EQ(colour(8, 50), (Colour{0, 4}));
    EXPECT_EQ(colour(20, 1), (Colour{7, 2}));
    EXPECT_EQ(colour(20, 68), (Colour{7, 2}));  // the closing blank too
    EXPECT_EQ(colour(22, 1), (Colour{0, 7}));
    EXPECT_EQ(colour(22, 15), normal);
    EXPECT_EQ(colour(22, 25), (Colour{0, 4}));  // above its ten-week average
    EXPECT_EQ(colour(22, 29), (Colour{0, 4}));
    EXPECT_EQ(colour(22, 32), (Colour{0, 7}));
    EXPECT_EQ(colour(22, 68), (Colour{0, 7}));
    // 1.60 lies between 0.75 and 1.5 times the market's 1.50, that is between 1.125 and 2.25, so
    // it raises no signal.
    EXPECT_EQ(colour(11, 50), normal);
    EXPECT_EQ(colour(13, 50), (Colour{0, 5}));
    // The current PE relative to the Dow is 12.5 / 10 = 1.25, above the five-year 0.988. 1.25 /
    // 0.988 - 1 is the 26.50% shown, and a rise gets the cyan signal.
    EXPECT_EQ(colour(15, 50), (Colour{3, 0}));
    EXPECT_EQ(colour(15, 69), normal);  // the "%"
    EXPECT_EQ(h.state.buyValue, 3.2f);
    EXPECT_EQ(h.state.stock(1).tenWeekAvg, 20.5f);
    EXPECT_EQ(h.state.currentStock, 1.0f);
}

// A share count written plain in the exponent form keeps two exponent digits.
TEST_F(StockScreenTest, PlainNumbersKeepATwoDigitExponent) {
    for (auto [shares, shown] : {std::pair{1.5E+09f, " 1.5E+09 @"}, {1.5E-09f, " 1.5E-09 @"}}) {
        stocks(1);
        h.state.stock(1).numShares = shares;
        // No key is needed: the screen is drawn before it asks for one.
        h.run("", Next::StockScreen);
        EXPECT_EQ(text(22, 32, 10), shown);
    }
}

// One altered figure and the item it should affect. `row` and `col` count from 1. The comparison
// covers as many characters as `text` has, but the colour of the first cell only.
struct ItemCase {
    const char* name;
    std::function<void(StockRecord&, PortfolioHeader&)> change;
    int row;
    int col;
    std::string text;
    Colour colour;
};

TEST_F(StockScreenTest, SignalColoursAndSubstituteTexts) {
    const Colour normal{7, 0}, cyan{3, 0}, magenta{0, 5}, inverse{0, 7};
    // Sets a market ratio of 100 so that the bounds fall on 75 and 150. EPS 6 on book 4 is an ROE
    // of 150, price 12 a PE of 2, together 75. The stored ratio has to be used here: one
    // recomputed from ROE 15 and PE 10 would be 1.5 and turn the cyan case magenta.
    auto roePeOf = [](float eps, float book, float cur) {
        return [=](StockRecord& s, PortfolioHeader& h) {
            s.earnPerShare = eps;
            s.bookValPerShare = book;
            s.curPrice = cur;
            h.marketRoePe = 100;
        };
    };
    // Most entries sit on a bound or just past it, to fix which side the bound belongs to. With
    // EPS 0.01 the PE is 2500, or 250 times the market's 10; that is above 99 and becomes 0, so
    // the change against the five-year figure is -100%. This is too wide for its template, hence
    // the leading "%".
    const std::vector<ItemCase> cases = {
        {"ROE/PE exactly 0.75 x market", roePeOf(6, 4, 12), 11, 50, "ROE/PE:       75.00", cyan},
        {"ROE/PE exactly 1.5 x market", roePeOf(12, 6, 16), 11, 50, "ROE/PE:      150.00", magenta},
        {"buy value exactly 2",
         [](StockRecord& s, PortfolioHeader&) {
             // The whole EPS is paid out, so nothing is retained and the dividend yield alone
             // counts: 0.5 / 25 = 2%. The sample's 3.20 fits the same sum: ROE/PE 1.6 times the
             // retained 0.75, plus a yield of 2.
             s.earnPerShare = 0.5f;
             s.divPerShare = 0.5f;
             s.bookValPerShare = 5;
         },
         13, 50, "Buy Value:     2.00", magenta},
        {"buy value below 2", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0; s.earnPerShare = 0.5f; }, 13,
         50, "Buy Value:     0.10", cyan},
        {"relative PE change exactly 0",
         [](StockRecord& s, PortfolioHeader& h) {
             // With EPS 1 the PE equals the price. Dividing by a market PE of 16, a power of two,
             // undoes the multiplication without rounding, so the change is exactly 0 and not
             // merely close to it.
             s.earnPerShare = 1;
             h.marketPe = 16;
             s.curPrice = s.fiveYrAvgPE * 0.09881423f * 16;
         },
         15, 50, "Chg Rel PE:    0.00", cyan},
        {"current PE/DJ PE above 99 is bounded to 0",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.01f; }, 15, 50, "Chg Rel PE:  %-100.00", magenta},
        {"the bounded current PE/DJ PE", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.01f; }, 17, 50,
         "Cur PE/DJ PE:  0.00", normal},
        {"a tiny EPS: current PE/DJ PE bounded to 0",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.0001f; }, 15, 50, "Chg Rel PE:  %-100.00", magenta},
        {"a tiny EPS: the bounded current PE/DJ PE",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0.0001f; }, 17, 50, "Cur PE/DJ PE:  0.00", normal},
        {"a negative current PE/DJ PE is bounded to 0",
         [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = -2; }, 15, 50, "Chg Rel PE:  %-100.00", magenta},
        {"five-year PE 0", [](StockRecord& s, PortfolioHeader&) { s.fiveYrAvgPE = 0; }, 15, 50,
         "Chg Rel PE:     NIL ", normal},
        {"five-year PE 0 relative to the Dow", [](StockRecord& s, PortfolioHeader&) { s.fiveYrAvgPE = 0; }, 16, 50,
         "5Yr PE/DJ PE:  0.00", normal},
        {"PE exactly 1", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 25; }, 11, 1, "PE:           1.00",
         normal},
        {"PE exactly 99",
         [](StockRecord& s, PortfolioHeader&) {
             // 24.75 / 0.25 is exactly 99, the highest PE still shown as a number; the lowest is
             // 1.
             s.earnPerShare = 0.25f;
             s.curPrice = 24.75f;
         },
         11, 1, "PE:          99.00", normal},
        {"PE 0.8", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 31.25f; }, 11, 1, "PE:            NMF",
         normal},
        {"PE 99.5",
         [](StockRecord& s, PortfolioHeader&) {
             // 24.875 / 0.25 = 99.5, just over the upper limit.
             s.earnPerShare = 0.25f;
             s.curPrice = 24.875f;
         },
         11, 1, "PE:            NMF", normal},
        {"negative PE", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = -2; }, 11, 1, "PE:            NMF",
         normal},
        {"dividend 0.009", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.009f; }, 14, 1,
         "Div/share:     NIL", normal},
        {"dividend yield with dividend 0.009", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.009f; }, 16,
         1, "Div Yield:     NIL ", normal},
        {"dividend 0.01", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.01f; }, 14, 1,
         "Div/share:    0.01", normal},
        {"dividend yield with dividend 0.01", [](StockRecord& s, PortfolioHeader&) { s.divPerShare = 0.01f; }, 16, 1,
         "Div Yield:    0.04%", normal},
        {"no book value: the ratio has no number", [](StockRecord& s, PortfolioHeader&) { s.bookValPerShare = 0; }, 12,
         1, "P/BV:          NMF", normal},
        {"no book value: no ROE/PE signal", [](StockRecord& s, PortfolioHeader&) { s.bookValPerShare = 0; }, 11, 50,
         "ROE/PE:         NMF", normal},
        {"no book value: no buy value signal", [](StockRecord& s, PortfolioHeader&) { s.bookValPerShare = 0; }, 13,
         50, "Buy Value:      NMF", normal},
        {"ten-week average equal to the price",
         [](StockRecord& s, PortfolioHeader&) {
             // Ten closes of 25 average to the current price. The ticker's signal needs a price
             // above the average, so equality keeps the plain inverse.
             for (int i = 1; i <= 10; ++i) s.weekCloses[i] = 25;
         },
         22, 25, "ACME ", inverse},
        {"today's volume equal to the last", [](StockRecord& s, PortfolioHeader&) { s.todayVolume = 400; }, 5, 1,
         "Vol today:   40000", normal},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh state, a changed market PE or ratio would carry over into the next case.
        h.state = ProgramState{};
        SetUp();
        h.state.header.stockCount = 1;
        h.state.stock(1) = acme();
        // Comes last, so that neither `SetUp` nor `acme` overwrites the altered figure.
        c.change(h.state.stock(1), h.state.header);
        h.run("", Next::StockScreen);
        EXPECT_EQ(text(c.row, c.col, c.text.size()), c.text);
        EXPECT_EQ(colour(c.row, c.col), c.colour);
    }
}

// Without a market PE (a portfolio whose market figures were never typed),
// or without a price or EPS to divide, the current PE relative to the Dow
// has no value: both lines show "NMF" and raise no signal.
TEST_F(StockScreenTest, CurrentPeToDowWithoutAValueShowsNmfInNormalColours) {
    const Colour normal{7, 0};
    const std::vector<std::pair<const char*, std::function<void(StockRecord&, PortfolioHeader&)>>> cases = {
        {"market PE 0", [](StockRecord&, PortfolioHeader& h) { h.marketPe = 0; }},
        {"market PE 0 and a negative EPS",
         [](StockRecord& s, PortfolioHeader& h) {
             h.marketPe = 0;
             s.earnPerShare = -2;
         }},
        {"EPS 0", [](StockRecord& s, PortfolioHeader&) { s.earnPerShare = 0; }},
        {"price 0 and market PE 0",
         [](StockRecord& s, PortfolioHeader& h) {
             // Both the price and the market PE are 0, so the quotient would be 0 / 0 rather than
             // a division of a positive number by zero.
             h.marketPe = 0;
             s.curPrice = 0;
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        h.state = ProgramState{};
        SetUp();
        h.state.header.stockCount = 1;
        h.state.stock(1) = acme();  // five-year PE 10
        change(h.state.stock(1), h.state.header);
        h.run("", Next::StockScreen);
        // 31 characters from column 50 reach column 80, so nothing may be left over behind the
        // shorter text.
        EXPECT_EQ(text(15, 50, 31), "Chg Rel PE:     NMF%           ");
        // This line does not depend on the market PE, so it keeps its value in all these cases.
        EXPECT_EQ(text(16, 50, 19), "5Yr PE/DJ PE:  0.99");
        EXPECT_EQ(text(17, 50, 31), "Cur PE/DJ PE:   NMF            ");
        for (int col = 50; col <= 69; ++col) {
            EXPECT_EQ(colour(15, col), normal) << "row 15 column " << col;
            EXPECT_EQ(colour(17, col), normal) << "row 17 column " << col;
        }
    }
}

// `shown` is a float because the program keeps the stock number as one.
struct KeyCase {
    const char* keys;
    int stockCount;
    float shown;
};

TEST_F(StockScreenTest, SteppingAndNumberEntry) {
    // A first digit from 1 to 9 starts a number of up to two digits, and another key, such as a
    // blank, Return or x, ends it after one. A number beyond the last stock is dropped and the
    // shown stock stays: "n40" of 30 remains on 2. A leading 0 starts no number and steps forward
    // like other keys, so "0" gives 2. Only a lower case l steps back.
    const std::vector<KeyCase> cases = {
        {"12", 30, 12},       {"3 ", 30, 3},     {"5<ret>", 30, 5},  {"0", 30, 2},        {"40", 30, 1},
        {"n40", 30, 2},       {"30", 30, 30},    {"12", 11, 1},      {"l", 30, 30},       {"ll", 30, 29},
        {"L", 30, 2},         {"n", 30, 2},      {"30n", 30, 1},     {"<f1>", 30, 2},     {"n", 1, 1},
        {"l", 1, 1},          {"L", 1, 1},       {"9x", 30, 9},      {"1.", 30, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        h.state = ProgramState{};
        SetUp();
        stocks(c.stockCount);
        h.run(c.keys, Next::StockScreen);
        EXPECT_EQ(h.state.currentStock, c.shown);
        // The command line shows the number with a blank on either side.
        EXPECT_EQ(shownNumber(), " " + std::to_string(static_cast<int>(c.shown)) + " ");
        const std::string& ticker = h.state.stock(static_cast<int>(c.shown)).ticker;
        // Compares only the ticker's own length, so T1 would also match T12; the number checks
        // above tell such stocks apart.
        EXPECT_EQ(text(22, 25, ticker.size()), ticker);
    }
}

TEST_F(StockScreenTest, QLeavesForTheInnerMenu) {
    stocks(3);
    // The n shows that q works from a stock other than the first.
    h.run("nq", Next::StockScreen);
    EXPECT_EQ(text(2, 1, 4), "Add ");  // the inner menu's command line
    EXPECT_EQ(h.state.menuKey, "q");
}

TEST_F(StockScreenTest, TickerList) {
    stocks(30);
    h.run("t", Next::StockScreen);
    // The list takes over row 2 with its own commands and offers the current stock in a field of
    // ten columns, 53 to 62.
    EXPECT_EQ(h.screen().rowText(2), row({{1, "Last Next Display Quit         "}, {53, "  1 T1    "}}));
    EXPECT_EQ(colour(2, 53), (Colour{0, 5}));
    EXPECT_EQ(colour(2, 62), (Colour{0, 5}));
    EXPECT_EQ(colour(2, 63), (Colour{7, 0}));

    h.state = ProgramState{};
    // The market figures stay at zero here, as only row 2 is read afterwards.
    stocks(30);
    h.run("tl", Next::StockScreen);  // from 1 round to the last
    EXPECT_EQ(text(2, 53, 10), " 30 T30   ");
}

TEST_F(StockScreenTest, TickerListDisplayAndQuit) {
    // Display opens the stock offered last. "tlnd" goes from 1 back to 30 and forward to 1 again;
    // in "t<ret>lld" Return steps to 2, then l goes to 1 and round to 30.
    const std::vector<std::pair<const char*, float>> displayCases = {
        {"tnnd", 3}, {"tnnD", 3}, {"tld", 30}, {"tlnd", 1}, {"t<ret>lld", 30}, {"tnnnlD", 3},
    };
    for (const auto& [keys, shown] : displayCases) {
        SCOPED_TRACE(keys);
        h.state = ProgramState{};
        SetUp();
        stocks(30);
        h.run(keys, Next::StockScreen);
        EXPECT_EQ(h.state.currentStock, shown);
        EXPECT_EQ(shownNumber(), " " + std::to_string(static_cast<int>(shown)) + " ");
    }

    // Stock 4 is on screen when the list opens. The list moves on to 6, but quitting must drop
    // that position and keep 4.
    for (const char* keys : {"nnntnnq", "nnntnnQ"}) {
        SCOPED_TRACE(keys);
        h.state = ProgramState{};
        SetUp();
        stocks(30);
        h.run(keys, Next::StockScreen);
        EXPECT_EQ(h.state.currentStock, 4.0f);
        // After quitting, the command line comes back without the "OF" part, so `shownNumber`
        // cannot be used and the ticker on row 22 is read instead.
        EXPECT_EQ(h.screen().rowText(2), row({{1, "Number Last Next Tik ChgMktROE/PE Quit"}}));
        EXPECT_EQ(text(22, 25, 3), "T4=");  // still stock 4 below
    }
    // After the list's Q the screen takes its keys again: "n" steps on from stock 4.
    h.state = ProgramState{};
    SetUp();
    stocks(30);
    h.run("nnntqn", Next::StockScreen);
    EXPECT_EQ(h.state.currentStock, 5.0f);
    EXPECT_EQ(shownNumber(), " 5 ");
}

TEST_F(StockScreenTest, ChangingTheMarketFigures) {
    // The keys answer two prompts, first ROE and then PE. An empty Return keeps the old figure,
    // and so do the entries 1 for ROE and 0.5 for PE: "c1<ret>0.5<ret>" still gives 15 / 10 = 1.5.
    // With 8 typed for the PE the ratio is 15 / 8 = 1.875.
    struct MarketCase {
        const char* keys;
        float roe, pe, roePe;
    };
    // Starting from ROE 15 and PE 10.
    const std::vector<MarketCase> cases = {
        {"nnc12<ret><ret>", 12, 10, 1.2f},
        {"c<ret>8<ret>", 15, 8, 1.875f},
        {"c1<ret>0.5<ret>", 15, 10, 1.5f},
        {"c20<ret>16<ret>", 20, 16, 1.25f},
    };
    for (const MarketCase& c : cases) {
        SCOPED_TRACE(c.keys);
        h.state = ProgramState{};
        SetUp();
        h.state.header.marketRoePe = 0;  // recomputed even when nothing changes
        stocks(3);
        h.run(c.keys, Next::StockScreen);
        EXPECT_EQ(h.state.header.marketRoe, c.roe);
        EXPECT_EQ(h.state.header.marketPe, c.pe);
        EXPECT_EQ(h.state.header.marketRoePe, c.roePe);
        // Changing the figures starts again at stock 1, even when "nn" had moved to stock 3
        // before.
        EXPECT_EQ(h.state.currentStock, 1.0f);
        EXPECT_EQ(shownNumber(), " 1 ");
    }

    // The prompts, on the prompt line.
    h.state = ProgramState{};
    SetUp();
    stocks(3);
    // The keys end after the first answer, which leaves the second prompt on the screen to be
    // read.
    h.run("c12<ret>", Next::StockScreen);
    EXPECT_EQ(text(2, 1, 9), "Mkt PE:  ");
    EXPECT_EQ(text(3, 1, 3), std::string(3, '\xCD'));
}

TEST_F(StockScreenTest, MarketPeNeverEnteredStoresARoePeOfZero) {
    stocks(1);
    h.state.header.marketRoe = 0;
    h.state.header.marketPe = 0;
    // ROE becomes 12 while the empty Return leaves the PE at 0. The ratio 12 / 0 has no value, so
    // 0 is stored and shown.
    h.run("c12<ret><ret>", Next::StockScreen);
    EXPECT_EQ(h.state.header.marketRoe, 12.0f);
    EXPECT_EQ(h.state.header.marketPe, 0.0f);
    EXPECT_EQ(h.state.header.marketRoePe, 0.0f);
    EXPECT_EQ(text(12, 50, 19), "MKT ROE/PE:    0.00");
}

TEST_F(StockScreenTest, NoStocksShowsAMessageAndGoesBackToTheInnerMenu) {
    EXPECT_EQ(showStockScreen(h.state, h.io), Next::OverviewClear);  // waits for no key
    const std::string message = "No stocks to show.";
    EXPECT_EQ(h.screen().rowText(2), message + std::string(80 - message.size(), ' '));
    // With no key to wait for, a timed pause keeps the message readable.
    EXPECT_GT(h.terminal.pausedMs, 0);
}

}  // namespace
}  // namespace sevranto

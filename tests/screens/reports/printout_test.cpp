/*
 * Checks the printed portfolio list byte for byte, then the ways a print can be started and can
 * fail. The fixture fills an in-memory program state, printPortfolio writes through the headless
 * printer, and the tests compare the captured text with a heading and rows built by hand. Printing
 * also writes derived values back into the stock records, which one test reads afterwards. Later
 * tests send keys to the stock screen and the command line, to see that printing leaves the screen
 * usable. The last test swaps the memory printer for one that writes to a file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures.h"
#include "model/failure.h"
#include "model/indicators.h"
#include "platform/disk.h"
#include "screens/analysis/analysis.h"
#include "screens/program/headless.h"
#include "screens/reports/reports.h"

namespace sevranto {
namespace {

// Each mark is one byte and so takes one print column, which matters because rows are compared by
// position and by their length against 80 columns.
const std::string up = "\xAF";
const std::string down = "\xA4";
const std::string crlf = "\r\n";

using fixtures::makeStock;

// Holds one program state per test. The disk must stay declared above h, because members are
// initialised in declaration order and h is built from it.
struct PrintoutTest : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // Loops that replace h.state call this again by hand, since the fresh state has lost the name,
    // date and market figure that the expected text rests on.
    void SetUp() override {
        h.state.portfolioName = "FIXTURE";
        h.state.header.portfolioDate = "03-01-1985 10:00:00";
        h.state.header.marketRoePe = 100;
    }
    // Appends at the next 1-based place: the count is raised first, so the new count is also the
    // index of the new stock. The stock numbers used in assertions therefore follow the order of
    // the add calls.
    void add(const StockRecord& s) {
        h.state.header.stockCount += 1;
        h.state.stock(h.state.stockCount()) = s;
    }
    // The printout date is not set in SetUp; it comes from the clock of the headless program, so a
    // change to that clock's start changes this text.
    static std::string heading() {
        return "Portfolio, date: FIXTURE 03-01-1985 10:00:00    Printout date: 03-07-1985" + crlf + crlf +
               "Tick  T  Buy   Cur   Chg    V00 10Wk SIG1 SIG2 PSR  PE B/BV %Ch 2Cm BrkEv Net  " + crlf +
               "-----|-|-----|-----|-----|-----|----|----|----|----|--|----|---|---|-----|-----" + crlf;
    }
    // The line of the first stock, after the heading.
    std::string firstStockLine() {
        // Cuts the heading off by length, not by content, so the printer output must be empty
        // before the call. A row that wraps comes back only up to its first line end.
        printPortfolio(h.state, h.io);
        std::string all = h.printed();
        std::string body = all.substr(heading().size());
        return body.substr(0, body.find(crlf));
    }
};

// The output is read from the printer itself, so this also shows that printPortfolio flushes
// without a stock to print.
TEST_F(PrintoutTest, NoStocksPrintsTheHeadingOnly) {
    printPortfolio(h.state, h.io);
    EXPECT_EQ(h.printer.output, heading());  // flushed
}

TEST_F(PrintoutTest, MarksAndSignalsAtTheirBoundariesByteForByte) {
    // Price exactly 1.04 times the last price: up mark. Line of 80: an empty line follows.
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    // Exactly 0.96 times: down mark; today's volume exactly 1.75 times the average; P/E 120.
    StockRecord s2 = makeStock("ABCDE", 24, 25, 0.2f, 10, 12, 24);
    // Five volumes enter the average, today's included: (75 + 75 + 75 + 100 + 175) / 5 = 100, and
    // 175 is 1.75 times that. Changing today's volume alone would move the average too.
    s2.lastVolumes[1] = s2.lastVolumes[2] = s2.lastVolumes[3] = 75;
    s2.todayVolume = 175;
    add(s2);
    // Six characters: the tab starts a new line; volume exactly half the average.
    StockRecord s3 = makeStock("ABCDEF", 21, 21, 1, 7, 10.5f, 22);
    // Again the average stays at 100: (100 + 100 + 125 + 125 + 50) / 5, so 50 is exactly half.
    s3.lastVolumes[3] = s3.lastVolumes[4] = 125;
    s3.todayVolume = 50;
    add(s3);
    // Stocks 4 to 8: buy value exactly 2, ROE/PE at 0.75 and 1.75 times the
    // market and between, the price at 0.85 times the break-even price.
    for (const StockRecord& s : fixtures::signalBoundaries()) add(s);
    // The odd price is the float that equals 1.15 times this stock's break-even price of about
    // 15.83; a rounded 18.20 would miss the exact boundary.
    StockRecord s9 = makeStock("BE115", 18.199434280395508f, 18, 1, 10, 10, 18);
    s9.buyPrice = 15;
    add(s9);
    // Values too wide for their fields push the line past column 80; negative P/E.
    StockRecord s10 = makeStock("BIG", 150, 150, -2, 50, 75, 150);
    s10.buyPrice = 100;
    s10.numShares = 10000;
    add(s10);

    // The boundaries are really met in float.
    ASSERT_EQ(25.0f * 1.04f, 26.0f);
    ASSERT_EQ(25.0f * 0.96f, 24.0f);
    // Equality matters here because the expected rows treat each limit as met when the value
    // equals it. If a fixture drifted by one float step, the rows could still match while no
    // longer testing the boundary, so the test stops here instead.
    ASSERT_EQ(indicators::buyValue(h.state.stock(4)), 2.0f);
    ASSERT_EQ(indicators::roePe(h.state.stock(5)), 75.0f);
    ASSERT_EQ(indicators::roePe(h.state.stock(6)), 175.0f);
    ASSERT_EQ(indicators::breakEvenPrice(h.state.stock(8)) * 0.85f, h.state.stock(8).curPrice);
    ASSERT_EQ(indicators::breakEvenPrice(h.state.stock(9)) * 1.15f, h.state.stock(9).curPrice);

    printPortfolio(h.state, h.io);

    // Each literal below is one column of the row. The mark after the net value is left out when
    // there is none, not replaced by a space, so a marked row has 80 characters and an unmarked
    // one 79. At 80 the printer ends the line itself, and the row's own line end then gives the
    // empty line.
    std::string expected = heading();
    expected += "AB   " "a" "3" " 20.00" " 26.00" + up + " 1.00" "   100" " " "20.0" " SELL" " SELL" " 2.00" " 13"
                "  2.6" "  30" "  93" " 20.93" "  507" + up + " " + crlf + crlf;
    // The P/E of 24 / 0.2 = 120 is shown as 99. The net mark is missing because 24.00 lies below
    // 1.15 times 20.91, about 24.05.
    expected += "ABCDE" "b" "3" " 20.00" " 24.00" + down + "-1.00" "   175" + up + "24.0" " SELL" " SELL" " 2.00"
                " 99" "  2.4" "  20" "  91" " 20.91" "  309" " " + crlf;
    expected += "ABCDEF" + crlf + "     " "b" "3" " 20.00" " 21.00" " " " 0.00" "    50" + down + "22.0" " SELL"
                " SELL" " 2.00" " 21" "  3.0" "   4" "  89" " 20.89" "   11" " " + crlf;
    expected += "BV2  " "b" "3" " 20.00" " 25.00" " " " 0.00" "   100" " " "25.0" " BUY " " SELL" " 2.00" " 50"
                "  5.0" "  25" "  92" " 20.92" "  408" + up + " " + crlf + crlf;
    // ROE/PE of 75 equals 0.75 times the market's 100 and already gives SELL in the second signal;
    // the next row shows that 175 already gives BUY.
    expected += "RP75 " "b" "3" " 20.00" " 12.00" " " " 0.00" "   100" " " "12.0" " BUY " " SELL" " 2.00" "  2"
                "  3.0" " -40" "  82" " 20.82" " -882" + down + " " + crlf + crlf;
    expected += "RP175" "b" "3" " 20.00" " 16.00" " " " 0.00" "   100" " " "16.0" " BUY " " BUY " " 2.00" "  1"
                "  2.3" " -20" "  85" " 20.85" " -485" + down + " " + crlf + crlf;
    expected += "MID  " "b" "3" " 20.00" " 16.00" " " " 0.00" "   100" " " "16.0" " BUY " " WAIT" " 2.00" "  1"
                "  2.0" " -20" "  85" " 20.85" " -485" + down + " " + crlf + crlf;
    expected += "BE85 " "b" "3" " 15.00" " 13.42" " " " 0.00" "   100" " " "14.0" " SELL" " SELL" " 1.34" " 13"
                "  1.3" " -11" "  79" " 15.79" " -237" + down + " " + crlf + crlf;
    // The net mark appears at equality, just as the down mark does in the row before.
    expected += "BE115" "a" "3" " 15.00" " 18.20" " " " 0.20" "   100" " " "18.0" " SELL" " SELL" " 1.82" " 18"
                "  1.8" "  21" "  83" " 15.83" "  237" + up + " " + crlf + crlf;
    // " %102.01" no longer fits on the line and starts the next one.
    expected += "BIG  " "b" "3" " %100.00" " %150.00" " " " 0.00" "   100" " " "%150.0" " SELL" " SELL" " 2.00"
                " %-75" "  3.0" "  50" " %20056" + crlf + " %102.01" "%479944" + up + " " + crlf;
    // A number too wide for its field is printed in full behind a percent sign, so the BIG row has
    // 78 characters before its break-even price, which needs 8 more.
    EXPECT_EQ(h.printer.output, expected);
}

// Printing has side effects: the derived values stay in each record, and the state keeps one buy
// value that every row overwrites.
TEST_F(PrintoutTest, StoresTheDerivedFieldsAndTheLastBuyValue) {
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    StockRecord last = makeStock("CD", 25, 25, 1, 2, 12.5f, 30);
    // The average becomes (600 + 100 + 100 + 100 + 100) / 5 = 200.
    last.lastVolumes[1] = 600;
    add(last);
    printPortfolio(h.state, h.io);
    const StockRecord& s = h.state.stock(2);
    EXPECT_EQ(s.tenWeekAvg, 30.0f);
    EXPECT_EQ(s.avgVolume, 200.0f);
    EXPECT_EQ(s.buyCommission, 44.0f);
    EXPECT_EQ(s.sellCommission, 48.0f);
    EXPECT_EQ(s.roundTripCommission, 92.0f);
    // Break-even is the buy price plus both commissions spread over the shares: 20 + 92 / 100 =
    // 20.92. It is written as the same float arithmetic because the comparison is exact.
    EXPECT_EQ(s.breakEvenPrice, 20.0f + 92.0f / 100.0f);
    EXPECT_EQ(h.state.buyValue, 2.0f);  // the last stock's
}

// Signals and marks that rest on a value with no number, and a market ROE/PE of 0.
struct SignalCase {
    const char* name;
    // Applied to a fresh copy of the base stock, so one case cannot leak into the next.
    std::function<void(StockRecord&)> change;
    float marketRoePe;
    std::string sig1;
    std::string sig2;
};

TEST_F(PrintoutTest, SignalsOnValuesWithoutNumberAndWithMarketRoePeZero) {
    // With a market figure of 0 both limits are 0, so a ROE/PE of 0 meets the SELL and the BUY
    // limit at once, and SELL wins. With a market figure of 2 the limits are 1.5 and 3.5, and the
    // base value of 2 falls between them.
    const std::vector<SignalCase> cases = {
        {"ROE/PE 0 against market 0", [](StockRecord& s) { s.earnPerShare = 0; }, 0, " SELL", " SELL"},
        {"ROE/PE above 0 against market 0", [](StockRecord&) {}, 0, " BUY ", " BUY "},
        {"ROE/PE between 0.75 and 1.75 times the market", [](StockRecord&) {}, 2, " BUY ", " WAIT"},
        {"ROE/PE below 0.75 times the market", [](StockRecord&) {}, 100, " BUY ", " SELL"},
        {"no book value", [](StockRecord& s) { s.bookValPerShare = 0; }, 100, " NMF ", " NMF "},
        {"no price",
         [](StockRecord& s) {
             s.curPrice = 0;
             // The last price goes to 0 as well to keep the change at 0.00. A change of -25.00 has
             // six characters in a five-character column and would shift the signals away from the
             // offsets read below.
             s.lastPrices[4] = 0;
         },
         100, " NMF ", " NMF "},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.state = ProgramState{};
        h.printer.output.clear();
        SetUp();
        // Buy value and ROE/PE both exactly 2.
        StockRecord s = makeStock("AB", 25, 25, 2, 8, 12.5f, 25);
        c.change(s);
        add(s);
        // Must come after SetUp, which puts the market figure back to 100.
        h.state.header.marketRoePe = c.marketRoePe;
        std::string line = firstStockLine();
        // The columns before the first signal take 36 characters, and each signal takes five, its
        // leading space included.
        EXPECT_EQ(line.substr(36, 5), c.sig1);
        EXPECT_EQ(line.substr(41, 5), c.sig2);
    }
}

// The PE column: " 99" above 99; otherwise the ratio through " ##". A stock
// without earnings has no ratio to cap, as on the portfolio table.
TEST_F(PrintoutTest, PriceEarningsColumn) {
    struct Case {
        float cur;
        float eps;
        std::string shown;
    };
    // The cap takes in 99 itself (24.75 / 0.25), negative ratios pass through unchanged, and zero
    // earnings give asterisks even when the price is 0 too.
    const Case cases[] = {
        {25, 0.2f, " 99"}, {24.75f, 0.25f, " 99"}, {25, 2.5f, " 10"}, {25, -5, " -5"}, {25, 0, " **"}, {0, 0, " **"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + " from " + std::to_string(c.cur) + " / " + std::to_string(c.eps));
        h.state = ProgramState{};
        h.printer.output.clear();
        SetUp();
        StockRecord s = makeStock("AB", c.cur, c.cur, c.eps, 10, 12.5f, 25);
        add(s);
        EXPECT_EQ(firstStockLine().substr(51, 3), c.shown);
    }
}

TEST_F(PrintoutTest, NoSharesHasNoBreakEvenAndNoBreakEvenMark) {
    StockRecord s = makeStock("AB", 25, 25, 1, 5, 12.5f, 25);
    s.numShares = 0;
    add(s);
    std::string line = firstStockLine();
    // 79 characters means that no net mark was printed, since a mark would make it 80.
    ASSERT_EQ(line.size(), 79u);
    // With no shares the net value is just the commissions taken off, -56, while the percent
    // change still comes from the prices: 25 against 20.
    EXPECT_EQ(line.substr(59), "  25  56   NMF  -56 ");
}

TEST_F(PrintoutTest, VolumeAndAverageBothZeroEarnTheUpMark) {
    StockRecord s = makeStock("AB", 25, 25, 1, 2, 12.5f, 25);
    for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 0;
    s.todayVolume = 0;
    add(s);
    std::string line = firstStockLine();
    // With an average of 0, a volume of 0 meets both the 1.75 times limit and the half limit; the
    // up mark is the one printed.
    EXPECT_EQ(line.substr(25, 7), "     0" + up);
}

// A printer that cannot print.
struct BrokenPrinter : PrinterSink {
    void send(std::string_view) override {}
    // The fault comes at the flush, after all text has been accepted, so the caller must handle a
    // failure that arrives late.
    void flush() override { throw Failure("Device Fault"); }
};

TEST_F(PrintoutTest, PrinterFaultFromTheStockScreenIsReportedAndTheScreenGoesOn) {
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    add(makeStock("CD", 25, 25, 1, 2, 12.5f, 25));
    BrokenPrinter broken;
    LinePrinter lp(broken);
    Io io{h.con, lp, h.programClock, disk};
    h.terminal.add(parseKeyNotation("an"));
    // The key after the fault is still read, and the screen then asks for another. Running out of
    // keys is how this run ends, not a failure of the printout.
    EXPECT_THROW(showStockScreen(h.state, io), OutOfKeys);
    ASSERT_EQ(h.con.reports().size(), 1u);
    EXPECT_EQ(h.con.reports()[0], "Device Fault");
    EXPECT_EQ(h.state.currentStock, 2.0f);  // "n" after the fault still stepped
    const std::string commandLine = "Number Last Next Tik ChgMktROE/PE Quit    2 OF 2 Stocks.";
    EXPECT_EQ(h.screen().rowText(2), commandLine + std::string(80 - commandLine.size(), ' '));
}

TEST_F(PrintoutTest, PrintingFromTheStockScreenLeavesTheScreenAsItWas) {
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    add(makeStock("CD", 25, 25, 1, 2, 12.5f, 25));
    // T then Q leaves the short command line; A must not redraw over it.
    h.run("tqa", Next::StockScreen);
    // A redrawn command line would also carry the "OF 2 Stocks." tail, so blanks after "Quit" show
    // that the row was left alone.
    EXPECT_EQ(h.screen().rowText(2), std::string("Number Last Next Tik ChgMktROE/PE Quit") + std::string(42, ' '));
    EXPECT_EQ(h.printer.output.substr(0, heading().size()), heading());
    EXPECT_EQ(h.state.currentStock, 1.0f);
}

// Starts at the command line instead of the stock screen; "Add " on row 2 shows that the command
// line is there again after the print.
TEST_F(PrintoutTest, LFromTheInnerMenuPrintsAndReturnsToTheCommandLine) {
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    h.run("l", Next::CommandLine);
    EXPECT_EQ(h.printer.output.substr(0, heading().size()), heading());
    EXPECT_EQ(h.screen().rowText(2).substr(0, 4), "Add ");
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

// The program headless with the printer of the real program: each report
// reaches the file as it ends, nothing is kept in memory, and a file that
// takes no bytes gives "Device Fault" on the screen.
TEST(HeadlessFilePrinter, EachReportReachesTheFileAndAFaultIsReported) {
    // The process id keeps test runs that share a temporary directory from writing to the same
    // file.
    const std::string file = ::testing::TempDir() + "sevranto-headless-printer-" + std::to_string(::getpid());
    std::remove(file.c_str());
    struct Case {
        std::string path;
        bool fault;
    };
    // On Linux /dev/full opens normally and refuses every write for lack of space, so the fault
    // comes from writing, not from opening.
    const Case cases[] = {{file, false}, {"/dev/full", true}};
    for (const Case& c : cases) {
        MemoryDisk disk;
        FilePrinter printer(c.path);
        Headless h(disk, makeLocalTime(1985, 3, 7, 9, 30, 0), printer);
        h.state.portfolioName = "FIXTURE";
        h.state.header.stockCount = 1;
        h.state.stock(1) = makeStock("AB", 26, 25, 2, 10, 13, 20);
        EXPECT_FALSE(h.run("l", Next::CommandLine)) << c.path;
        // The headless program's own memory printer must stay empty, which shows that the text
        // went to the printer passed in.
        EXPECT_EQ(h.printed(), "") << c.path;
        if (c.fault) {
            ASSERT_EQ(h.con.reports().size(), 1u) << c.path;
            EXPECT_EQ(h.con.reports()[0], "Device Fault");
        } else {
            EXPECT_TRUE(h.con.reports().empty());
            std::ifstream in(c.path, std::ios::binary);
            std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Read while the printer object is still alive, so text written out only on its
            // destruction would fail here. Only the first 24 characters are compared, because this
            // test sets no portfolio date.
            EXPECT_EQ(body.substr(0, 24), "Portfolio, date: FIXTURE") << "the report is in the file while the program runs";
        }
        EXPECT_EQ(h.screen().rowText(2).substr(0, 4), "Add ") << c.path;
    }
    std::remove(file.c_str());
}

}  // namespace
}  // namespace sevranto

/*
 * Drives the daily import and the extra stocks import through a headless program with typed keys
 * and a disk held in memory. A test fills the portfolio rows and the files on that disk, then
 * compares the stock records, the screen rows and the collected error reports. Some tests go in by
 * the menu through run; others call dailyImport directly to see its return value and the screen
 * before the overview is drawn. Refused and failed imports are compared with a portfolioOf
 * snapshot taken beforehand.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/disk.h"
#include "screens/imports/imports.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

// A file in the written form: lines ending in CR LF, then byte 26.
std::string fileOf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    // Byte 26 comes once, after the last line end, so an empty list gives a file that holds this
    // byte alone. The "no records" case below uses that.
    return bytes + '\x1a';
}

// Copies the fields into a tuple, so the result stays as it was when the stock changes later. A
// field missing here would escape the checks that a stock kept its values.
auto everyField(const StockRecord& s) {
    return std::tuple(s.ticker, s.exchName, s.buyPrice, s.curPrice, s.salesPerShare, s.earnPerShare, s.numShares,
                      s.bookValPerShare, s.lastPrices.rows, s.weekCloses.rows, s.lastVolumes.rows, s.todayVolume,
                      s.timeliness, s.safety, s.yearHigh, s.yearLow, s.divPerShare, s.fiveYrAvgPE, s.newPrice,
                      s.newVolume);
}

// The whole portfolio as one comparable value.
auto portfolioOf(const ProgramState& state) {
    std::vector<decltype(everyField(state.stock(1)))> rows;
    // All maxStocks rows are taken, not just those in use, so a stray write behind the last stock
    // also makes the comparison fail. currentStock is not covered and has to be checked on its
    // own.
    for (int n = 1; n <= maxStocks; ++n) rows.push_back(everyField(state.stock(n)));
    return std::tuple(rows, state.header.stockCount, state.header.portfolioDate);
}

// Differs from the date portfolio() puts in memory, so finding it in the header shows that it was
// read from GROWTH.NUM.
const std::string savedDate = "07-03-1985 14:22:05";

struct Imports : ::testing::Test {
    // Stands before h because members are built in the order of declaration and h is given the
    // disk.
    MemoryDisk disk;
    Headless h{disk};

    // Stocks AAA, BBB, ... priced 10, 20, ... with volumes 5, 10, ...; rows up
    // to 12 hold values, `count` of them are in use; saved as GROWTH with `saved`.
    void portfolio(int count, int saved) {
        // The rows past the count are filled too, so a test can tell a row left alone from one
        // written by mistake.
        for (int n = 1; n <= 12; ++n) {
            StockRecord& s = h.state.stock(n);
            s.ticker = std::string(3, static_cast<char>('A' + n - 1));
            s.exchName = "OLD ROW " + std::to_string(n);
            s.curPrice = 10.0f * n;
            s.todayVolume = 5.0f * n;
            for (int i = 1; i <= 4; ++i) {
                // Stock 1 gets 6, 7, 8, 9 and a current price of 10. One roll drops the oldest and
                // appends the current price, leaving 7, 8, 9, 10; its volumes go from 1, 2, 3, 4
                // to 2, 3, 4, 5 in the same way.
                s.lastPrices[i] = 10.0f * n - static_cast<float>(5 - i);
                s.lastVolumes[i] = static_cast<float>(i);
            }
            s.weekCloses[10] = 3;
            s.timeliness = 4;
        }
        h.state.header.stockCount = static_cast<float>(count);
        h.state.header.portfolioDate = "01-01-1985 00:00:00";
        h.state.portfolioName = "GROWTH";
        disk.files["GROWTH.NUM"] = fileOf({std::to_string(saved) + ",\"" + savedDate + "\",1.5,15,10"});
    }
    std::string row(int r) const { return h.screen().rowText(r); }
};

// The daily import.

TEST_F(Imports, DailyRecordsGoByPositionAndOverwriteTheTickers) {
    // The records name BBB first although stock 1 is AAA: record 1 goes to stock 1 whatever its
    // ticker says, and the ticker is replaced with it. The fields are ticker, volume and price,
    // and the quotes around the ticker are optional.
    portfolio(2, 2);
    disk.files["DAY.NEW"] = fileOf({"\"BBB\",300,21.5", "AAA,400,11"});
    h.run("nday<ret>", Next::CommandLine);
    const StockRecord& first = h.state.stock(1);
    EXPECT_EQ(first.ticker, "BBB");
    EXPECT_EQ(first.curPrice, 21.5f);
    EXPECT_EQ(first.todayVolume, 300);
    EXPECT_EQ(first.newPrice, 21.5f);
    EXPECT_EQ(first.newVolume, 300);
    EXPECT_EQ(first.lastPrices.rows, (std::array<float, 4>{7, 8, 9, 10}));
    EXPECT_EQ(first.lastVolumes.rows, (std::array<float, 4>{2, 3, 4, 5}));
    EXPECT_EQ(h.state.stock(2).ticker, "AAA");
    EXPECT_EQ(h.state.stock(2).lastPrices[4], 20);
    EXPECT_EQ(h.state.stock(2).curPrice, 11);
    EXPECT_EQ(h.state.stock(2).weekCloses[10], 3) << "nothing else changes";
    EXPECT_EQ(h.state.header.portfolioDate, savedDate);
    EXPECT_EQ(h.state.currentStock, 3);
    EXPECT_TRUE(h.con.reports().empty());
    EXPECT_EQ(row(1), std::string(80, ' ')) << "the overview is shown with clearing";
    EXPECT_EQ(row(2).substr(0, 10), "Add Chg LP");
}

TEST_F(Imports, FourDailyImportsFillThePreviousPrices) {
    portfolio(1, 1);
    h.state.stock(1).curPrice = 10;
    for (int price = 11; price <= 14; ++price) {
        disk.files["DAY.NEW"] = fileOf({"AAA,1," + std::to_string(price)});
        EXPECT_EQ(h.run("nDAY<ret>", Next::CommandLine), false);
    }
    // The seeded 6, 7, 8, 9 move out one per import. After price 11 the row is 7, 8, 9, 10, after
    // 12 it is 8, 9, 10, 11, and after 14 the starting price 10 is the oldest left.
    EXPECT_EQ(h.state.stock(1).lastPrices.rows, (std::array<float, 4>{10, 11, 12, 13}));
    EXPECT_EQ(h.state.stock(1).curPrice, 14);
}

TEST_F(Imports, DailyImportWithAnEmptyAnswerChangesNothing) {
    portfolio(2, 2);
    const auto before = portfolioOf(h.state);
    h.terminal.add(parseKeyNotation("<ret>"));
    // Called without the menu, so the prompt is still on row 2; by way of run the overview would
    // have been drawn over it.
    EXPECT_EQ(dailyImport(h.state, h.io), Next::OverviewClear);
    EXPECT_EQ(row(2).substr(0, 20), "Loading new data... ");
    EXPECT_EQ(portfolioOf(h.state), before);
}

TEST_F(Imports, DailyRecordsBeyondTheStocksAreNotRead) {
    portfolio(1, 1);
    // The count in memory and the saved one are both 1, so the import stops after the first record
    // and the two left over raise no report.
    disk.files["DAY.NEW"] = fileOf({"AAA,1,11", "BBB,2,22", "CCC,3,33"});
    h.run("nDAY<ret>", Next::CommandLine);
    EXPECT_EQ(h.state.stock(1).curPrice, 11);
    EXPECT_EQ(h.state.stock(2).curPrice, 20) << "row 2 is not in use";
    EXPECT_EQ(h.state.stockCount(), 1);
    EXPECT_TRUE(h.con.reports().empty());
}

// Stocks 1 to the saved count need their records; the stocks added since
// the save are rolled as far as the file goes, and the user is told of the
// rest. A saved count above the one in memory raises it.
TEST_F(Imports, DailyImportCountsAndTheStocksAddedSinceTheLastSave) {
    struct Case {
        const char* name;
        int inMemory;
        int saved;
        int records;
        int count;   // afterwards
        int rolled;  // stocks 1 to this one take their records
        std::string message;
    };
    // The stocks rolled are the larger of the two counts or the number of records, whichever is
    // smaller: 6 in memory, 2 saved and 4 records give 4 rolled and 6 - 4 = 2 in the message. With
    // 3 records for 4 stocks one is left and the wording turns singular.
    const Case cases[] = {
        {"the file covers the saved stocks only", 4, 2, 2, 4, 2,
         "2 stocks added since the last save were not updated."},
        {"the file covers every stock", 4, 2, 4, 4, 4, ""},
        {"the file ends in the middle of the added stocks", 6, 2, 4, 6, 4,
         "2 stocks added since the last save were not updated."},
        {"the file ends one short", 4, 2, 3, 4, 3, "1 stock added since the last save was not updated."},
        {"records beyond the added stocks are not read", 4, 2, 6, 4, 4, ""},
        {"saved count equal to the one in memory", 3, 3, 5, 3, 3, ""},
        {"saved count above the one in memory raises it", 2, 4, 4, 4, 4, ""},
        {"saved count above an empty portfolio", 0, 3, 3, 3, 3, ""},
        {"saved empty, an empty file", 2, 0, 0, 2, 0, "2 stocks added since the last save were not updated."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so the state and the recorded pause start anew each time;
        // portfolio() then refills the rows and overwrites GROWTH.NUM.
        h.state = ProgramState{};
        h.terminal.pausedMs = 0;
        portfolio(c.inMemory, c.saved);
        const ProgramState before = h.state;
        std::string day;
        for (int n = 1; n <= c.records; ++n)
            day += "NEW" + std::to_string(n) + "," + std::to_string(100 * n) + "," + std::to_string(n) + ".5\r\n";
        disk.files["DAY.NEW"] = day + '\x1a';

        h.terminal.add(parseKeyNotation("DAY<ret>"));
        EXPECT_EQ(dailyImport(h.state, h.io), Next::OverviewClear);
        EXPECT_TRUE(h.con.reports().empty());
        EXPECT_EQ(h.state.stockCount(), c.count);
        EXPECT_EQ(h.state.header.portfolioDate, savedDate);
        // One past the last stock that took a record, which is 1 when none did.
        EXPECT_EQ(h.state.currentStock, static_cast<float>(c.rolled + 1));
        for (int n = 1; n <= 12; ++n) {
            const StockRecord& was = before.stock(n);
            const StockRecord& s = h.state.stock(n);
            if (n <= c.rolled) {
                EXPECT_EQ(s.ticker, "NEW" + std::to_string(n)) << n;
                EXPECT_EQ(s.curPrice, static_cast<float>(n) + 0.5f) << n;
                EXPECT_EQ(s.todayVolume, 100.0f * n) << n;
                EXPECT_EQ(s.lastPrices[4], was.curPrice) << n;
                EXPECT_EQ(s.lastVolumes[4], was.todayVolume) << n;
            } else {
                EXPECT_EQ(everyField(s), everyField(was)) << n << " keeps its values";
            }
        }
        // The prompt line before the overview, and the pause only with a message.
        const std::string shown = c.message.empty() ? "Loading new data..." : c.message;
        // The row is compared over all 80 columns, so a message must leave nothing of the prompt
        // behind it.
        EXPECT_EQ(row(2), shown + std::string(80 - shown.size(), ' '));
        if (c.message.empty()) EXPECT_EQ(h.terminal.pausedMs, 0);
        else EXPECT_GT(h.terminal.pausedMs, 0);
    }
}

// Through the inner menu the message stands until the pause ends, then the
// overview is drawn anew.
TEST_F(Imports, DailyImportMessageIsFollowedByTheOverview) {
    portfolio(3, 2);
    disk.files["DAY.NEW"] = fileOf({"AAA,1,11", "BBB,2,22"});
    h.run("nDAY<ret>", Next::CommandLine);
    EXPECT_GT(h.terminal.pausedMs, 0);
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(row(2).substr(0, 10), "Add Chg LP");
    EXPECT_EQ(h.state.stockCount(), 3);
}

// A good record ahead of the bad one must not reach stock 1 either: the import is kept as a whole
// or not at all, and that includes the date and the count from the .NUM file.
TEST_F(Imports, FailedDailyImportLeavesThePortfolioAsItWas) {
    struct Case {
        const char* name;
        std::string portfolioName;
        std::string numFile;  // empty: no GROWTH.NUM on disk
        std::string newFile;  // empty: no DAY.NEW on disk
        const char* report;
        int inMemory = 2;
    };
    const std::string num = fileOf({"2,\"" + savedDate + "\",1,2,3"});
    // An added stock may lack its record altogether, but a record that has begun must be complete:
    // CCC,3 without a price fails the import, while a file ending after BBB would only have
    // brought the message.
    const Case cases[] = {
        {"short file", "GROWTH", num, fileOf({"AAA,1,11", "BBB,2"}), "Input past end"},
        {"no records", "GROWTH", num, fileOf({}), "Input past end"},
        {"missing file", "GROWTH", num, "", "File not found"},
        {"missing .NUM", "GROWTH", "", fileOf({"AAA,1,11", "BBB,2,22"}), "File not found"},
        {"nothing loaded", "", num, fileOf({"AAA,1,11", "BBB,2,22"}), "Bad file number"},
        {"count past 100", "GROWTH", fileOf({"101,\"" + savedDate + "\",1,2,3"}), fileOf({"AAA,1,11"}),
         "Illegal function call"},
        {"overflow", "GROWTH", num, fileOf({"AAA,1,11", "BBB,2,1E99"}), "Overflow"},
        {"an added stock's record cut short", "GROWTH", num, fileOf({"AAA,1,11", "BBB,2,22", "CCC,3"}),
         "Input past end", 3},
        {"overflow in an added stock's record", "GROWTH", num, fileOf({"AAA,1,11", "BBB,2,22", "CCC,3,1E99"}),
         "Overflow", 3},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless run(d);
        for (int n = 1; n <= 3; ++n) {
            run.state.stock(n).ticker = std::string(3, static_cast<char>('A' + n - 1));
            run.state.stock(n).curPrice = 10.0f * n;
        }
        run.state.header.stockCount = static_cast<float>(c.inMemory);
        run.state.header.portfolioDate = "before";
        run.state.portfolioName = c.portfolioName;
        if (!c.numFile.empty()) d.files["GROWTH.NUM"] = c.numFile;
        if (!c.newFile.empty()) d.files["DAY.NEW"] = c.newFile;
        const auto before = portfolioOf(run.state);
        run.run("nDAY<ret>", Next::CommandLine);
        ASSERT_EQ(run.con.reports().size(), 1u) << c.name;
        EXPECT_EQ(run.con.reports()[0], c.report) << c.name;
        EXPECT_EQ(portfolioOf(run.state), before) << c.name;
        // The 12 added to the length is the size of " at address "; what follows it on the row is
        // not compared.
        EXPECT_EQ(run.screen().rowText(4).substr(0, std::string(c.report).size() + 12),
                  std::string(c.report) + " at address ")
            << c.name << ": the report stays readable below the command line";
        EXPECT_EQ(run.screen().rowText(2).substr(0, 10), "Add Chg LP") << c.name;
    }
}

// The extra stocks import.

const std::string growthAdd = fileOf({"\"NEWA\",10,11,1.5,12,.5,15,9", "NEWB,20,21,2.5,14,1,25,19", "NEWC,1,1,1,1,1,1,1"});

// Return takes the offered name GROWTH and 2 is the count, so the third record of the file stays
// unread. The new stocks go into rows 11 and 12, behind the ten in use.
TEST_F(Imports, ExtraStocksAppendedFromThePortfoliosFile) {
    portfolio(10, 10);
    disk.files["GROWTH.ADD"] = growthAdd;
    h.run("x<ret>2<ret>", Next::CommandLine);
    EXPECT_EQ(h.state.stockCount(), 12);
    const StockRecord& a = h.state.stock(11);
    // After the ticker a record holds buy price, current price, earnings, five-year PE, dividend,
    // high and low; NEWA gives 10, 11, 1.5, 12, .5, 15, 9 in that order.
    EXPECT_EQ(std::tuple(a.ticker, a.buyPrice, a.curPrice, a.earnPerShare, a.fiveYrAvgPE, a.divPerShare, a.yearHigh,
                         a.yearLow),
              std::tuple(std::string("NEWA"), 10.0f, 11.0f, 1.5f, 12.0f, 0.5f, 15.0f, 9.0f));
    for (int n = 11; n <= 12; ++n) {
        const StockRecord& s = h.state.stock(n);
        // The file has no values for these, so each new stock gets fixed ones. The rows held a
        // timeliness of 4 before, so the 0 shows that it was written.
        EXPECT_EQ(std::tuple(s.numShares, s.bookValPerShare, s.salesPerShare, s.timeliness, s.safety),
                  std::tuple(100.0f, 1.0f, 1.0f, 0.0f, 0.0f))
            << n;
        EXPECT_EQ(s.exchName, "OLD ROW " + std::to_string(n)) << "the rest of the row keeps what it held";
        EXPECT_EQ(s.weekCloses[10], 3);
    }
    EXPECT_EQ(h.state.stock(12).ticker, "NEWB");
    EXPECT_EQ(h.state.stock(12).yearLow, 19);
    EXPECT_EQ(h.state.currentStock, 13) << "the count of the loop over the new stocks";
    EXPECT_TRUE(h.con.reports().empty());
    const std::string question = "Extra Stock file is [GROWTH]  Is this acceptable (Y/N): ";
    EXPECT_EQ(row(1).substr(0, question.size()), question);
    EXPECT_EQ(row(2).substr(0, 10), "Add Chg LP") << "the command line, not cleared";
    EXPECT_EQ(row(5).substr(0, 6), "TICKER") << "the instructions stay below it";
    EXPECT_EQ(row(12), "YEAR LOW (OR RECENT)" + std::string(60, ' '));
}

TEST_F(Imports, ExtraStocksFileNameQuestion) {
    struct Case {
        std::string portfolioName;
        const char* keys;
        const char* firstTicker;
    };
    // An n in either case turns the offered name down, while maybe counts as a yes. Without a
    // loaded portfolio there is no name to offer, and the file name is asked for right after the
    // x. A name typed in lower case finds OTHER.ADD.
    const Case cases[] = {
        {"GROWTH", "x<ret>1<ret>", "NEWA"},         {"GROWTH", "xy<ret>1<ret>", "NEWA"},
        {"GROWTH", "xmaybe<ret>1<ret>", "NEWA"},    {"GROWTH", "xN<ret>other<ret>1<ret>", "OTHER"},
        {"GROWTH", "xn<ret>OTHER<ret>1<ret>", "OTHER"}, {"", "xother<ret>1<ret>", "OTHER"},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        d.files["GROWTH.ADD"] = growthAdd;
        d.files["OTHER.ADD"] = fileOf({"OTHER,1,2,3,4,5,6,7"});
        Headless run(d);
        run.state.portfolioName = c.portfolioName;
        run.run(c.keys, Next::CommandLine);
        EXPECT_EQ(run.state.stockCount(), 1) << c.keys;
        EXPECT_EQ(run.state.stock(1).ticker, c.firstTicker) << c.keys;
    }
    Headless unnamed(disk);
    // The keys end after x, which stops the run at its first question and leaves it on the screen
    // to be read.
    unnamed.run("x", Next::CommandLine);
    EXPECT_EQ(unnamed.screen().rowText(1).substr(0, 26), "New Extra Stock filename: ");
}

TEST_F(Imports, ExtraStocksCountZeroReadsNoFile) {
    portfolio(10, 10);
    h.state.currentStock = 4;
    const auto before = portfolioOf(h.state);
    h.run("x<ret>0<ret>", Next::CommandLine);  // GROWTH.ADD does not exist
    EXPECT_TRUE(h.con.reports().empty());
    EXPECT_EQ(portfolioOf(h.state), before);
    EXPECT_EQ(h.state.currentStock, 4);
    EXPECT_EQ(row(2).substr(0, 10), "Add Chg LP");
}

TEST_F(Imports, QuotedTickerWithACommaIsOneTicker) {
    portfolio(0, 0);
    disk.files["GROWTH.ADD"] = fileOf({"\"A,B\",10,11,1,12,.5,15,9"});
    h.run("x<ret>1<ret>", Next::CommandLine);
    EXPECT_EQ(h.state.stock(1).ticker, "A,B");
    EXPECT_EQ(h.state.stock(1).buyPrice, 10);
    EXPECT_EQ(h.state.stock(1).yearLow, 9);
}

TEST_F(Imports, RefusedCountIsAskedAgain) {
    struct Case {
        int stocks;
        const char* typed;
        std::string reason;
    };
    // The room is 100 less the stocks held: 10 leave 90, so 91 is one too many, and 98 leave 2, so
    // 3 is. A full table has a message of its own instead of room for 0.
    const Case cases[] = {
        {10, "-1", "The count cannot be negative."},
        {10, "1.5", "The count must be a whole number."},
        {10, "91", "Room for only 90 more stocks."},
        {98, "3", "Room for only 2 more stocks."},
        {100, "1", "Portfolio is full: 100 stocks."},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        d.files["GROWTH.ADD"] = growthAdd;
        Headless run(d);
        run.state.portfolioName = "GROWTH";
        run.state.header.stockCount = static_cast<float>(c.stocks);
        const auto before = portfolioOf(run.state);
        // No keys follow the refused count, so the run stops at the repeated question and row 2
        // still shows the reason in front of it.
        run.run(std::string("x<ret>") + c.typed + "<ret>", Next::CommandLine);
        const std::string asked = c.reason + "  Number/stocks (0 Aborts): ";
        EXPECT_EQ(run.screen().rowText(2).substr(0, asked.size()), asked) << c.typed;
        EXPECT_EQ(portfolioOf(run.state), before) << c.typed;
        EXPECT_TRUE(run.con.reports().empty());
    }
    MemoryDisk d;
    d.files["GROWTH.ADD"] = growthAdd;
    Headless run(d);
    run.state.portfolioName = "GROWTH";
    run.run("x<ret>-2<ret>2.5<ret>2<ret>", Next::CommandLine);
    EXPECT_EQ(run.state.stockCount(), 2) << "a good count after refused ones is taken";
    EXPECT_EQ(run.state.stock(2).ticker, "NEWB");
}

// A count that fills the table to its last row is taken.
TEST_F(Imports, ExtraStocksUpToAFullTableAreAccepted) {
    std::string add;
    for (int k = 1; k <= 90; ++k) add += "X" + std::to_string(k) + ",1,2,3,4,5,6,7\r\n";
    add += '\x1a';
    // Each pair adds up to exactly 100. With 98 stocks and 2 more, X1 lands in row 99 and X2 in
    // row 100.
    const std::pair<int, int> cases[] = {{98, 2}, {99, 1}, {10, 90}};
    for (const auto& [stocks, typed] : cases) {
        SCOPED_TRACE(std::to_string(stocks) + " stocks, " + std::to_string(typed) + " more");
        MemoryDisk d;
        d.files["GROWTH.ADD"] = add;
        Headless run(d);
        run.state.portfolioName = "GROWTH";
        run.state.header.stockCount = static_cast<float>(stocks);
        run.run("x<ret>" + std::to_string(typed) + "<ret>", Next::CommandLine);
        EXPECT_TRUE(run.con.reports().empty());
        EXPECT_EQ(run.state.stockCount(), 100);
        EXPECT_EQ(run.state.stock(stocks + 1).ticker, "X1");
        EXPECT_EQ(run.state.stock(100).ticker, "X" + std::to_string(typed));
        EXPECT_EQ(run.state.stock(100).numShares, 100);
        EXPECT_EQ(run.screen().rowText(2).substr(0, 10), "Add Chg LP") << "not asked again";
    }
}

TEST_F(Imports, FailedExtraImportLeavesThePortfolioAsItWas) {
    struct Case {
        std::string keys;
        const char* report;
    };
    // The file has three records, so a count of 4 runs past its end after three good ones, and
    // those must not be stored.
    const Case cases[] = {
        {"x<ret>4<ret>", "Input past end"},  // three records in the file
        {"xn<ret>MISSING<ret>1<ret>", "File not found"},
        {"xn<ret><ret>1<ret>", "Bad file number"},
        {"xn<ret>TOO.LONG<ret>1<ret>", "Bad file number"},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        d.files["GROWTH.ADD"] = growthAdd;
        Headless run(d);
        run.state.portfolioName = "GROWTH";
        run.state.header.stockCount = 5;
        const auto before = portfolioOf(run.state);
        run.run(c.keys, Next::CommandLine);
        ASSERT_EQ(run.con.reports().size(), 1u) << c.keys;
        EXPECT_EQ(run.con.reports()[0], c.report) << c.keys;
        EXPECT_EQ(portfolioOf(run.state), before) << c.keys;
        // The second key tells the two paths apart: n brings one more question, for the file name,
        // and what stands below it moves down a row.
        const int reportRow = c.keys[1] == 'n' ? 14 : 13;
        EXPECT_EQ(run.screen().rowText(reportRow).substr(0, std::string(c.report).size()), c.report)
            << c.keys << ": below the instructions";
    }
}

}  // namespace
}  // namespace sevranto

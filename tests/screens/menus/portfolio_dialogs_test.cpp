/*
 * Drives the save and load dialogs with scripted keys against an in-memory disk, then checks file
 * contents, program state and screen rows. A portfolio is three files under one base name: .NUM
 * for the header, .POR for the stocks and .MKT for the market rows. Helper functions build a
 * ProgramState full of distinct values, write it to the disk directly, and flatten a state into
 * one text so that "nothing changed" is a single comparison. Each Headless holds its own state, so
 * two of them on one MemoryDisk act as separate sessions that share only the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/failure.h"
#include "platform/disk.h"
#include "screens/menus/portfolio_dialogs.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"
#include "storage/file_names.h"
#include "storage/portfolio_set.h"

namespace sevranto {
namespace {

// Saved lines end in CR LF whatever the host system, so expected texts spell it out.
const std::string crlf = "\r\n";
// Byte 0x1A is the DOS end-of-file mark. A save puts it once, after the last CR LF.
const std::string eof(1, '\x1a');

// Every stored field gets its own value, derived from `base`.
void fillStock(StockRecord& s, float base) {
    // Steps of 0.25 are exact in binary floating point, so a value can go to text and back without
    // rounding. The step comes before the value is used: base 100 gives buyPrice 100.25, curPrice
    // 100.5 and, after 31 steps, fiveYrAvgPE 107.75. Two fields swapped by the writer or reader
    // would therefore show up.
    float v = base;
    auto next = [&v] { return v += 0.25f; };
    s.ticker = "T" + std::to_string(static_cast<int>(base));
    // The comma inside the name makes each round trip prove that quoted text is not split at
    // commas.
    s.exchName = "NYSE, Name " + std::to_string(static_cast<int>(base));
    for (float* f : {&s.buyPrice, &s.curPrice, &s.salesPerShare, &s.earnPerShare, &s.numShares, &s.bookValPerShare})
        *f = next();
    for (int i = 1; i <= 4; ++i) s.lastPrices[i] = next();
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = next();
    for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = next();
    for (float* f : {&s.todayVolume, &s.timeliness, &s.safety, &s.yearHigh, &s.yearLow, &s.divPerShare, &s.fiveYrAvgPE})
        *f = next();
    // One negative value per stock carries the minus sign through the files.
    s.earnPerShare = -s.earnPerShare;
}

// These ten fields are not part of the saved files, so a load has to leave them alone. One shared
// value per stock is enough to notice a change.
void fillComputed(StockRecord& s, float v) {
    for (float* f : {&s.newPrice, &s.newVolume, &s.tenWeekAvg, &s.avgVolume, &s.peRatio, &s.buyCommission,
                     &s.sellCommission, &s.roundTripCommission, &s.breakEvenPrice, &s.pctSinceBuy})
        *f = v;
}

// Fills all the market rows from 1 to marketDays. The base is part of the date text, so a row
// tells which portfolio it came from: row 10 reads MAR10-0 for base 0 and MAR10-7000 for base
// 7000.
void fillMarket(ProgramState& st, float base) {
    for (int r = 1; r <= marketDays; ++r) {
        MarketRow& m = st.market[r];
        m.mktDate = "MAR" + std::to_string(r) + "-" + std::to_string(static_cast<int>(base));
        m.dowClose = base + 1000.5f + r;
        m.nyseVolume = 95.25f + r;
        m.advances = 800 + r;
        m.declines = 700 + r;
        m.newHighs = 40 + r;
        m.newLows = 10 + r;
        m.blocks = 2000 + r;
    }
}

// Stocks lie 100 apart, wider than the 7.75 that fillStock spans, so no two stocks share a value.
// With base 0 the tickers are T100, T200 and so on; with base 5000 stock 4 is T5400. Rows above
// the count keep their default contents.
ProgramState portfolioOf(int count, float base, const std::string& name) {
    ProgramState st;
    for (int k = 1; k <= count; ++k) fillStock(st.stocks[k], base + 100.0f * k);
    fillMarket(st, base);
    st.header = {static_cast<float>(count), "01-02-1985 03:04:05", 0.9285714f, 13, 14};
    st.portfolioName = name;
    return st;
}

// Everything a load may or may not touch, as one comparable text: the stored
// fields of all 100 rows, the computed fields, the market, the header and the
// name.
std::string everything(const ProgramState& st) {
    // porFileText writes only as many stocks as the header counts. Raising the count in a copy
    // brings all 100 rows into the text, while the real header is still written from st. The
    // current stock, the selection and the totals are not included, so tests that care about them
    // check them separately.
    ProgramState all = st;
    all.header.stockCount = maxStocks;
    std::string out = porFileText(all) + mktFileText(st) + numFileText(st.header) + "|" + st.portfolioName;
    for (int k = 1; k <= maxStocks; ++k) {
        const StockRecord& s = st.stock(k);
        for (float f : {s.newPrice, s.newVolume, s.tenWeekAvg, s.avgVolume, s.peRatio, s.buyCommission,
                        s.sellCommission, s.roundTripCommission, s.breakEvenPrice, s.pctSinceBuy})
            out += "," + std::to_string(f);
    }
    return out;
}

// Writes the three files without going through the dialogs, so load tests do not depend on the
// save path. The name is used exactly as given, upper and lower case included.
void putPortfolio(MemoryDisk& disk, const ProgramState& st, const std::string& name) {
    disk.files[name + ".NUM"] = numFileText(st.header);
    disk.files[name + ".POR"] = porFileText(st);
    disk.files[name + ".MKT"] = mktFileText(st);
}

// Splits at CR LF and drops whatever follows the last one, so the end-of-file mark does not count
// as a line.
std::vector<std::string> lines(const std::string& file) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t p; (p = file.find(crlf, start)) != std::string::npos; start = p + 2)
        out.push_back(file.substr(start, p - start));
    return out;
}

// Trims trailing blanks. On an empty row the search returns npos, and npos + 1 wraps to 0, which
// gives an empty string.
std::string row(const Headless& h, int r) {
    std::string t = h.screen().rowText(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// ---- the written form ----

struct SaveFixture : ::testing::Test {
    MemoryDisk disk;
    // Headless works on this disk, and members are built in order of declaration, so disk has to
    // stay above it.
    Headless h{disk};
};

TEST_F(SaveFixture, TestExampleByteForByte) {
    ProgramState& st = h.state;
    st.header = {2, "", 0.5f, 7, 14};
    StockRecord& a = st.stocks[1];
    a.ticker = "ABC";
    a.exchName = "NYSE Abc Corp";
    a.buyPrice = 12.5f;
    a.curPrice = 0.75f;
    a.numShares = 100;
    StockRecord& b = st.stocks[2];
    b.ticker = "XY";
    b.earnPerShare = -1.25f;
    // These values probe the number format: seven digits are written in full, eight turn into
    // 1.234568E+07, very large and very small values use an exponent, and 0.05 loses its leading
    // zero.
    b.weekCloses[10] = 1234567;
    b.lastVolumes[1] = 12345678;
    b.lastVolumes[2] = 1.5E+09f;
    b.divPerShare = 1.5E-09f;
    b.fiveYrAvgPE = 0.05f;
    st.market[10] = {"MAR07", 1285.5f, 110.25f, 900, 650, 45, 12, 2300};
    st.portfolioName = "TEST";

    // The keys are those of the main menu: s for Save, then y to keep the present name.
    h.run("sy", Next::MainMenu);

    ASSERT_TRUE(h.con.reports().empty());
    ASSERT_EQ(disk.files.size(), 3u);
    // A stock takes two lines: two texts and seven numbers, then 24 more numbers. On the second
    // line the tenth week close is item 13, which is where 1234567 appears for XY.
    const std::string zeros24 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    EXPECT_EQ(disk.files["TEST.POR"], "\"ABC\",\"NYSE Abc Corp\",12.5,.75,0,0,100,0,0" + crlf + zeros24 + crlf +
                                          "\"XY\",\"\",0,0,0,-1.25,0,0,0" + crlf +
                                          "0,0,0,0,0,0,0,0,0,0,0,0,1234567,1.234568E+07,1.5E+09,0,0,0,0,0,0,0,1.5E-09,.05" + crlf +
                                          eof);
    EXPECT_EQ(disk.files["TEST.NUM"], "2,\"03-07-1985 09:30:00\",.5,7,14" + crlf + eof);
    std::string mkt;
    // Rows never filled in are still written, as an empty text and seven zeros, because the market
    // file holds ten rows whatever was entered.
    for (int r = 1; r <= 9; ++r) mkt += "\"\",0,0,0,0,0,0,0" + crlf;
    EXPECT_EQ(disk.files["TEST.MKT"], mkt + "\"MAR07\",1285.5,110.25,900,650,45,12,2300" + crlf + eof);
    // Two stocks at two lines each, one header line and ten market rows.
    std::size_t expectLines[] = {4, 1, 10};
    const char* names[] = {"TEST.POR", "TEST.NUM", "TEST.MKT"};
    for (int i = 0; i < 3; ++i) {
        const std::string& f = disk.files[names[i]];
        EXPECT_EQ(lines(f).size(), expectLines[i]) << names[i];
        // Equal counts show that no line feed or carriage return stands alone.
        EXPECT_EQ(std::count(f.begin(), f.end(), '\n'), std::count(f.begin(), f.end(), '\r')) << names[i];
        EXPECT_EQ(f.substr(f.size() - 3), crlf + eof) << names[i];
    }
    // The save leaves currentStock one past the ten market rows, and a successful load does the
    // same.
    EXPECT_EQ(st.currentStock, 11);
    EXPECT_EQ(st.header.portfolioDate, "03-07-1985 09:30:00");
}

TEST_F(SaveFixture, DialogPaths) {
    struct Case {
        const char* what;
        std::string name;  // the portfolio name before the save
        const char* keys;
        std::vector<std::string> written;
        const char* date;  // the date text in memory afterwards
        const char* nameAfter;
        const char* dateBefore = "";
    };
    // The date is stamped when the portfolio already has a name, before the answer about the name
    // is known. That is why giving up at the empty name still leaves the new stamp, while a
    // portfolio without a name keeps its old date or none. The drive letter stays in the
    // remembered name but not in the file names.
    const Case cases[] = {
        {"n, then an empty name writes nothing but keeps the stamp", "OLD", "sn<ret>", {}, "03-07-1985 09:30:00", "OLD"},
        {"any other key asks for a name", "OLD", "sxNEW<ret>", {"NEW.MKT", "NEW.NUM", "NEW.POR"}, "03-07-1985 09:30:00", "NEW"},
        {"no name yet: asked at once, not stamped", "", "sFRESH<ret>", {"FRESH.MKT", "FRESH.NUM", "FRESH.POR"}, "", "FRESH"},
        {"no name yet, empty answer", "", "s<ret>", {}, "", ""},
        {"no name yet keeps an older date unstamped", "", "sFRESH<ret>", {"FRESH.MKT", "FRESH.NUM", "FRESH.POR"},
         "01-02-1985 03:04:05", "FRESH", "01-02-1985 03:04:05"},
        {"Y in capitals", "Mine", "sY", {"Mine.MKT", "Mine.NUM", "Mine.POR"}, "03-07-1985 09:30:00", "Mine"},
        {"a drive letter means here", "", "sC:HERE<ret>", {"HERE.MKT", "HERE.NUM", "HERE.POR"}, "", "C:HERE"},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless hh(d);
        hh.state.portfolioName = c.name;
        hh.state.header.portfolioDate = c.dateBefore;
        hh.run(c.keys, Next::MainMenu);
        std::vector<std::string> names;
        for (const auto& [n, body] : d.files) names.push_back(n);
        // The disk's files come out sorted by name, so the expected lists run .MKT, .NUM, .POR,
        // and written[1] below is the header file.
        EXPECT_EQ(names, c.written) << c.what;
        EXPECT_EQ(hh.state.header.portfolioDate, c.date) << c.what;
        EXPECT_EQ(hh.state.portfolioName, c.nameAfter) << c.what;
        EXPECT_TRUE(hh.con.reports().empty()) << c.what;
        if (!c.written.empty()) {
            EXPECT_EQ(d.files[c.written[1]], "0,\"" + std::string(c.date) + "\",0,0,0" + crlf + eof);
        }
        // Without a name the Y/N question is skipped, yet menuKey ends up as if n had been
        // pressed.
        if (c.name.empty()) {
            EXPECT_EQ(hh.state.menuKey, "n") << c.what;
        }
    }
}

TEST_F(SaveFixture, PromptTexts) {
    h.state.portfolioName = "TEST";
    h.run("s", Next::MainMenu);
    EXPECT_EQ(row(h, 2), "Save as TEST (Y/N):");
    EXPECT_EQ(h.screen().row(), 3) << "the question ends its line";
    Headless again(disk);
    again.state.portfolioName = "TEST";
    again.run("sn", Next::MainMenu);
    EXPECT_EQ(row(again, 2), "Enter new name.  RTN aborts:");
    EXPECT_EQ(again.state.menuKey, "n");
}

// A double quote ends a text item in the file, so one inside a name would cut the item short and
// shift the fields after it. The save writes apostrophes instead, and the name comes back with
// them after a load.
TEST_F(SaveFixture, DoubleQuoteSavedAsApostrophe) {
    h.state = portfolioOf(1, 0, "Q");
    h.state.stocks[1].exchName = "The \"Big\" One, Inc";
    h.run("sy", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    EXPECT_NE(disk.files["Q.POR"].find("\"The 'Big' One, Inc\""), std::string::npos);
    Headless back(disk);
    back.run("loQ<ret>", Next::MainMenu);
    EXPECT_EQ(back.state.stocks[1].exchName, "The 'Big' One, Inc");
    EXPECT_EQ(back.state.stocks[1].ticker, "T100") << "the items after it are not shifted";
}

// An existing file that matches apart from case is overwritten under the spelling it has on disk.
// TEST.MKT is new and takes the portfolio's own spelling, and TEST.POR.BAK does not match at all.
TEST_F(SaveFixture, ReplacesFilesMatchingWithoutCaseUnderTheirOwnNames) {
    disk.files = {{"test.por", "old"}, {"Test.Num", "old"}, {"TEST.POR.BAK", "keep"}};
    h.state = portfolioOf(2, 0, "TEST");
    h.run("sy", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    std::vector<std::string> names;
    for (const auto& [n, body] : disk.files) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"TEST.MKT", "TEST.POR.BAK", "Test.Num", "test.por"}));
    EXPECT_EQ(disk.files["test.por"], porFileText(h.state));
}

// One save looks at the folder once: the names it writes under and the
// version it compares come from the same listing.
TEST(PortfolioFilesSave, OneListingForTheWholeSave) {
    // Counts calls and passes them on, so the save sees the same folder as with a plain
    // MemoryDisk.
    struct CountingDisk : MemoryDisk {
        int listings = 0;
        std::vector<std::string> listFiles() override {
            ++listings;
            return MemoryDisk::listFiles();
        }
    } disk;
    disk.files = {{"test.por", "old"}, {"Test.Num", "old"}};
    ProgramState st = portfolioOf(2, 0, "TEST");
    ASSERT_EQ(savePortfolio(st, disk), std::nullopt);
    EXPECT_EQ(disk.listings, 1);
    EXPECT_EQ(disk.files["test.por"], porFileText(st));
    EXPECT_EQ(disk.files["Test.Num"], numFileText(st.header));
}

// Throws before anything is stored, so the disk stays empty and the save fails at its last step.
struct FailingDisk : MemoryDisk {
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>&) override { throw Failure("Disk full"); }
};

TEST(PortfolioFilesSave, FailedSaveChangesNothingInMemory) {
    struct Case {
        const char* keys;
        const char* message;
    };
    // The first two cases get as far as writing. The other two stop at the name, as their message
    // shows, because it holds a point or a path. In all four the date stamp has to be undone too,
    // since the compared text includes the header.
    for (Case c : {Case{"sy", "Disk full"}, Case{"snNEW<ret>", "Disk full"}, Case{"snTOO.LONG<ret>", "Bad file number"},
                   Case{"sn../up<ret>", "Bad file number"}}) {
        FailingDisk disk;
        Headless h(disk);
        h.state = portfolioOf(3, 0, "OLD");
        h.state.currentStock = 2;
        std::string before = everything(h.state);
        h.run(c.keys, Next::MainMenu);
        ASSERT_EQ(h.con.reports(), std::vector<std::string>{c.message}) << c.keys;
        // Comparing inside EXPECT_TRUE keeps two very long texts out of a failure message, which
        // then shows only the keys.
        EXPECT_TRUE(everything(h.state) == before) << c.keys;
        EXPECT_EQ(h.state.currentStock, 2) << c.keys;
        EXPECT_TRUE(disk.files.empty());
        EXPECT_EQ(row(h, 2).substr(0, 9), "Load Save") << "back at the main menu";
    }
}

// ---- loading ----

struct LoadFixture : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};
    // Three stocks, T100 to T300, against the five stocks T5100 to T5500 held in memory. Any
    // stored value therefore shows whether it was loaded or left over.
    ProgramState saved = portfolioOf(3, 0, "RT");

    void SetUp() override {
        putPortfolio(disk, saved, "RT");
        // What memory held before: a bigger portfolio with computed fields.
        h.state = portfolioOf(5, 5000, "BEFORE");
        // Stocks 1 to 5 get 8.5 to 12.5, so stock 2 must still show 9.5 after a load.
        for (int k = 1; k <= 5; ++k) fillComputed(h.state.stocks[k], 7.5f + k);
        h.state.selectedCount = 2;
        h.state.totalCost = 99;
    }
};

TEST_F(LoadFixture, RoundTripOfEveryField) {
    Headless writer(disk);
    writer.state = saved;
    writer.run("sy", Next::MainMenu);
    ASSERT_TRUE(writer.con.reports().empty());

    // The expected state starts as a copy of memory before the load, and only what a load replaces
    // is then written over it. Anything else that changes makes the comparison fail.
    ProgramState before = h.state;
    h.run("loRT<ret>", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    ProgramState& st = h.state;
    ProgramState expect = before;
    for (int k = 1; k <= 3; ++k) {
        StockRecord computed = before.stocks[k];
        expect.stocks[k] = saved.stocks[k];
        // Copying the whole saved row also overwrote the computed fields, so they are put back one
        // by one through member pointers.
        for (float StockRecord::*f : {&StockRecord::newPrice, &StockRecord::newVolume, &StockRecord::tenWeekAvg,
                                      &StockRecord::avgVolume, &StockRecord::peRatio, &StockRecord::buyCommission,
                                      &StockRecord::sellCommission, &StockRecord::roundTripCommission,
                                      &StockRecord::breakEvenPrice, &StockRecord::pctSinceBuy})
            expect.stocks[k].*f = computed.*f;
    }
    expect.market = saved.market;
    // The writer's header is used instead of the one in saved, because the save stamped a new
    // date.
    expect.header = writer.state.header;
    expect.portfolioName = "RT";
    EXPECT_TRUE(everything(st) == everything(expect)) << "rows 4 and 5 and the computed fields keep their values";
    EXPECT_EQ(st.stocks[4].ticker, "T5400");
    EXPECT_EQ(st.stocks[2].newPrice, 9.5f);
    EXPECT_EQ(st.currentStock, 11);
    EXPECT_EQ(st.selectedCount, 2);
    EXPECT_EQ(st.totalCost, 99);
    EXPECT_EQ(st.enteredName, "RT");
}

// The selection holds stock numbers, so after loading three stocks any pick above 3 would point
// past the stocks in use. From 5, 2, 4, 3, 1 the load keeps 2, 3, 1 in that order and lowers the
// count to 3.
TEST_F(LoadFixture, SelectionKeepsOnlyStocksInUse) {
    struct Case {
        const char* what;
        const char* keys;
        std::vector<float> before;
        std::vector<float> after;
    };
    const Case cases[] = {
        {"a smaller portfolio drops the picks beyond its count, the rest in order", "loRT<ret>", {5, 2, 4, 3, 1},
         {2, 3, 1}},
        {"every pick beyond the count", "loRT<ret>", {4, 5}, {}},
        {"all picks in use", "loRT<ret>", {3, 1}, {3, 1}},
        {"a failed load keeps the selection", "loNONE<ret>", {5, 2, 4}, {5, 2, 4}},
    };
    for (const Case& c : cases) {
        Headless hh(disk);
        hh.state = h.state;
        // Selection slots are numbered from 1, the vector from 0.
        for (std::size_t i = 0; i < c.before.size(); ++i) hh.state.selectedStocks[static_cast<int>(i) + 1] = c.before[i];
        hh.state.selectedCount = static_cast<float>(c.before.size());
        hh.run(c.keys, Next::MainMenu);
        std::vector<float> picks;
        for (int i = 1; i <= static_cast<int>(hh.state.selectedCount); ++i) picks.push_back(hh.state.selectedStocks[i]);
        EXPECT_EQ(picks, c.after) << c.what;
    }
}

// Items may be separated by a comma or by a line end, so the layout of the lines must not matter
// to the reader. Each variant is loaded and written out again, and must give the standard text.
TEST_F(LoadFixture, LinesJoinedOrSplitDifferentlyReadTheSame) {
    const std::string por = porFileText(saved);
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement that contains the search
        // text cannot loop forever.
        for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
        return s;
    };
    // The last three characters are CR LF and the end mark. They are cut off first, so that
    // joining does not leave a stray comma, and then put back.
    std::string oneLine = replaced(por.substr(0, por.size() - 3), crlf, ",") + crlf + eof;
    std::string itemPerLine = replaced(replaced(por, "\",", "\"" + crlf), ",", crlf);  // texts hold ", " only
    // The step before also broke the comma inside "NYSE, Name". Only there does a blank follow the
    // line end, so this finds and mends exactly those places.
    itemPerLine = replaced(itemPerLine, crlf + " ", ", ");
    // A line that starts with a quote begins a stock. Those line ends are hidden behind a marker
    // while the others become commas, and the next line brings them back.
    std::string stockPerLine = replaced(replaced(por, crlf + "\"", "\r\x01"), crlf, ",");
    stockPerLine = replaced(stockPerLine, "\r\x01", crlf + "\"");
    for (const std::string& variant : {oneLine, itemPerLine, stockPerLine}) {
        ASSERT_NE(variant, por);
        MemoryDisk d;
        putPortfolio(d, saved, "RT");
        d.files["RT.POR"] = variant;
        Headless hh(d);
        hh.run("loRT<ret>", Next::MainMenu);
        ASSERT_TRUE(hh.con.reports().empty()) << variant;
        EXPECT_EQ(porFileText(hh.state), por) << variant;
    }
}

// A load has to read and check all three files before it changes memory. The cases damage each
// file in turn, including the market file, so a reader that stored the stocks too early would be
// caught.
TEST_F(LoadFixture, FailedLoadChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(MemoryDisk&)> damage;
        const char* keys;
        const char* message;
    };
    // The body is captured by value, because the returned function runs later, against a new disk
    // for each case.
    auto replaceFile = [](const char* name, std::string body) {
        return [name, body](MemoryDisk& d) { d.files[name] = body; };
    };
    std::string por = porFileText(saved);
    std::string mkt = mktFileText(saved);
    // The .POR overflow case edits por in place. Initialisers in braces run from top to bottom, so
    // the case above it that cuts off the last item still sees the whole text, but a case added
    // below would get the edited one. The count must be whole and from 0 to 100, and 4E38 lies
    // just past the largest single-precision value, about 3.4E38.
    const Case cases[] = {
        {"no .NUM", [](MemoryDisk& d) { d.files.erase("RT.NUM"); }, "loRT<ret>", "File not found"},
        {"no .POR", [](MemoryDisk& d) { d.files.erase("RT.POR"); }, "loRT<ret>", "File not found"},
        {"no .MKT", [](MemoryDisk& d) { d.files.erase("RT.MKT"); }, "loRT<ret>", "File not found"},
        {"no SEVRANTO", [](MemoryDisk&) {}, "ls", "File not found"},
        {"empty .NUM", replaceFile("RT.NUM", eof), "loRT<ret>", "Input past end"},
        {"short .NUM", replaceFile("RT.NUM", "3,\"x\",1,2" + crlf + eof), "loRT<ret>", "Input past end"},
        {"fewer stocks than the count", replaceFile("RT.NUM", "4,\"\",1,2,3" + crlf), "loRT<ret>", "Input past end"},
        {"last item of the last stock missing", replaceFile("RT.POR", por.substr(0, por.rfind(',')) + crlf + eof),
         "loRT<ret>", "Input past end"},
        {"nine market rows", replaceFile("RT.MKT", mkt.substr(0, mkt.rfind("\"MAR10")) + eof), "loRT<ret>",
         "Input past end"},
        {"count 2.5", replaceFile("RT.NUM", "2.5,\"\",1,2,3" + crlf + eof), "loRT<ret>", "Illegal function call"},
        {"count -1", replaceFile("RT.NUM", "-1,\"\",1,2,3" + crlf + eof), "loRT<ret>", "Illegal function call"},
        {"count 101", replaceFile("RT.NUM", "101,\"\",1,2,3" + crlf + eof), "loRT<ret>", "Illegal function call"},
        {"count 1E+30", replaceFile("RT.NUM", "1E+30,\"\",1,2,3" + crlf + eof), "loRT<ret>", "Illegal function call"},
        {"overflow in .NUM", replaceFile("RT.NUM", "3,\"\",1,2,4E38" + crlf + eof), "loRT<ret>", "Overflow"},
        {"overflow in .POR", replaceFile("RT.POR", por.replace(por.find("100.25"), 6, "-9.9E99")), "loRT<ret>", "Overflow"},
        {"overflow in .MKT", replaceFile("RT.MKT", "\"A\",1D39" + mkt), "loRT<ret>", "Overflow"},
        {"name too long", [](MemoryDisk&) {}, "loTOOLONGNM<ret>", "Bad file number"},
        {"name with a point", [](MemoryDisk&) {}, "loRT.POR<ret>", "Bad file number"},
        {"a path", [](MemoryDisk&) {}, "lo../RT<ret>", "Bad file number"},
        {"a backslash path", [](MemoryDisk&) {}, "lo..\\RT<ret>", "Bad file number"},
        {"a drive alone", [](MemoryDisk&) {}, "loA:<ret>", "Bad file number"},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        putPortfolio(d, saved, "RT");
        c.damage(d);
        Headless hh(d);
        hh.state = h.state;
        // Set by hand because the flattened text leaves it out. A finished load would have made it
        // 11.
        hh.state.currentStock = 4;
        std::string before = everything(hh.state);
        hh.run(c.keys, Next::MainMenu);
        EXPECT_EQ(hh.con.reports(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(everything(hh.state) == before) << c.what;
        EXPECT_EQ(hh.state.currentStock, 4) << c.what;
        EXPECT_EQ(row(hh, 2).substr(0, 9), "Load Save") << c.what << ": back at the main menu";
    }
}

// A space is a character of the name like any other.
TEST_F(LoadFixture, ABaseNameWithASpaceSavesAndLoads) {
    Headless writer(disk);
    writer.state = saved;
    writer.run("snA B<ret>", Next::MainMenu);
    // The streamed part runs only when the assertion fails, and then there is a report, so front()
    // is not called on an empty list.
    ASSERT_TRUE(writer.con.reports().empty()) << writer.con.reports().front();
    for (const char* name : {"A B.NUM", "A B.POR", "A B.MKT"}) EXPECT_EQ(disk.files.count(name), 1u) << name;
    EXPECT_EQ(disk.files["A B.POR"], porFileText(saved));

    h.run("loA B<ret>", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    EXPECT_EQ(h.state.portfolioName, "A B");
    EXPECT_EQ(h.state.stockCount(), 3);
    EXPECT_EQ(porFileText(h.state), porFileText(saved));
}

// The table's last row is a row like the others: a saved set of exactly 100
// stocks loads, takes a day's prices for all of them and no extra stock.
TEST(FullPortfolio, HundredStocksLoadImportADayAndTakeNoMore) {
    MemoryDisk disk;
    const ProgramState full = portfolioOf(maxStocks, 0, "FULL");
    putPortfolio(disk, full, "FULL");
    std::string day;
    // Each line holds a ticker, a volume and a price. The tickers repeat what portfolioOf makes:
    // stock 100 is T10000, with volume 100 and price 1.5.
    for (int k = 1; k <= maxStocks; ++k) day += "T" + std::to_string(100 * k) + "," + std::to_string(k) + ",1.5" + crlf;
    disk.files["DAY.NEW"] = day + eof;
    disk.files["FULL.ADD"] = "EXTRA,1,2,3,4,5,6,7" + crlf + eof;
    Headless h(disk);

    h.run("loFULL<ret>", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    EXPECT_EQ(h.state.stockCount(), 100);
    EXPECT_EQ(porFileText(h.state), porFileText(full));

    // Goes on with the state the load left behind, so the order of the three runs matters.
    h.run("nDAY<ret>", Next::CommandLine);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    EXPECT_EQ(h.state.stockCount(), 100);
    EXPECT_EQ(h.state.stock(100).curPrice, 1.5f);
    EXPECT_EQ(h.state.stock(100).todayVolume, 100);
    // The import moves the former price, 10000.5 for stock 100, into the fourth of the last prices
    // before storing 1.5.
    EXPECT_EQ(h.state.stock(100).lastPrices[4], full.stock(100).curPrice);

    h.run("x<ret>1<ret>", Next::CommandLine);
    // The refusal stands in front of the prompt on the same row, and the count stays at 100.
    const std::string refused = "Portfolio is full: 100 stocks.  Number/stocks (0 Aborts): ";
    EXPECT_EQ(h.screen().rowText(2).substr(0, refused.size()), refused);
    EXPECT_EQ(h.state.stockCount(), 100);
}

TEST_F(LoadFixture, DefaultPortfolioAnyCaseOnDisk) {
    // Removes the RT set, leaving only the default portfolio, which the s key loads without asking
    // for a name.
    disk.files.clear();
    disk.files["sevranto.num"] = numFileText(saved.header);
    disk.files["Sevranto.Por"] = porFileText(saved);
    disk.files["SEVRANTO.MKT"] = mktFileText(saved);
    h.run("ls", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    EXPECT_EQ(h.state.portfolioName, "SEVRANTO");
    EXPECT_EQ(h.state.stockCount(), 3);
    EXPECT_EQ(h.state.market[10].mktDate, "MAR10-0");
}

TEST_F(LoadFixture, ReadsTheMarketFileThatASaveReplaces) {
    // Two market files now differ only in case. Base 7000 would show as MAR10-7000 if the wrong
    // one were read.
    ProgramState stale = portfolioOf(3, 7000, "RT");
    disk.files["RT.mkt"] = mktFileText(stale);
    h.run("loRT<ret>", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    EXPECT_EQ(h.state.market[10].mktDate, "MAR10-0") << "RT.MKT, not RT.mkt";

    // Changing one field and loading it in a new session proves that the save replaced the same
    // file the load reads.
    h.state.market[10].mktDate = "SAVED";
    h.run("sy", Next::MainMenu);
    Headless back(disk);
    back.run("loRT<ret>", Next::MainMenu);
    EXPECT_EQ(back.state.market[10].mktDate, "SAVED");
    EXPECT_EQ(disk.files["RT.mkt"], mktFileText(stale)) << "the other file is left alone";
}

TEST_F(LoadFixture, DriveLetterAndEmptyCount) {
    // With a count of 0 no stock is read, so a .POR with nothing but the end mark is enough. The
    // ten market rows are still read.
    disk.files["RT.NUM"] = "0,\"\",0,0,0" + crlf + eof;
    disk.files["RT.POR"] = eof;
    h.run("loB:rt<ret>", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty());
    EXPECT_EQ(h.state.stockCount(), 0);
    // The name is kept as typed, drive and small letters included, although the files found are
    // called RT.
    EXPECT_EQ(h.state.portfolioName, "B:rt");
    EXPECT_EQ(h.state.currentStock, 11) << "the market loop's count, with no stocks too";
    EXPECT_EQ(h.state.stocks[1].ticker, "T5100") << "rows above the count keep their values";
}

TEST_F(LoadFixture, MenuKeys) {
    struct Case {
        const char* keys;
        const char* row2;
    };
    // In the second case z is not a choice of the menu and is passed over, so the o after it still
    // counts.
    const Case cases[] = {
        {"l", "Sevranto Other Files Quit"},
        {"lzo", "Portfolio name [no ext, .POR assumed] RTN aborts:"},
        {"lo<ret>", "Sevranto Other Files Quit"},  // an empty name goes back to the menu
    };
    for (const Case& c : cases) {
        Headless hh(disk);
        hh.state.portfolioName = "BEFORE";
        hh.run(c.keys, Next::MainMenu);
        EXPECT_EQ(row(hh, 2), c.row2) << c.keys;
        EXPECT_EQ(hh.state.portfolioName, "BEFORE") << c.keys;
        EXPECT_TRUE(hh.con.reports().empty()) << c.keys;
    }
    h.run("l", Next::MainMenu);
    EXPECT_EQ(h.screen().row(), 3) << "the menu line ends its line";
    Headless quit(disk);
    quit.run("lqi", Next::MainMenu);
    EXPECT_EQ(quit.state.portfolioName, "");
    EXPECT_NE(row(quit, 2).substr(0, 9), "Sevranto ") << "Q goes back to the main menu, whose I leaves it";
}

TEST_F(LoadFixture, FilesListingThenLoad) {
    // With the three RT files there are ten names, six to a screen row. The seventh, G.TXT, starts
    // the second row, which the menu then covers.
    for (const char* n : {"A.ADD", "B.NEW", "C", "D.TXT", "E.TXT", "F.TXT", "G.TXT"}) disk.files[n] = "x";
    h.run("lF", Next::MainMenu);
    EXPECT_EQ(row(h, 1), "A       .ADD B       .NEW C            D       .TXT E       .TXT F       .TXT");
    EXPECT_EQ(row(h, 2), "Sevranto Other Files Quit") << "the menu is written over the listing's second row";
    Headless load(disk);
    load.run("lFoRT<ret>", Next::MainMenu);
    EXPECT_TRUE(load.con.reports().empty());
    EXPECT_EQ(load.state.portfolioName, "RT");
    EXPECT_EQ(row(load, 1).substr(0, 1), "A") << "a completed load does not clear the screen";
}

TEST_F(LoadFixture, CommandLineIsDrawnOverTheTitleScreen) {
    // Starts at the title screen, whose drawing has to remain wherever the command line does not
    // write.
    h.run("loRT<ret>", Next::TitleScreen);
    ASSERT_TRUE(h.con.reports().empty());
    EXPECT_EQ(row(h, 2), "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit");
    // The command line's rule is shorter than the title's, so the row keeps the title's full 79
    // characters.
    EXPECT_EQ(row(h, 3), std::string(79, static_cast<char>(205))) << "the command line's 74 over the title's 79";
    // substr counts from 0, so this text begins in column 32.
    EXPECT_EQ(h.screen().rowText(9).substr(31, 14), "\xFE\xFE Sevranto \xFE\xFE");
    EXPECT_EQ(h.screen().rowText(20).substr(34, 10), " Rev: 3.1 ");
}

TEST(PortfolioFilesLoad, EmptyListingIsReported) {
    MemoryDisk disk;
    Headless h(disk);
    h.run("lf", Next::MainMenu);
    EXPECT_EQ(h.con.reports(), std::vector<std::string>{"File not found"});
}

}  // namespace
}  // namespace sevranto

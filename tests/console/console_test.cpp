#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/headless.h"
#include "console/line_printer.h"
#include "console/listing.h"
#include "model/failure.h"
#include "model/indicators.h"
#include "model/screen.h"
#include "platform/disk.h"
#include "screens/menus/inner_menu.h"
#include "temp_folder.h"

namespace sevranto {
namespace {

std::string rowStart(const Screen& s, int row, std::size_t n) { return s.rowText(row).substr(0, n); }

TEST(Screen, ScrollRule) {
    struct Case {
        int row;
        int expectRow;
        bool scrolled;
    };
    for (Case c : {Case{1, 2, false}, Case{23, 24, false}, Case{24, 24, true}, Case{25, 24, true}}) {
        Screen s;
        s.move(1, 1);
        s.put("top");
        s.move(25, 1);
        s.put("bottom");
        s.move(c.row, 5);
        s.lineEnd();
        EXPECT_EQ(s.row(), c.expectRow) << "line end on row " << c.row;
        EXPECT_EQ(s.col(), 1);
        EXPECT_EQ(rowStart(s, 25, 6), "bottom") << "row 25 never scrolls";
        EXPECT_EQ(rowStart(s, 1, 3) == "top", !c.scrolled) << "line end on row " << c.row;
    }
}

TEST(Screen, CharacterInColumn80WrapsToNextRow) {
    Screen s;
    s.move(3, 79);
    s.put("ab");
    EXPECT_EQ(s.cell(3, 80).ch, 'b');
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 1);
    s.move(24, 80);
    s.put("z");
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.cell(23, 80).ch, 'z') << "the wrap on row 24 scrolls";
}

TEST(Screen, ItemPlacementAndTab) {
    struct Case {
        int col;
        std::string item;
        int row, startCol;  // where the item lands
    };
    const Case cases[] = {
        {71, "0123456789", 5, 71},    // exactly the room left
        {72, "0123456789", 6, 1},     // one too long: a line end first
        {1, std::string(85, 'x'), 5, 1},  // longer than a line, but at column 1
    };
    for (const Case& c : cases) {
        Screen s;
        s.move(5, c.col);
        s.item(c.item);
        EXPECT_EQ(s.cell(c.row, c.startCol).ch, static_cast<std::uint8_t>(c.item[0])) << c.col;
    }
    Screen s;
    s.move(5, 3);
    s.tab(10);
    EXPECT_EQ(s.col(), 10);
    EXPECT_EQ(s.row(), 5);
    s.tab(6);
    EXPECT_EQ(s.row(), 6) << "a cursor past the tab column ends the line first";
    EXPECT_EQ(s.col(), 6);
}

TEST(Screen, DumpFormat) {
    Screen s;
    s.setColour(0, 5);
    s.move(9, 32);
    s.put(std::string(1, static_cast<char>(254)));
    std::string d = s.dump();
    auto lines = [&] {
        std::vector<std::string> v;
        std::size_t p = 0;
        while (p < d.size()) {
            auto e = d.find('\n', p);
            v.push_back(d.substr(p, e - p));
            p = e + 1;
        }
        return v;
    }();
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[8], std::string(31, ' ') + "\u25A0" + std::string(48, ' '));
    EXPECT_EQ(lines[25], "--");
    EXPECT_EQ(lines[26 + 8].substr(62, 2), "05");
    EXPECT_EQ(lines[26 + 8].substr(60, 2), "70");
    EXPECT_EQ(lines[26 + 8].size(), 160u);
    EXPECT_EQ(lines[51], "cursor 9 33");
}

TEST(Cp437, RoundTripsEveryGraphicCharacter) {
    EXPECT_EQ(cp437ToUnicode(205), U'\u2550');
    EXPECT_EQ(cp437ToUnicode(196), U'\u2500');
    EXPECT_EQ(cp437ToUnicode(254), U'\u25A0');
    for (int c = 32; c < 256; ++c) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), c == 255 ? 255 : c);
}

TEST(LinePrinter, EightiethCharacterEndsTheLine) {
    MemoryPrinter sink;
    LinePrinter p(sink);
    p.text(std::string(80, 'x')).endLine();
    p.text("ab").endLine();
    EXPECT_EQ(sink.all(), std::string(80, 'x') + "\r\n\r\nab\r\n");
}

TEST(LinePrinter, PlacementTabAndFormFeed) {
    MemoryPrinter sink;
    LinePrinter p(sink);
    p.text("ABCDEF").tab(6).text("a").endLine();
    p.text("ABCDE").tab(6).text("b").endLine();
    p.text(std::string(75, '-')).text("123456").endLine();
    p.formFeed().endLine();
    EXPECT_EQ(sink.all(), "ABCDEF\r\n     a\r\nABCDEb\r\n" + std::string(75, '-') + "\r\n123456\r\n\f\r\n");
}

struct Harness {
    MemoryDisk disk;
    Headless h{disk};
};

TEST(LinePrompt, EchoBackspaceAndLimit) {
    Harness t;
    std::string typed;
    t.h.terminal.add(parseKeyNotation("ab<bs>c<x07><f1>"));
    t.h.terminal.add(std::vector<Key>(300, Key::character('z')));
    t.h.terminal.add({Key::enter()});
    t.h.con.at(5, 1);
    typed = t.h.con.readLine("Name: ");
    EXPECT_EQ(typed, "ac" + std::string(253, 'z'));
    EXPECT_EQ(t.h.terminal.beeps, 2 + 47) << "a control key, a special key and the 47 keys past 255";
    EXPECT_EQ(rowStart(t.h.screen(), 5, 8), "Name: ac");
}

// Keys that arrive together (a paste) are refused together: one beep for a
// run of refused keys, and the line is shown when the paste is read. Keys
// after the refused run still count.
TEST(LinePrompt, APasteIsRefusedWithOneBeep) {
    struct Case {
        const char* name;
        std::vector<Key> paste;
        std::string line;
        int beeps;
    };
    std::vector<Key> megabyte(1 << 20, Key::character('7'));
    std::vector<Key> mixed = parseKeyNotation("ab<x07><f1><x01>c<f2>");
    std::vector<Key> corrected = megabyte;
    for (Key k : parseKeyNotation("<bs>8")) corrected.push_back(k);
    const Case cases[] = {
        {"a megabyte", megabyte, std::string(255, '7'), 1},
        {"two runs of refused keys", mixed, "abc", 2},
        {"a Backspace after the megabyte", corrected, std::string(254, '7') + "8", 1},
    };
    for (const Case& c : cases) {
        Harness t;
        t.h.terminal.paste(c.paste);
        t.h.terminal.add({Key::enter()});
        t.h.con.at(5, 1);
        EXPECT_EQ(t.h.con.readLine("? "), c.line) << c.name;
        EXPECT_EQ(t.h.terminal.beeps, c.beeps) << c.name;
        EXPECT_LE(t.h.terminal.shows, 2) << c.name << ": the line is shown when the paste is read, not at each key";
    }
}

TEST(LinePrompt, RedoFromStart) {
    Harness t;
    t.h.terminal.add(parseKeyNotation("ab, cd<ret>  ab  <ret>"));
    t.h.con.at(5, 1);
    EXPECT_EQ(t.h.con.readText("? "), "ab");
    EXPECT_EQ(rowStart(t.h.screen(), 5, 8), "? ab, cd");
    EXPECT_EQ(rowStart(t.h.screen(), 6, 16), "?Redo from start");
    EXPECT_EQ(rowStart(t.h.screen(), 7, 8), "?   ab  ");
}

TEST(LinePrompt, ControlCBreaksTheProgram) {
    Harness t;
    EXPECT_TRUE(t.h.run("<c-c>", Next::DatePrompts));
    EXPECT_TRUE(t.h.broke);
    ASSERT_FALSE(t.h.con.reports().empty());
    EXPECT_EQ(t.h.con.reports().back(), "*Break");
}

// Control-C echoes nothing: the typed text stays as it was and the break
// report starts on the next line.
TEST(LinePrompt, ControlCLeavesTheLineAndReportsBelowIt) {
    Harness t;
    EXPECT_TRUE(t.h.run("12<c-c>", Next::DatePrompts));
    EXPECT_EQ(t.h.screen().rowText(2).substr(60, 20), "12" + std::string(18, ' '));
    EXPECT_EQ(rowStart(t.h.screen(), 3, 18), "*Break at address ");
    EXPECT_EQ(t.h.screen().row(), 5);
    EXPECT_EQ(t.h.screen().col(), 1);
}

TEST(ErrorReport, MessageAddressAndTwoLineEnds) {
    Harness t;
    t.h.con.at(7, 10).text("x");
    t.h.con.errorReport("File not found");
    std::string row = t.h.screen().rowText(8);
    EXPECT_EQ(row.substr(0, 26), "File not found at address ");
    EXPECT_EQ(row[30], ':');
    for (int i : {26, 27, 28, 29, 31, 32, 33, 34}) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(row[i])));
    EXPECT_EQ(t.h.screen().row(), 10);
}

TEST(DirectoryListing, SixEntriesARowSortedAndCut) {
    Harness t;
    for (const char* n : {"B.POR", "A.NUM", "LONGFILENAME.TEXT", "NOEXT", "C.MKT", "D.NEW", "E.ADD"})
        t.disk.files[n] = "";
    t.h.con.at(4, 1);
    showDirectoryListing(t.h.io.con, t.h.io.disk);
    EXPECT_EQ(t.h.screen().rowText(4).substr(0, 77),
              "A       .NUM B       .POR C       .MKT D       .NEW E       .ADD LONGFILE.TEX");
    EXPECT_EQ(rowStart(t.h.screen(), 5, 12), "NOEXT       ");
    EXPECT_EQ(t.h.screen().row(), 6);
    EXPECT_EQ(t.h.screen().col(), 1);
}

TEST(DirectoryListing, EmptyDirectoryIsFileNotFound) {
    Harness t;
    try {
        showDirectoryListing(t.h.io.con, t.h.io.disk);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message, "File not found");
    }
}

// The build must not fuse a multiply and an add: the commission of one share
// at 13.08 rounds differently when fused.
TEST(FloatingPoint, NoFusedMultiplyAdd) {
    StockRecord s;
    s.numShares = 1;
    s.buyPrice = 13.08f;
    float product = static_cast<float>(static_cast<double>(s.numShares * s.buyPrice) * static_cast<double>(0.008f));
    float stepwise = static_cast<float>(static_cast<double>(product) + 28.0);
    float fused = std::fma(s.numShares * s.buyPrice, 0.008f, 28.0f);
    ASSERT_NE(stepwise, fused) << "the case no longer tells the two apart";
    EXPECT_EQ(indicators::buyCommission(s), stepwise);
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

// A fault of the program's own (here an index outside the table) abandons
// the operation and returns to the command line with the portfolio intact.
TEST(Dispatcher, ProgramFaultIsReportedNotFatal) {
    MemoryDisk disk;
    Headless h(disk);
    h.state.header.stockCount = 1;
    h.state.stocks[1].ticker = "KEEP";
    h.state.selectedCount = 1;
    h.state.selectedStocks[1] = 0;
    EXPECT_FALSE(h.run("", Next::OverviewClear));
    ASSERT_EQ(h.con.reports().size(), 1u);
    EXPECT_EQ(h.con.reports()[0], "Illegal function call");
    EXPECT_EQ(h.screen().rowText(2).substr(0, 4), "Add ");
    EXPECT_EQ(h.state.stocks[1].ticker, "KEEP");
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

TEST(FilePrinter, AppendsEachReportAndReportsAFault) {
    testing::TempFolder temp;
    const std::string dir = temp.path;
    FilePrinter printer(dir + "/PRINTER.PRN");
    printer.send("one\r\n");
    printer.flush();
    printer.send("two\r\n");
    printer.flush();
    EXPECT_EQ(testing::slurp(dir + "/PRINTER.PRN"), "one\r\ntwo\r\n");

    FilePrinter nowhere(dir + "/missing/PRINTER.PRN");
    nowhere.send("lost");
    try {
        nowhere.flush();
        FAIL() << "no fault";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message, "Device Fault");
    }
}

}  // namespace
}  // namespace sevranto

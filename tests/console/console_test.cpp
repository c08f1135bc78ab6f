/*
 * Feeds scripted keys to the console's line prompts, error report and directory listing, then
 * checks the answers returned, the beeps and shows counted by the terminal, and the text and
 * cursor left on the screen. Keys are queued before the prompt that reads them is called. Every
 * test builds a new terminal and console, so no count or cursor position carries over. Screen rows
 * and columns are numbered from 1.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/listing.h"
#include "model/failure.h"
#include "model/screen.h"
#include "platform/disk.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace sevranto {
namespace {

std::string rowStart(const Screen& s, int row, std::size_t n) { return s.rowText(row).substr(0, n); }

// The console on a scripted terminal, as the program has it.
struct Prompt {
    // Must stay declared before con: members are built in declaration order, and con is
    // constructed from this terminal.
    ScriptedTerminal terminal;
    Console con{terminal};
    const Screen& screen() const { return con.screen(); }
};

struct Harness {
    MemoryDisk disk;
    Prompt h;
};

TEST(LinePrompt, EchoBackspaceAndLimit) {
    Harness t;
    std::string typed;
    t.h.terminal.add(parseKeyNotation("ab<bs>c<x07><f1>"));
    // The line holds 255 characters. "ac" takes two, so 253 of these 300 keys fit and 47 are
    // refused, each with its own beep because they are not pasted.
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
    // The first three refused keys form one run; the accepted c ends it, so <f2> starts a second
    // run and a second beep.
    std::vector<Key> mixed = parseKeyNotation("ab<x07><f1><x01>c<f2>");
    std::vector<Key> corrected = megabyte;
    // Backspace removes the last of the 255 kept sevens, which leaves room for the 8.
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
    // The comma makes the first line two answers, so it is refused. The second loses its outer
    // blanks in the returned text but keeps them on screen.
    t.h.terminal.add(parseKeyNotation("ab, cd<ret>  ab  <ret>"));
    t.h.con.at(5, 1);
    EXPECT_EQ(t.h.con.readText("? "), "ab");
    EXPECT_EQ(rowStart(t.h.screen(), 5, 8), "? ab, cd");
    EXPECT_EQ(rowStart(t.h.screen(), 6, 16), "?Redo from start");
    EXPECT_EQ(rowStart(t.h.screen(), 7, 8), "?   ab  ");
}

TEST(ErrorReport, MessageAddressAndTwoLineEnds) {
    Harness t;
    // Leaves the cursor in mid-row, so the report has to move to row 8 first; its two line ends
    // then give row 10.
    t.h.con.at(7, 10).text("x");
    t.h.con.errorReport("File not found");
    std::string row = t.h.screen().rowText(8);
    // 14 characters of message and 12 of " at address " put the first hex digit at index 26.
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
    showDirectoryListing(t.h.con, t.disk);
    // Each entry takes 13 columns: 8 for the name, 4 for the dot and extension, 1 blank. Six make
    // 78, less the final blank.
    EXPECT_EQ(t.h.screen().rowText(4).substr(0, 77),
              "A       .NUM B       .POR C       .MKT D       .NEW E       .ADD LONGFILE.TEX");
    EXPECT_EQ(rowStart(t.h.screen(), 5, 12), "NOEXT       ");
    EXPECT_EQ(t.h.screen().row(), 6);
    EXPECT_EQ(t.h.screen().col(), 1);
}

TEST(DirectoryListing, EmptyDirectoryIsFileNotFound) {
    Harness t;
    try {
        showDirectoryListing(t.h.con, t.disk);
        // FAIL returns from the test, so a listing that throws nothing cannot pass unnoticed.
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message, "File not found");
    }
}

// The line prompts' answers, read off the screen.
class AnswerPrompt : public ::testing::Test {
protected:
    Prompt h;

    // Clearing puts the first prompt on row 1, which the row numbers in the tests rely on.
    void type(std::string_view keys) {
        h.terminal.add(parseKeyNotation(keys));
        h.con.clear();
    }
    std::string row(int r) const { return h.screen().rowText(r).substr(0, 30); }
};

TEST_F(AnswerPrompt, TextWithASecondAnswerIsAskedAgain) {
    type("ab, cd<ret>  ab  <ret>");
    EXPECT_EQ(h.con.readText("Name: "), "ab");
    EXPECT_EQ(row(1), "Name: ab, cd                  ");
    EXPECT_EQ(row(2), "?Redo from start              ");
    EXPECT_EQ(row(3), "Name:   ab                    ");
    EXPECT_EQ(h.screen().row(), 4);
    EXPECT_EQ(h.screen().col(), 1);
}

TEST_F(AnswerPrompt, NumberBeyondFloatOverflowsAndIsAskedAgain) {
    // 1E39 is a well-formed number above the float maximum of about 3.4E38, so it gets an extra
    // "Overflow" row; 12x is only asked again.
    type("1E39<ret>12x<ret>-2.5<ret>");
    EXPECT_EQ(h.con.readNumber("Price: "), -2.5f);
    EXPECT_EQ(row(1), "Price: 1E39                   ");
    EXPECT_EQ(row(2), "Overflow                      ");
    EXPECT_EQ(row(3), "?Redo from start              ");
    EXPECT_EQ(row(4), "Price: 12x                    ");
    EXPECT_EQ(row(5), "?Redo from start              ");
    EXPECT_EQ(row(6), "Price: -2.5                   ");
}

}  // namespace
}  // namespace sevranto

/*
 * Drives the title screen and main menu with typed keys against a fixed system clock, then
 * compares screen rows, files on a memory disk and error reports. The clock's year decides the
 * start: 1985 goes straight to the menu, while 2026 first asks for a date. Further tests take the
 * program clock alone, whose rounding to whole seconds sets both the shown date and the moment of
 * the next redraw. The last ones use a terminal that records the menu line at the first real wait,
 * and check when quitting warns of unsaved changes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/program_clock.h"
#include "platform/disk.h"
#include "screens/menus/main_menu.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

// Padded to 60 columns, so the date and time that follow start in column 61 of row 2.
const std::string menuWords = "Load Save InnerMenu ChgDate Quit                            ";

struct MainMenu : ::testing::Test {
    MemoryDisk disk;
    // Both programs share the disk above, which therefore has to be declared first. They differ in
    // the year, which is what makes the date prompts appear or not.
    Headless in1985{disk, makeLocalTime(1985, 3, 7, 9, 30, 0)};
    Headless in2026{disk, makeLocalTime(2026, 12, 22, 10, 45, 12)};
    // 79 columns are the 60 of the menu words and the 19 of a date and time; column 80 is left out
    // of the comparison.
    static std::string row2(const Headless& h) { return h.screen().rowText(2).substr(0, 79); }
};

TEST_F(MainMenu, TitleScreen) {
    EXPECT_FALSE(in1985.run(""));
    const Screen& s = in1985.screen();
    EXPECT_EQ(s.rowText(3), std::string(79, static_cast<char>(205)) + " ");
    EXPECT_EQ(s.rowText(9).substr(31, 14), "\xFE\xFE Sevranto \xFE\xFE");
    // rowText counts from 0 and cell from 1, so position 31 in the text is column 32 here. The 14
    // characters of the name end in column 45, and column 46 shows that the colour stops there.
    for (int c = 32; c <= 45; ++c) EXPECT_EQ(s.cell(9, c).colour, (Colour{0, 5})) << c;
    EXPECT_EQ(s.cell(9, 46).colour, (Colour{7, 0}));
    EXPECT_EQ(s.rowText(8).substr(28, 22), std::string(22, static_cast<char>(196)));
    EXPECT_EQ(s.rowText(20).substr(7, 64),
              std::string(27, static_cast<char>(205)) + " Rev: 3.1 " + std::string(27, static_cast<char>(205)));
}

TEST_F(MainMenu, In1985TheMenuFollowsTheTitle) {
    in1985.run("");
    EXPECT_EQ(row2(in1985), menuWords + "03-07-1985 09:30:00");
}

TEST_F(MainMenu, AnotherYearAsksForTheMonth) {
    in2026.run("");
    // Only the two month digits are blank; the cursor checked below stands on the first of them.
    EXPECT_EQ(row2(in2026).substr(60), "  -22-2026 10:45:12") << "the month is blanked for typing";
    EXPECT_EQ(in2026.screen().row(), 2);
    EXPECT_EQ(in2026.screen().col(), 61);
    in2026.run("<ret>");
    EXPECT_EQ(row2(in2026), menuWords + "12-22-2026 10:45:12") << "an empty month changes nothing";
}

TEST_F(MainMenu, DateAndTimePrompts) {
    struct Case {
        const char* keys;
        const char* clock;
    };
    // The clock starts at 12-22-2026 10:45:12, and a typed month and day come out in 1985. A typed
    // hour resets the seconds, and an empty minute counts as 0, so 9 and a return give 09:00:00.
    // An empty hour asks for no minute, which is why the second case has one return fewer.
    const Case cases[] = {
        {"3<ret>7<ret>9<ret><ret>", "03-07-1985 09:00:00"},
        {"3<ret>7<ret><ret>", "03-07-1985 10:45:12"},   // an empty hour keeps the time
        {"12<ret>31<ret>23<ret>59<ret>", "12-31-1985 23:59:00"},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless h(d, makeLocalTime(2026, 12, 22, 10, 45, 12));
        h.run(c.keys);
        EXPECT_EQ(row2(h).substr(60), c.clock) << c.keys;
        EXPECT_TRUE(h.con.reports().empty()) << c.keys;
    }
}

TEST_F(MainMenu, RejectedDatesAndTimes) {
    const char* cases[] = {"3<ret><ret>", "2<ret>30<ret>", "13<ret>1<ret>", "x<ret>1<ret>", "123<ret>1<ret>",
                           "3<ret>7<ret>24<ret><ret>", "3<ret>7<ret>9<ret>60<ret>", "3<ret>7<ret>a<ret><ret>"};
    // The first five fail on the date: no day, February 30, month 13, a letter, a number too
    // large. The last three have a good date and fail on the time: hour 24, minute 60, a letter
    // for the hour.
    for (const char* keys : cases) {
        MemoryDisk d;
        Headless h(d, makeLocalTime(2026, 12, 22, 10, 45, 12));
        h.run(keys);
        ASSERT_EQ(h.con.reports().size(), 1u) << keys;
        EXPECT_EQ(h.con.reports()[0], "Illegal function call");
        // Only the words are compared here; what the date shows after an empty day is checked
        // below the loop.
        EXPECT_EQ(row2(h).substr(0, 60), menuWords) << "back on the main menu after " << keys;
    }
    MemoryDisk d;
    Headless h(d, makeLocalTime(2026, 12, 22, 10, 45, 12));
    h.run("3<ret><ret>");
    // The month is shown and not blanked, so the program is on the menu and has not gone back to
    // asking for the date, although the year is still 2026.
    EXPECT_EQ(row2(h).substr(60, 10), "12-22-2026") << "an empty day leaves the date";
}

TEST_F(MainMenu, ChgDateAsksAgain) {
    // In 1985 the start asks nothing, so c is what brings up the prompts. The last return leaves
    // the hour empty and keeps 09:30:00.
    in1985.run("c4<ret>1<ret><ret>");
    EXPECT_EQ(row2(in1985).substr(60), "04-01-1985 09:30:00");
}

TEST_F(MainMenu, QuitAsksAndOnlyYEnds) {
    // run gives false when the program is still waiting at the end of the keys and true when it
    // has ended itself.
    EXPECT_FALSE(in1985.run("q"));
    EXPECT_EQ(row2(in1985).substr(44, 13), "Are you sure?");
    MemoryDisk d;
    Headless again(d, makeLocalTime(1985, 3, 7, 9, 30, 0));
    EXPECT_FALSE(again.run("qn"));
    EXPECT_EQ(row2(again), menuWords + "03-07-1985 09:30:00") << "the redraw blanks the question";
    Headless ends(d, makeLocalTime(1985, 3, 7, 9, 30, 0));
    // A refused question must leave the menu able to ask again; the second round uses capitals to
    // show that case does not matter.
    EXPECT_TRUE(ends.run("qnQY"));
    EXPECT_EQ(ends.screen().rowText(1), std::string(80, ' '));
    EXPECT_EQ(ends.screen().row(), 2);
}

// The save dialog's answers are its own: after it, the main menu waits for
// a new key.
TEST_F(MainMenu, SaveReturnsToTheMenuWithoutTakingItsAnswerAsAKey) {
    const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";
    struct Case {
        const char* keys;
        std::size_t filesWritten;
        bool innerMenu;  // the key after the dialog opened the inner menu
    };
    // The answers q, l, c and Q are main menu keys too. If the menu took the l of "sl" for its
    // own, the load menu would stand on row 2 and the comparison with the menu words would fail.
    // An i behind a finished dialog has to open the inner menu, which shows that a new key is
    // still taken.
    const Case cases[] = {
        {"sy", 3, false}, {"syi", 3, true}, {"sq<ret>", 0, false}, {"sl<ret>", 0, false},
        {"scQ<ret>", 3, false}, {"snNEW<ret>i", 3, true},
    };
    for (const Case& c : cases) {
        MemoryDisk d;
        // Each case has its own disk and program, since the files are counted and an earlier save
        // would add to the number.
        Headless h(d, makeLocalTime(1985, 3, 7, 9, 30, 0));
        h.state.portfolioName = "OLD";
        EXPECT_FALSE(h.run(c.keys)) << c.keys;
        EXPECT_EQ(d.files.size(), c.filesWritten) << c.keys;
        EXPECT_TRUE(h.con.reports().empty()) << c.keys;
        if (c.innerMenu) {
            EXPECT_EQ(h.screen().rowText(2).substr(0, commandWords.size()), commandWords) << c.keys;
        } else {
            EXPECT_EQ(row2(h), menuWords + "03-07-1985 09:30:00") << c.keys << ": waiting on the main menu";
        }
    }
}

// After the load menu's Q the main menu waits for its next key: one typed
// ahead is taken at once, over the load menu's line; with none waiting the
// menu line is drawn again.
TEST_F(MainMenu, LoadMenuQuitGoesBackToTheKeyWait) {
    in1985.run("lq");
    EXPECT_EQ(row2(in1985), menuWords + "03-07-1985 09:30:00");
    MemoryDisk d;
    Headless ahead(d, makeLocalTime(1985, 3, 7, 9, 30, 0));
    ahead.run("lqq");
    // The load menu's words take 26 columns and 18 blanks follow, so the question starts in column
    // 45, as it does over the main menu. No menu line was drawn between the two q keys, or its
    // words would be here.
    EXPECT_EQ(row2(ahead), "Sevranto Other Files Quit " + std::string(18, ' ') + "Are you sure?" + std::string(22, ' '));
}

TEST_F(MainMenu, CommaInADateAnswerIsRedone) {
    in2026.run("3,4<ret>");
    // The message goes to row 3, directly under the prompt on row 2.
    EXPECT_EQ(in2026.screen().rowText(3).substr(0, 16), "?Redo from start");
}

TEST_F(MainMenu, InnerMenuAndBackToTheTitle) {
    in1985.run("i");
    EXPECT_EQ(in1985.screen().rowText(2).substr(0, 75),
              "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ");
    EXPECT_EQ(in1985.screen().rowText(3), std::string(74, static_cast<char>(205)) + std::string(6, ' '));
    // Row 5 is blank because the inner menu has cleared the title screen away; coming back with q
    // has to draw the title again.
    EXPECT_EQ(in1985.screen().rowText(5), std::string(80, ' '));
    MemoryDisk d;
    Headless back(d, makeLocalTime(1985, 3, 7, 9, 30, 0));
    back.run("iq");
    EXPECT_EQ(row2(back), menuWords + "03-07-1985 09:30:00");
    EXPECT_EQ(back.screen().rowText(9).substr(31, 14), "\xFE\xFE Sevranto \xFE\xFE");
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

TEST(ProgramClockText, SecondsRoundFromHundredths) {
    struct Case {
        int ms;  // past 09:30:05
        const char* time;
    };
    // 499 and 500 are the two sides of the boundary: half a second already counts as the next one.
    const Case cases[] = {
        {0, "09:30:05"},   {490, "09:30:05"}, {499, "09:30:05"},
        {500, "09:30:06"}, {990, "09:30:06"},
    };
    for (const Case& c : cases) {
        FixedClock system(makeLocalTime(1985, 3, 7, 9, 30, 5) + std::chrono::milliseconds(c.ms));
        ProgramClock clock(system);
        EXPECT_EQ(clock.timeText(), c.time) << c.ms;
        EXPECT_EQ(clock.dateText(), "03-07-1985") << c.ms;
    }
    FixedClock system(makeLocalTime(1985, 3, 7, 9, 30, 59) + std::chrono::milliseconds(500));
    EXPECT_EQ(ProgramClock(system).timeText(), "09:31:00") << "the rounding carries into the minutes";
}

// The date and the time come from one reading, rounded as a whole, so the
// rounding of the seconds carries into the minute, the hour and the date.
TEST(ProgramClockText, RoundingCarriesIntoTheDate) {
    struct Case {
        int y, mo, d, ms;  // ms past 23:59:59 of that day
        const char* stamp;
    };
    // Just under the half second the day stays. From .500 on, February 28 goes to March 1 in 1985
    // but to February 29 in the leap year 1984, and the last day of December takes the year with
    // it.
    const Case cases[] = {
        {1985, 2, 28, 490, "02-28-1985 23:59:59"},
        {1985, 2, 28, 500, "03-01-1985 00:00:00"},
        {1984, 2, 28, 500, "02-29-1984 00:00:00"},
        {1985, 12, 31, 500, "01-01-1986 00:00:00"},
        {1985, 12, 31, 999, "01-01-1986 00:00:00"},
    };
    for (const Case& c : cases) {
        FixedClock system(makeLocalTime(c.y, c.mo, c.d, 23, 59, 59) + std::chrono::milliseconds(c.ms));
        ProgramClock clock(system);
        const ClockReading r = clock.read();
        // The same moment is read in three ways, as one stamp, as its two halves and through the
        // separate text calls, and none may disagree on the day.
        EXPECT_EQ(r.stamp(), c.stamp);
        EXPECT_EQ(r.date + " " + r.time, c.stamp);
        EXPECT_EQ(clock.dateText() + " " + clock.timeText(), c.stamp);
    }
}

// Typed at 23:59:59.60, after the shown date has carried on to the next day:
// the date and the time typed are set on the day the user sees.
TEST(ProgramClockText, SettingAfterTheCarryWorksOnTheShownDay) {
    FixedClock system(makeLocalTime(1985, 2, 28, 23, 59, 59) + std::chrono::milliseconds(600));
    ProgramClock clock(system);
    // The clock shows 03-01-1985 00:00:00 here although the system is still on February 28.
    // Setting the time on the unrounded day would give 02-28-1985 09:15:00.
    clock.setTime("9:15");
    EXPECT_EQ(clock.read().stamp(), "03-01-1985 09:15:00");
    FixedClock late(makeLocalTime(1985, 2, 28, 23, 59, 59) + std::chrono::milliseconds(600));
    ProgramClock again(late);
    // The time kept is the shown midnight. Keeping 23:59:59.60 instead would round up again and
    // show 03-08-1985, a day after the one typed.
    again.setDate("3-7-85");
    EXPECT_EQ(again.read().stamp(), "03-07-1985 00:00:00");
}

// The main menu redraws its clock when the rounded second changes, at .50 of
// each second: the wait it asks for ends there.
TEST(MainMenuClock, WaitsUntilTheRoundedSecondChanges) {
    struct Case {
        int ms;  // past 09:30:00
        int wait;
    };
    // Below 500 ms the wait is 500 - ms, from there on 1500 - ms: at 490 it is 10, at 999 it is
    // 501. At exactly 500 the second has just changed, so the wait is a full 1000 and not 0.
    const Case cases[] = {{0, 500}, {100, 400}, {490, 10}, {500, 1000}, {600, 900}, {999, 501}};
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless h(d, makeLocalTime(1985, 3, 7, 9, 30, 0) + std::chrono::milliseconds(c.ms));
        EXPECT_FALSE(h.run(""));
        EXPECT_EQ(h.terminal.lastTimeoutMs, c.wait) << c.ms;
    }
}

TEST(ProgramClockText, SettingKeepsTheOtherHalf) {
    // The extra 700 ms make the time show as 10:45:13 and would also show up in a typed time: 7:00
    // with them left in would read 07:00:01.
    FixedClock system(makeLocalTime(2026, 12, 22, 10, 45, 12) + std::chrono::milliseconds(700));
    ProgramClock clock(system);
    clock.setDate("2-28-85");
    EXPECT_EQ(clock.dateText(), "02-28-1985");
    EXPECT_EQ(clock.timeText(), "10:45:13") << "the date leaves the time of day";
    clock.setTime("7:");
    EXPECT_EQ(clock.timeText(), "07:00:00") << "empty minutes are 0, and so are the seconds and hundredths";
    EXPECT_EQ(clock.dateText(), "02-28-1985");
    clock.setTime("23:5");
    EXPECT_EQ(clock.timeText(), "23:05:00");
    // The system clock is moved after the ProgramClock was built and set, and 23:05:00 plus 90
    // seconds is 23:06:30. The clock must therefore read the system each time and add its offset,
    // not keep a fixed time.
    system.set(system.now() + std::chrono::seconds(90));
    EXPECT_EQ(clock.timeText(), "23:06:30") << "the offset holds as the system clock runs on";
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

// Keys from a list; an empty poll returns at once, and the first real wait
// with no key left notes row 2 and ends the run.
class WatchingTerminal : public Terminal {
public:
    explicit WatchingTerminal(std::string_view keys) {
        for (const Key& k : parseKeyNotation(keys)) keys_.push_back(k);
    }
    // Keeps the address and not a copy, so the row noted at the wait is the screen as it stands
    // then. show has to come before the first real wait, which reads through this pointer.
    void show(const Screen& screen, bool) override { shown_ = &screen; }
    std::optional<Key> readKey(int timeoutMs) override {
        if (!keys_.empty()) {
            Key k = keys_.front();
            keys_.pop_front();
            return k;
        }
        // A timeout of 0 is a poll and has to return, because the redraw under test happens after
        // an empty one. Throwing here would end the run too early.
        if (timeoutMs == 0) return std::nullopt;
        rowAtWait = shown_->rowText(2);
        throw OutOfKeys{};
    }
    void beep() override {}
    void pause(const Screen&, int) override {}
    std::string rowAtWait;

private:
    std::deque<Key> keys_;
    const Screen* shown_ = nullptr;
};

// The line is drawn again on the first empty poll after a key, not only when
// the clock's second changes.
TEST(MainMenuRedraw, TheLineIsRedrawnBeforeTheProgramWaits) {
    for (const char* keys : {"qn", "x", "q<f1>"}) {
        WatchingTerminal terminal(keys);
        Console con(terminal);
        MemoryPrinter sink;
        LinePrinter printer(sink);
        // The clock stands still at .100, so the second never changes and cannot be the cause of a
        // redraw.
        FixedClock system(makeLocalTime(1985, 3, 7, 9, 30, 0) + std::chrono::milliseconds(100));
        ProgramClock clock(system);
        MemoryDisk disk;
        Io io{con, printer, clock, disk};
        ProgramState state;
        // Fills row 2 with question marks, so any column the menu fails to draw is seen in the
        // comparison.
        con.at(2, 1).text(std::string(80, '?'));
        EXPECT_THROW(mainMenu(state, io), OutOfKeys) << keys;
        EXPECT_EQ(terminal.rowAtWait.substr(0, 79), menuWords + "03-07-1985 09:30:00") << keys;
    }
}

// Each operation from the loaded sample, then back to the main menu and Q:
// the note under the question says whether the portfolio in memory differs
// from the set last loaded or saved.
TEST(QuitWithChangesNotSaved, TheNoteFollowsEveryOperation) {
    // 55 characters long, which is the width cut out of row 3 below.
    const std::string note = "The portfolio in memory has changes that are not saved.";
    // The change entry takes fifteen answers, fourteen fields and then the question about the
    // weekly closes. That is why the unchanged stock gets one more return, and the changed one
    // gets a return, x and thirteen returns, cut from this string at five characters each.
    const std::string returns14 = "<ret><ret><ret><ret><ret><ret><ret><ret><ret><ret><ret><ret><ret><ret>";
    struct Case {
        const char* what;
        std::string keys;  // after L S, up to the main menu again
        bool note;
    };
    // The pairs tell the rule: a refused import, a view or fields kept as they were leave no note,
    // while the same commands with an effect do. A save or a fresh load after the roll takes the
    // note away again. Changing the program's date or giving up a save does not touch the
    // portfolio.
    const Case cases[] = {
        {"a load alone", "q", false},
        {"the daily import", "nTODAY<ret>q", true},
        {"a daily import refused", "nNOSUCH<ret>q", false},
        {"the weekly roll", "wq", true},
        {"a market day", "mn0308<ret>1<ret>2<ret>3<ret>4<ret>5<ret>6<ret>7<ret>q", true},
        {"the market table viewed", "mvq", false},
        {"a changed stock field", "cs<ret>x<ret>" + returns14.substr(0, 13 * 5) + "qq", true},
        {"a stock change that keeps every field", "cs" + returns14 + "<ret>qq", false},
        {"an added stock", "aNEW<ret>" + returns14 + "qq", true},
        {"the extra stocks", "xy<ret>1<ret>q", true},
        {"the market ROE and P/E", "ic20<ret>15<ret>qq", true},
        {"the printout", "lq", false},
        {"a pick in Select", "ssdq", false},
        {"a roll, then a save", "wqsy", false},
        {"a roll, then a load", "wqlsq", false},
        {"a new date for the program", "qc3<ret>8<ret><ret>", false},
        {"a save dialog given up", "qsn<ret>", false},
    };
    const std::string examples = std::string(SEVRANTO_SOURCE_DIR) + "/examples/";
    const std::string doubleLine = std::string(79, static_cast<char>(205)) + " ";
    for (const Case& c : cases) {
        MemoryDisk disk;
        for (const char* name : {"SEVRANTO.NUM", "SEVRANTO.POR", "SEVRANTO.MKT", "SEVRANTO.ADD", "TODAY.NEW"}) {
            // Opened in binary so that the bytes reach the memory disk unchanged, with no
            // translation of line ends.
            std::ifstream in(examples + name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            disk.files[name] = bytes.str();
        }
        Headless h(disk, makeLocalTime(1985, 3, 7, 9, 30, 0));
        // l and s load the sample and open the inner menu, the case's keys lead back to the main
        // menu, and the added q asks the question. A true result would mean the program ended
        // before it.
        ASSERT_FALSE(h.run("ls" + c.keys + "q")) << c.what;
        EXPECT_EQ(h.screen().rowText(2).substr(44, 13), "Are you sure?") << c.what;
        if (c.note) EXPECT_EQ(h.screen().rowText(3).substr(24, 55), note) << c.what;
        else EXPECT_EQ(h.screen().rowText(3), doubleLine) << c.what;
        EXPECT_FALSE(h.run("qn")) << c.what;
        EXPECT_EQ(h.screen().rowText(3), doubleLine) << c.what << ": the line under the question comes back";
        EXPECT_TRUE(h.run("qy")) << c.what << ": Y ends, note or not";
    }
}

}  // namespace
}  // namespace sevranto

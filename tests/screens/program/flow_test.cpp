// Random keys through every screen, over the sample portfolio and over an
// empty one. After every key the data model's invariants must hold; the
// program may end only by the confirmed Quit or Control-C at a line prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "model/failure.h"
#include "platform/disk.h"
#include "screens/program/flow.h"
#include "screens/program/headless.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";

class RandomKeys : public Terminal {
public:
    RandomKeys(unsigned seed, long budget) : rng_(seed), budget_(budget) {}
    void watch(const ProgramState* state, const Screen* screen) {
        state_ = state;
        screen_ = screen;
    }
    void show(const Screen&, bool) override {}
    void beep() override {}
    void pause(const Screen&, int) override {}
    std::optional<Key> readKey(int timeoutMs) override {
        check();
        if (::testing::Test::HasFatalFailure() || budget_ <= 0) throw OutOfKeys{};
        if (timeoutMs >= 0 && pick(10) == 0) return std::nullopt;  // an idle moment now and then
        --budget_;
        ++used;
        // What the screen asked when this key was given: the main menu's
        // question stands at row 2, column 45.
        askedSure = screen_ && screen_->rowText(2).substr(44, 13) == "Are you sure?";
        last = nextKey();
        return last;
    }
    long used = 0;
    Key last;                // the most recent key given
    bool askedSure = false;  // and whether the Quit question was showing then
    std::string lastKeys;    // the most recent keys, for the failure message

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Key nextKey() {
        static const std::string letters = "aAcClLwWiInNxXpPsSmMfFqQyYdDtTvVoOeE";
        static const std::string other = "0123456789 ,.-\"&HhEe+";
        int r = pick(100);
        Key k;
        if (r < 45) k = Key::character(static_cast<std::uint8_t>(letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))]));
        else if (r < 65) k = Key::enter();
        else if (r < 85) k = Key::character(static_cast<std::uint8_t>(other[static_cast<std::size_t>(pick(static_cast<int>(other.size())))]));
        else if (r < 90) k = Key::backspace();
        else if (r < 93) k = Key::named(SpecialKey::Up);
        else if (r < 96) k = Key::character(static_cast<std::uint8_t>(pick(256)));
        else if (r < 97 && pick(20) == 0) k = Key::ctrlC();
        else k = Key::character('l');
        lastKeys += k.notation();
        if (lastKeys.size() > 300) lastKeys.erase(0, lastKeys.size() - 300);
        return k;
    }
    void check() {
        if (!state_) return;
        const ProgramState& s = *state_;
        ASSERT_GE(s.header.stockCount, 0) << lastKeys;
        ASSERT_LE(s.header.stockCount, 100) << lastKeys;
        ASSERT_EQ(s.header.stockCount, static_cast<float>(s.stockCount())) << "a whole count " << lastKeys;
        ASSERT_GE(s.selectedCount, 0) << lastKeys;
        ASSERT_LE(s.selectedCount, 100) << lastKeys;
        for (int i = 1; i <= static_cast<int>(s.selectedCount); ++i) {
            ASSERT_GE(s.selectedStocks[i], 1) << lastKeys;
            ASSERT_LE(s.selectedStocks[i], s.header.stockCount) << "selected stock in use " << lastKeys;
        }
        bool commandLineShowing = screen_->rowText(2).substr(0, commandWords.size()) == commandWords &&
                                  screen_->row() == 4 && screen_->col() == 1;
        if (commandLineShowing) {
            ASSERT_EQ(s.totalCost, 0) << lastKeys;
            ASSERT_EQ(s.totalCurVal, 0) << lastKeys;
            ASSERT_EQ(s.totalCommission, 0) << lastKeys;
        }
    }

    std::mt19937 rng_;
    long budget_;
    const ProgramState* state_ = nullptr;
    const Screen* screen_ = nullptr;
};

std::map<std::string, std::string> sampleFiles() {
    std::map<std::string, std::string> files;
    fs::path dir = fs::path(SEVRANTO_SOURCE_DIR) / "examples";
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        files[e.path().filename().string()] = buf.str();
    }
    return files;
}

// How the runs of a soak went.
struct SoakResult {
    long keys = 0;
    int quits = 0;    // ended by the confirmed Quit
    int breaks = 0;   // ended by Control-C at a line prompt
    int unended = 0;  // still running when their keys ran out
    std::set<Next> visited;
};

// Checks how a run that ended came to end: the last key given was the "y"
// that answers "Are you sure?", with the screen cleared after it, or
// Control-C.
void checkEnding(const RandomKeys& terminal, const Console& con, bool byBreak, unsigned seed) {
    if (byBreak) {
        EXPECT_EQ(terminal.last.kind, Key::Kind::Break) << "seed " << seed << ": *Break without Control-C "
                                                        << terminal.lastKeys;
        return;
    }
    EXPECT_TRUE(terminal.last.is('y') && terminal.askedSure)
        << "seed " << seed << ": ended without the confirmed Quit " << terminal.lastKeys;
    bool cleared = true;
    for (int r = 1; r <= 25; ++r) cleared = cleared && con.screen().rowText(r) == std::string(80, ' ');
    EXPECT_TRUE(cleared) << "seed " << seed << ": the screen is cleared on the way out";
}

// Runs seeds until the key budget is spent. The dispatch loop is the
// program's own (runScreen from the title screen until End), watched so that
// the screens reached are known.
SoakResult soak(bool withSample, unsigned firstSeed, long keys) {
    SoakResult result;
    for (unsigned seed = firstSeed; result.keys < keys; ++seed) {
        MemoryDisk disk;
        if (withSample) disk.files = sampleFiles();
        RandomKeys terminal(seed, std::min(keys - result.keys, 20000L));
        FixedClock clock(makeLocalTime(1985, 3, 7, 9, 30, 0));
        MemoryPrinter printer;
        Console con(terminal);
        LinePrinter lp(printer);
        ProgramClock programClock(clock);
        Io io{con, lp, programClock, disk};
        ProgramState state;
        terminal.watch(&state, &con.screen());
        // A portfolio is loaded first half the time, so that every screen has stocks to show.
        std::vector<Key> start = parseKeyNotation(withSample && seed % 2 == 0 ? "ls" : "");
        try {
            if (!start.empty()) {
                ScriptedTerminal loader{std::deque<Key>(start.begin(), start.end())};
                Console loadCon(loader);
                Io loadIo{loadCon, lp, programClock, disk};
                try {
                    runProgram(state, loadIo);
                } catch (const OutOfKeys&) {
                }
            }
            for (Next at = Next::TitleScreen; at != Next::End; at = runScreen(at, state, io)) result.visited.insert(at);
            checkEnding(terminal, con, false, seed);
            ++result.quits;
        } catch (const OutOfKeys&) {
            ++result.unended;
        } catch (const Break&) {
            checkEnding(terminal, con, true, seed);
            ++result.breaks;
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return result;
        }
        result.keys += terminal.used;
        if (terminal.used == 0) ++result.keys;  // a run that ended at once still moves on
    }
    return result;
}

// Both ways out were taken and checked, and the keys reached the screens.
void expectCovered(const SoakResult& r, const std::set<Next>& screens) {
    EXPECT_GT(r.quits, 0);
    EXPECT_GT(r.breaks, 0);
    for (Next n : screens) EXPECT_EQ(r.visited.count(n), 1u) << "screen " << static_cast<int>(n) << " not reached";
}

TEST(Soak, RandomKeysOverTheSamplePortfolio) {
    const SoakResult r = soak(true, 1, 120000);
    expectCovered(r, {Next::TitleScreen, Next::MainMenu, Next::DatePrompts, Next::OverviewClear,
                      Next::OverviewNoClear, Next::CommandLine, Next::PortList, Next::StockScreen, Next::SelectMenu,
                      Next::StockReport, Next::ChangeMenu, Next::AddStock, Next::WeeklyRoll, Next::DailyImport,
                      Next::ExtraImport});
}

TEST(Soak, RandomKeysOverAnEmptyPortfolio) {
    const SoakResult r = soak(false, 100001, 80000);
    expectCovered(r, {Next::TitleScreen, Next::MainMenu, Next::DatePrompts, Next::OverviewClear, Next::CommandLine,
                      Next::PortList, Next::StockScreen, Next::SelectMenu, Next::ChangeMenu, Next::AddStock,
                      Next::WeeklyRoll, Next::DailyImport, Next::ExtraImport});
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

std::string rowStart(const Screen& s, int row, std::size_t n) { return s.rowText(row).substr(0, n); }

struct Harness {
    MemoryDisk disk;
    Headless h{disk};
};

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

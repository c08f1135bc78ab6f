// Random keys through every screen, over the sample portfolio and over an
// empty one. After every key the data model's invariants must hold; the
// program may end only by the confirmed Quit or Control-C at a line prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/flow.h"
#include "model/failure.h"
#include "platform/disk.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

// Compared with the start of screen row 2, spaces included. If the program's menu wording changes
// and this does not, the checks on the totals below stop running without any test failing.
const std::string commandWords = "Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ";

// A terminal that draws nothing and answers each read with a random key, after checking the state
// the previous key left. Running out of budget, or a failed check, ends the program from inside
// readKey by throwing OutOfKeys. It does not own the state and screen it watches, so both must
// live as long as reads go on.
class RandomKeys : public Terminal {
public:
    RandomKeys(unsigned seed, long budget) : rng_(seed), budget_(budget) {}
    // Separate from the constructor because the screen belongs to the Console, which is itself
    // built from this terminal. Until it is called, check() does nothing.
    void watch(const ProgramState* state, const Screen* screen) {
        state_ = state;
        screen_ = screen;
    }
    void show(const Screen&, bool) override {}
    void beep() override {}
    void pause(const Screen&, int) override {}
    std::optional<Key> readKey(int timeoutMs) override {
        check();
        // A failed ASSERT only leaves check(), so the run has to be stopped here, before another
        // key hides the state that broke the rule.
        if (::testing::Test::HasFatalFailure() || budget_ <= 0) throw OutOfKeys{};
        // Only a read with a time limit can come back empty, about one in ten. It costs no budget.
        if (timeoutMs >= 0 && pick(10) == 0) return std::nullopt;  // an idle moment now and then
        --budget_;
        ++used;
        return nextKey();
    }
    long used = 0;
    std::string lastKeys;  // the most recent keys, for the failure message

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Key nextKey() {
        static const std::string letters = "aAcClLwWiInNxXpPsSmMfFqQyYdDtTvVoOeE";
        static const std::string other = "0123456789 ,.-\"&HhEe+";
        // Out of 100 draws about 45 are letters, 20 Enter and 20 digits or signs. Control-C needs
        // r to be 96 and then one chance in 20, about one key in 2000, so that runs last;
        // otherwise 96 falls through to 'l', as 97 to 99 do.
        int r = pick(100);
        Key k;
        if (r < 45) k = Key::character(static_cast<std::uint8_t>(letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))]));
        else if (r < 65) k = Key::enter();
        else if (r < 85) k = Key::character(static_cast<std::uint8_t>(other[static_cast<std::size_t>(pick(static_cast<int>(other.size())))]));
        else if (r < 90) k = Key::backspace();
        else if (r < 93) k = Key::special("up");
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
        // Selected entries count from 1 and are stock numbers. Slots past selectedCount are not
        // looked at.
        for (int i = 1; i <= static_cast<int>(s.selectedCount); ++i) {
            ASSERT_GE(s.selectedStocks[i], 1) << lastKeys;
            ASSERT_LE(s.selectedStocks[i], s.header.stockCount) << "selected stock in use " << lastKeys;
        }
        // The words alone are not enough: the cursor must also stand at row 4, column 1. Only then
        // must the running totals be zero; at other moments they may hold a sum in progress.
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
    // Without the folder the map is empty, and the sample test then runs over an empty disk.
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        files[e.path().filename().string()] = buf.str();
    }
    return files;
}

// Runs seeds until the key budget is spent; returns the keys used.
long soak(bool withSample, unsigned firstSeed, long keys) {
    long used = 0;
    for (unsigned seed = firstSeed; used < keys; ++seed) {
        MemoryDisk disk;
        if (withSample) disk.files = sampleFiles();
        // No seed gets more than 20000 keys, so 120000 keys take at least six runs. A run that
        // quits early leaves its share to further seeds.
        RandomKeys terminal(seed, std::min(keys - used, 20000L));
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
        bool ended = false;
        try {
            if (!start.empty()) {
                // The loading keys come from a terminal of their own, over the same state and
                // disk. When they run out, OutOfKeys is caught just below, and the random run
                // starts from the state they left. They do not count as used.
                ScriptedTerminal loader{std::deque<Key>(start.begin(), start.end())};
                Console loadCon(loader);
                Io loadIo{loadCon, lp, programClock, disk};
                try {
                    runProgram(state, loadIo);
                } catch (const OutOfKeys&) {
                }
            }
            runProgram(state, io);
            ended = true;
        } catch (const OutOfKeys&) {
        } catch (const Break&) {
            ended = true;
        }
        if (::testing::Test::HasFatalFailure()) {
            // The seed and the last keys in the message are what is needed to repeat the run.
            ADD_FAILURE() << "seed " << seed;
            return used;
        }
        (void)ended;
        used += terminal.used;
        // Without this the loop would not end if every run stopped before its first key.
        if (terminal.used == 0) ++used;  // a run that ended at once still moves on
    }
    return used;
}

TEST(Soak, RandomKeysOverTheSamplePortfolio) {
    EXPECT_GE(soak(true, 1, 120000), 120000);
}

TEST(Soak, RandomKeysOverAnEmptyPortfolio) {
    // Seeds start far from those of the other test, so the two do not play the same key sequences.
    EXPECT_GE(soak(false, 100001, 80000), 80000);
}

}  // namespace
}  // namespace sevranto

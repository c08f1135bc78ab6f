/*
 * Checks a stock's ten weekly closes on the two paths that change them: a roll, which moves each
 * close back one place and puts the current price last, and typing through the change menu. The
 * fixture gives each stock its own closes and price, so a value in the wrong place or from the
 * wrong stock shows up. Some tests call the roll directly, others feed keys to a headless program
 * started at a given screen. Both read the state and the screen afterwards, and the last test ties
 * both paths to the unsaved-changes flag.
 */
#include <gtest/gtest.h>

#include "platform/disk.h"
#include "screens/maintenance/weekly_update.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

struct WeeklyUpdate : ::testing::Test {
    // Declared ahead of h because members are built in this order and h is constructed from it.
    MemoryDisk disk;
    Headless h{disk};

    // Stock n closed at 10n + 1 ... 10n + 10 and now stands at 100n + 0.5.
    void portfolio(int count) {
        for (int n = 1; n <= count; ++n) {
            StockRecord& s = h.state.stock(n);
            s.ticker = "S" + std::to_string(n);
            // Whole numbers and halves of this size are exact in float, so the tests can compare
            // with EXPECT_EQ and need no tolerance.
            s.curPrice = 100.0f * static_cast<float>(n) + 0.5f;
            for (int w = 1; w <= 10; ++w) s.weekCloses[w] = 10.0f * static_cast<float>(n) + static_cast<float>(w);
        }
        h.state.header.stockCount = static_cast<float>(count);
    }
};

TEST_F(WeeklyUpdate, OneRollMovesEveryStocksClosesBack) {
    portfolio(3);
    EXPECT_EQ(rollWeekCloses(h.state, h.io), Next::CommandLine);
    for (int n = 1; n <= 3; ++n) {
        const StockRecord& s = h.state.stock(n);
        // Stock 2 starts with 21 to 30 and must end with 22 to 30 in places 1 to 9, then 200.5 in
        // place 10. A roll that copied from the newest end down would spread 30 over all of them.
        for (int w = 1; w <= 9; ++w) EXPECT_EQ(s.weekCloses[w], 10.0f * n + (w + 1)) << n << " " << w;
        EXPECT_EQ(s.weekCloses[10], s.curPrice) << n;
    }
    // The roll leaves currentStock one past the last stock, as a counting loop does; with no
    // stocks it ends at 1.
    EXPECT_EQ(h.state.currentStock, 4);
    EXPECT_EQ(h.screen().rowText(2).substr(67, 10), "Set. [RTN]");
    for (int c = 68; c <= 77; ++c) EXPECT_EQ(h.screen().cell(2, c).colour, (Colour{14, 0})) << c;
    EXPECT_EQ(h.screen().colour(), (Colour{7, 0}));
}

TEST_F(WeeklyUpdate, TenRollsWithoutAPriceChangeFillAllTenWithThePrice) {
    portfolio(2);
    // After k rolls the price fills the last k places, so it takes the tenth roll to reach place
    // 1.
    for (int i = 0; i < 10; ++i) rollWeekCloses(h.state, h.io);
    for (int n = 1; n <= 2; ++n)
        for (int w = 1; w <= 10; ++w) EXPECT_EQ(h.state.stock(n).weekCloses[w], h.state.stock(n).curPrice);
}

TEST_F(WeeklyUpdate, RollWithNoStocksChangesNothing) {
    portfolio(1);
    h.state.header.stockCount = 0;  // row 1 holds a stock of an earlier portfolio
    EXPECT_EQ(rollWeekCloses(h.state, h.io), Next::CommandLine);
    EXPECT_EQ(h.state.stock(1).weekCloses[10], 20);
    EXPECT_EQ(h.state.currentStock, 1);
    EXPECT_EQ(h.screen().rowText(2).substr(67, 10), "Set. [RTN]");
}

TEST_F(WeeklyUpdate, WKeyRollsAndReturnsToTheCommandLine) {
    portfolio(1);
    h.run("w", Next::CommandLine);
    EXPECT_EQ(h.state.stock(1).weekCloses[10], 100.5f);
    EXPECT_EQ(h.screen().rowText(2).substr(0, 10), "Add Chg LP");
}

// The entry of the ten closes, reached from the stock entry with "y".
std::string toTheCloses() {
    std::string keys = "s";
    // Fourteen returns keep the fields of the stock entry as they stand; the question after them
    // opens the closes when answered y.
    for (int q = 0; q < 14; ++q) keys += "<ret>";
    return keys + "y<ret>";
}

TEST_F(WeeklyUpdate, TypedClosesLandOldestFirst) {
    portfolio(2);
    std::string keys = "n" + toTheCloses();
    for (int k = 1; k <= 10; ++k) keys += std::to_string(k * 11) + "<ret>";
    h.run(keys, Next::ChangeMenu);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(h.state.stock(2).weekCloses[k], 11.0f * k) << k;
    EXPECT_EQ(h.state.stock(1).weekCloses[10], 20) << "only the stock entered";
    EXPECT_EQ(h.screen().rowText(2).substr(0, 10), "Last Next ") << "back on the change menu";
}

TEST_F(WeeklyUpdate, NothingIsStoredUntilAllTenAreRead) {
    portfolio(1);
    // The keys run out after the third of ten answers, so 5, 6 and 123456 have reached weekEntry
    // while the stock still has its 11.
    h.run(toTheCloses() + "5<ret>6<ret>123456<ret>", Next::ChangeMenu);
    EXPECT_EQ(h.state.stock(1).weekCloses[1], 11);
    EXPECT_EQ(h.state.weekEntry[1], 5);
    EXPECT_EQ(h.state.weekEntry[3], 123456);
    const std::string prompt = "Weekly close, recent last: ";
    EXPECT_EQ(h.screen().rowText(2).substr(0, 34), prompt + "       ") << "the last answer is blanked";
    EXPECT_EQ(h.screen().row(), 2);
    // The prompt is 27 characters long, which puts the cursor on the first blank behind it.
    EXPECT_EQ(h.screen().col(), 28);
}

TEST_F(WeeklyUpdate, AnAnswerThatIsNotANumberIsAskedAgain) {
    portfolio(1);
    std::string keys = toTheCloses() + "abc<ret>";
    // Ten good answers still complete the entry, so abc used up none of the ten places.
    for (int k = 1; k <= 10; ++k) keys += "7<ret>";
    h.run(keys, Next::ChangeMenu);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(h.state.stock(1).weekCloses[k], 7) << k;
}

// The portfolio counts as changed only when a close does: a roll over closes
// that all stand at the price, or the ten closes typed as they were, leave
// it as loaded.
TEST_F(WeeklyUpdate, ChangesAreNotedOnlyWhenACloseChanges) {
    portfolio(1);
    rollWeekCloses(h.state, h.io);
    EXPECT_TRUE(h.state.unsavedChanges) << "a roll that moves the closes";

    h.state.unsavedChanges = false;
    for (int w = 1; w <= 10; ++w) h.state.stock(1).weekCloses[w] = h.state.stock(1).curPrice;
    rollWeekCloses(h.state, h.io);
    EXPECT_FALSE(h.state.unsavedChanges) << "every close already at the price";

    struct Case {
        const char* first;  // the first close typed; the others as they stand
        float stored;
        bool changed;
    };
    // The order matters: the 100.5 case leaves all ten closes at 100.5, and the 7 case needs that
    // for its first close to be the only difference.
    for (const Case& c : {Case{"100.5", 100.5f, false}, Case{"7", 7.0f, true}}) {
        h.state.unsavedChanges = false;
        std::string keys = toTheCloses() + c.first + "<ret>";
        for (int k = 2; k <= 10; ++k) keys += "100.5<ret>";
        h.run(keys, Next::ChangeMenu);
        EXPECT_EQ(h.state.stock(1).weekCloses[1], c.stored);
        EXPECT_EQ(h.state.unsavedChanges, c.changed) << c.first;
    }
}

}  // namespace
}  // namespace sevranto

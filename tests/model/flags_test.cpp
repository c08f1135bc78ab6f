// The flags of a stock's figures at their bounds: the table line's, which
// the screen shows as colours and the page as marks, and the printout's.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "model/flags.h"

namespace sevranto::flags {
namespace {

// change alters a fresh acme, and which picks the one flag to compare, so a row says nothing of
// other flags that its change may move. The lambdas capture nothing, which lets them convert to
// plain function pointers.
struct FlagCase {
    const char* name;
    void (*change)(StockRecord&);
    Flag StockFlags::*which;
    Flag expected;
};

// acme: bought at 20, now 25 after 24; volumes 100 to 400 and 500 today (average 300);
// closes 16 to 25 (average 20.5); PSR 2, P/BV 2.5; break-even 20.92.
const FlagCase flagCases[] = {
    {"price equal to the day before", [](StockRecord& s) { s.curPrice = s.lastPrices[4]; }, &StockFlags::price, Flag::none},
    {"price up on the day before", [](StockRecord& s) { s.curPrice = 24.5f; }, &StockFlags::price, Flag::rise},
    {"price exactly 1.04 times", [](StockRecord& s) { s.lastPrices[4] = 25; s.curPrice = 25 * 1.04f; }, &StockFlags::price, Flag::rise},
    {"price above 1.04 times", [](StockRecord& s) { s.lastPrices[4] = 20; }, &StockFlags::price, Flag::strongRise},
    {"price down on the day before", [](StockRecord& s) { s.curPrice = 23.5f; }, &StockFlags::price, Flag::fall},
    {"price exactly 0.96 times", [](StockRecord& s) { s.lastPrices[4] = 25; s.curPrice = 25 * 0.96f; }, &StockFlags::price, Flag::fall},
    {"price below 0.96 times", [](StockRecord& s) { s.lastPrices[4] = 30; }, &StockFlags::price, Flag::strongFall},
    {"no price the day before: the price is up", [](StockRecord& s) { s.lastPrices[4] = 0; }, &StockFlags::price, Flag::strongRise},
    {"volume equal to its average", [](StockRecord& s) { s.todayVolume = 250; }, &StockFlags::volume, Flag::none},
    {"volumes all zero", [](StockRecord& s) { s.todayVolume = 0; for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 0; }, &StockFlags::volume, Flag::none},
    {"volume above its average", [](StockRecord&) {}, &StockFlags::volume, Flag::rise},
    // 1, 2, 3 and 7 with 7 today average 4: today is exactly 1.75 times.
    {"volume exactly 1.75 times", [](StockRecord& s) { s.lastVolumes[1] = 1, s.lastVolumes[2] = 2, s.lastVolumes[3] = 3, s.lastVolumes[4] = 7; s.todayVolume = 7; }, &StockFlags::volume, Flag::rise},
    {"volume above 1.75 times", [](StockRecord& s) { s.todayVolume = 1500; }, &StockFlags::volume, Flag::strongRise},
    {"volume below its average", [](StockRecord& s) { s.todayVolume = 200; }, &StockFlags::volume, Flag::fall},
    // 3, 4, 5 and 6 with 2 today average 4: today is exactly half.
    {"volume exactly half", [](StockRecord& s) { s.lastVolumes[1] = 3, s.lastVolumes[2] = 4, s.lastVolumes[3] = 5, s.lastVolumes[4] = 6; s.todayVolume = 2; }, &StockFlags::volume, Flag::fall},
    {"volume under half the average", [](StockRecord& s) { s.todayVolume = 50; }, &StockFlags::volume, Flag::strongFall},
    {"psr exactly 1", [](StockRecord& s) { s.salesPerShare = 25; }, &StockFlags::psr, Flag::none},
    {"psr below 1", [](StockRecord& s) { s.salesPerShare = 50; }, &StockFlags::psr, Flag::strongRise},
    {"psr above 1", [](StockRecord&) {}, &StockFlags::psr, Flag::fall},
    {"psr with no sales", [](StockRecord& s) { s.salesPerShare = 0; }, &StockFlags::psr, Flag::none},
    {"price to book exactly 1", [](StockRecord& s) { s.bookValPerShare = 25; }, &StockFlags::priceToBook, Flag::none},
    {"price to book below 1", [](StockRecord& s) { s.bookValPerShare = 30; }, &StockFlags::priceToBook, Flag::strongRise},
    {"price to book above 1", [](StockRecord&) {}, &StockFlags::priceToBook, Flag::fall},
    {"price to book with no book value", [](StockRecord& s) { s.bookValPerShare = 0; }, &StockFlags::priceToBook, Flag::none},
    {"exactly 15 % up", [](StockRecord& s) { s.curPrice = 23; }, &StockFlags::sinceBuy, Flag::strongRise},
    {"14 % up", [](StockRecord& s) { s.curPrice = 22.8f; }, &StockFlags::sinceBuy, Flag::none},
    {"exactly 15 % down", [](StockRecord& s) { s.curPrice = 17; }, &StockFlags::sinceBuy, Flag::bigLoss},
    {"14 % down", [](StockRecord& s) { s.curPrice = 17.2f; }, &StockFlags::sinceBuy, Flag::none},
    {"bought for nothing", [](StockRecord& s) { s.buyPrice = 0; }, &StockFlags::sinceBuy, Flag::none},
    {"more than 15 % above break-even", [](StockRecord&) {}, &StockFlags::net, Flag::strongRise},
    {"above break-even", [](StockRecord& s) { s.curPrice = 22; }, &StockFlags::net, Flag::rise},
    {"below break-even", [](StockRecord& s) { s.curPrice = 20; }, &StockFlags::net, Flag::fall},
    {"far below break-even", [](StockRecord& s) { s.curPrice = 15; }, &StockFlags::net, Flag::bigLoss},
    {"no shares: break-even has no number", [](StockRecord& s) { s.numShares = 0; }, &StockFlags::net, Flag::none},
    {"price above its ten-week average", [](StockRecord&) {}, &StockFlags::timeliness, Flag::strongRise},
    {"price at its ten-week average", [](StockRecord& s) { s.curPrice = 20.5f; }, &StockFlags::timeliness, Flag::none},
};

// Today's volume is part of its own average: with 250 today that is (1000 + 250) / 5 = 250, and
// with 1500 it is 500, a third of today's. The strong bounds for price and volume are exclusive,
// while 15 % since buying is inclusive: 23 on 20 is flagged, 22.8 is not.
TEST(Flags, EachColumnsTestsAtTheirBounds) {
    for (const FlagCase& c : flagCases) {
        SCOPED_TRACE(c.name);
        // A new record for each row, since a change left over from one row would shift the next.
        StockRecord s = fixtures::acme();
        c.change(s);
        // For the net rows, with a break-even of 20.92: 25 is above 1.15 times that (24.06), 22
        // lies between the two, 20 is below break-even, and 15 is below 0.85 times it (17.78).
        EXPECT_EQ(flagsOf(s).*c.which, c.expected);
    }
}

TEST(Flags, APriceWithNoNumberFlagsNoneOfItsFigures) {
    StockRecord s = fixtures::acme();
    // An ordering or equality test with NaN is false, so no such test on the price can raise a
    // flag.
    s.curPrice = std::nanf("");
    StockFlags volumeOnly;
    // The volume flag does not use the price: 500 against an average of 300 is 1.67 times, above
    // the average but not above 1.75 times.
    volumeOnly.volume = Flag::rise;
    EXPECT_EQ(flagsOf(s), volumeOnly);
    // A record with nothing filled in has to come out with no flag at all.
    EXPECT_EQ(flagsOf(StockRecord{}), StockFlags{});
}

// Unlike a FlagCase, a row here gives all the marks at once, in this order: price above the
// ten-week average, price against the day before, volume against its average, price against
// break-even. A change that moves a second mark has to state it or undo it. The row far below
// break-even sets the last price to 15 for that reason, as 15 after 24 would be marked down too.
struct MarkCase {
    const char* name;
    void (*change)(StockRecord&);
    PrintMarks expected;
};

// The printout's bounds count as a strong move, where the table line's do not.
const MarkCase markCases[] = {
    {"acme: 25 after 24 is more than 1.04 times", [](StockRecord&) {}, {true, Mark::up, Mark::none, Mark::up}},
    {"price exactly 1.04 times", [](StockRecord& s) { s.lastPrices[4] = 25; s.curPrice = 25 * 1.04f; }, {true, Mark::up, Mark::none, Mark::up}},
    {"price exactly 0.96 times", [](StockRecord& s) { s.lastPrices[4] = 25; s.curPrice = 25 * 0.96f; }, {true, Mark::down, Mark::none, Mark::none}},
    {"price at its ten-week average, between the break-even bounds", [](StockRecord& s) { s.curPrice = 20.5f; }, {false, Mark::down, Mark::none, Mark::none}},
    {"volume exactly 1.75 times", [](StockRecord& s) { s.lastVolumes[1] = 1, s.lastVolumes[2] = 2, s.lastVolumes[3] = 3, s.lastVolumes[4] = 7; s.todayVolume = 7; }, {true, Mark::up, Mark::up, Mark::up}},
    {"volume exactly half", [](StockRecord& s) { s.lastVolumes[1] = 3, s.lastVolumes[2] = 4, s.lastVolumes[3] = 5, s.lastVolumes[4] = 6; s.todayVolume = 2; }, {true, Mark::up, Mark::down, Mark::up}},
    {"volumes all zero: 0 is 1.75 times 0", [](StockRecord& s) { s.todayVolume = 0; for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = 0; }, {true, Mark::up, Mark::up, Mark::up}},
    {"far below break-even", [](StockRecord& s) { s.curPrice = 15; s.lastPrices[4] = 15; }, {false, Mark::none, Mark::none, Mark::down}},
    // A negative break-even (-0.016128) puts the fall's bound above the rise's: the price lies
    // beyond both, and the fall, tested first, wins.
    {"price beyond both break-even bounds", [](StockRecord& s) { s.buyPrice = 0; s.curPrice = -0.016f; s.lastPrices[4] = 0; s.numShares = -3500; }, {false, Mark::down, Mark::none, Mark::down}},
};

// Inclusive bounds can both hold at once, and then the order of the tests decides. With all
// volumes 0, today is both 1.75 times and half the average, and up is expected. With a break-even
// of -0.016128 the fall's bound is 0.85 times that, -0.01371, and the rise's 1.15 times, -0.01855.
// A price of -0.016 is below the first and above the second, and down is expected. Swapping either
// order changes a printed mark.
TEST(Flags, ThePrintoutsMarksIncludeTheirBounds) {
    for (const MarkCase& c : markCases) {
        SCOPED_TRACE(c.name);
        StockRecord s = fixtures::acme();
        c.change(s);
        // Marks have no weak grade: acme's volume of 500 against 300 is a rise in the table line
        // but gets no mark here.
        EXPECT_EQ(printMarksOf(s), c.expected);
    }
}

}  // namespace
}  // namespace sevranto::flags

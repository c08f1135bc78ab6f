/*
 * Checks the whole message for a window one row short, 80 x 24, and for one whose extra width does
 * not make up for missing rows.
 */
#include "console/size_message.h"

#include <gtest/gtest.h>

namespace sevranto {
namespace {

TEST(TerminalLook, SizeMessageNamesBothSizesAndTheWayOut) {
    EXPECT_EQ(sizeMessage(80, 24), "This window is 80 x 24; Sevranto needs 80 x 25. Enlarge it, or press Q to quit.");
    EXPECT_EQ(sizeMessage(132, 10), "This window is 132 x 10; Sevranto needs 80 x 25. Enlarge it, or press Q to quit.");
}

}  // namespace
}  // namespace sevranto

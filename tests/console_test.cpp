/*
 * Checks that a line end on row 25 scrolls the rows above it only: row 1 loses "top", while row 25
 * keeps "bottom".
 */
#include <gtest/gtest.h>

#include "shell/screen.h"

namespace sevranto {
namespace {

TEST(Screen, LineEndOnRow25ScrollsRowsOneTo24) {
    Screen s;
    s.move(1, 1);
    s.put("top");
    s.move(25, 1);
    s.put("bottom");
    s.lineEnd();
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.col(), 1);
    EXPECT_EQ(s.rowText(25).substr(0, 6), "bottom");
    EXPECT_EQ(s.rowText(1).substr(0, 3), "   ");
}

}  // namespace
}  // namespace sevranto

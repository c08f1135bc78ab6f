/*
 * Checks a text screen of 25 rows and 80 columns, both counted from 1: scrolling, wrapping, the
 * placing of items and the dump. Each case starts from a new Screen, moves the cursor and writes,
 * then reads back cells, rows or the cursor position.
 */
#include "model/screen.h"

#include <gtest/gtest.h>

#include <string>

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
        // The scroll pushes row 1 off the top, so "top" must be gone exactly when a scroll was
        // expected; one comparison covers both outcomes.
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
    // 25 rows of text, the line "--", 25 rows of colours and the cursor line make 52.
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[8], std::string(31, ' ') + "\u25A0" + std::string(48, ' '));
    EXPECT_EQ(lines[25], "--");
    // Each cell takes two characters in the colour rows, so column 32 starts at 31 x 2 = 62 and a
    // full row is 160 long. Column 31 was not written and still shows 70.
    EXPECT_EQ(lines[26 + 8].substr(62, 2), "05");
    EXPECT_EQ(lines[26 + 8].substr(60, 2), "70");
    EXPECT_EQ(lines[26 + 8].size(), 160u);
    EXPECT_EQ(lines[51], "cursor 9 33");
}

}  // namespace
}  // namespace sevranto

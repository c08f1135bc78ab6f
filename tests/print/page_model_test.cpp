// The page model: the printer file's bytes laid on fanfold pages of 66 lines
// of 80 columns.
#include "page_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace sevranto::print;

namespace {

// A page as the lines that carry something: line number from 1 to its strikes.
using Lines = std::map<int, std::vector<std::string>>;

// Keeps just the lines that carry print, keyed from 1, so an expected page need not spell out 66
// lines. A blank page becomes an empty map but still holds its place in the vector.
std::vector<Lines> printed(const std::vector<Page>& pages) {
    std::vector<Lines> out;
    for (const Page& page : pages) {
        Lines lines;
        for (int i = 0; i < linesPerPage; ++i)
            if (!page.lines[static_cast<std::size_t>(i)].strikes.empty())
                lines[i + 1] = page.lines[static_cast<std::size_t>(i)].strikes;
        out.push_back(lines);
    }
    return out;
}

std::string numberedLines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "L" + std::to_string(i) + "\r\n";
    return s;
}

Lines numberedPage(int from, int to, int firstLine = 1) {
    Lines lines;
    for (int i = from; i <= to; ++i) lines[firstLine + i - from] = {"L" + std::to_string(i)};
    return lines;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Lines> pages;
};

// googletest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Must stay above the table: objects at namespace scope are initialised in the order they are
// defined, and cases copies these strings.
const std::string x75(75, 'x'), x80(80, 'x');

const std::vector<Case> cases = {
    {"CR LF ends a line", "AB\r\nCD\r\n", {{{1, {"AB"}}, {2, {"CD"}}}}},
    {"LF alone feeds and returns to column 1", "ab\ncd", {{{1, {"ab"}}, {2, {"cd"}}}}},
    {"last line without a line end", "A\r\nB", {{{1, {"A"}}, {2, {"B"}}}}},
    {"CR alone overprints from column 1", "abc\r___\r\n", {{{1, {"abc", "___"}}}}},
    {"overprint into blank columns joins the line", "ab\r   cd", {{{1, {"ab cd"}}}}},
    {"overprint over part of a line", "Total\r  __\r\n", {{{1, {"Total", "  __"}}}}},
    {"the same glyph struck again adds nothing", "bold\rbold", {{{1, {"bold"}}}}},
    {"CR CR LF is one line end", "a\r\r\nb", {{{1, {"a"}}, {2, {"b"}}}}},
    {"tab moves to the next multiple of 8",
     "a\tb\r\n\tc\r\n1234567\t8\r\n12345678\t9",
     {{{1, {"a       b"}}, {2, {"        c"}}, {3, {"1234567 8"}}, {4, {"12345678        9"}}}}},
    {"tab near the right margin stops at it", x75 + "\tZ", {{{1, {x75}}, {2, {"Z"}}}}},
    {"tab on a full line wraps", x80 + "\tZ", {{{1, {x80}}, {2, {"        Z"}}}}},
    {"the 81st character wraps to the next line", x80 + "yz", {{{1, {x80}}, {2, {"yz"}}}}},
    {"80 characters and a line end take one line", x80 + "\r\nB", {{{1, {x80}}, {2, {"B"}}}}},
    {"form feed at the very start does nothing", "\fA\r\n", {{{1, {"A"}}}}},
    {"form feed starts a page at its first line", "A\r\n\fB", {{{1, {"A"}}}, {{1, {"B"}}}}},
    {"form feed and line end: the page starts with an empty line", "A\r\n\f\r\nB", {{{1, {"A"}}}, {{2, {"B"}}}}},
    {"form feed in the middle of a line", "ab\fcd", {{{1, {"ab"}}}, {{1, {"cd"}}}}},
    {"two form feeds eject one page", "A\f\fB", {{{1, {"A"}}}, {{1, {"B"}}}}},
    {"a page fed but not printed on is kept", "A\f\r\n\fB", {{{1, {"A"}}}, {}, {{1, {"B"}}}}},
    {"blank paper after the last print stays in the printer", "A\r\n\f\r\n\r\n", {{{1, {"A"}}}}},
    {"a file of line ends prints one blank page", "\r\n\r\n", {{}}},
    {"byte 26 and NUL in the text",
     std::string("A\x1a"
                 "B\0C\r\n",
                 7),
     {{{1,
        {"A\x1a"
         "B C"}}}}},
    {"control bytes print as glyphs", "\x01\x08\x1b\x7f", {{{1, {"\x01\x08\x1b\x7f"}}}}},
    {"the marks 175 and 164", "12.50\xaf 9.75\xa4", {{{1, {"12.50\xaf 9.75\xa4"}}}}},
    {"the 67th line starts page 2", numberedLines(1, 67), {numberedPage(1, 66), numberedPage(67, 67)}},
    {"66 lines then a form feed: no blank page between",
     numberedLines(1, 66) + "\f\r\nX",
     {numberedPage(1, 66), {{2, {"X"}}}}},
    {"a line of 200 bytes wraps over three lines",
     std::string(200, 'w'),
     {{{1, {std::string(80, 'w')}}, {2, {std::string(80, 'w')}}, {3, {std::string(40, 'w')}}}}},
    {"wrapping on the last line of a page continues on the next page",
     numberedLines(1, 65) + x80 + "Q",
     {[] {
          Lines l = numberedPage(1, 65);
          l[66] = {x80};
          return l;
      }(),
      {{1, {"Q"}}}}},
};

class PageModelTable : public ::testing::TestWithParam<Case> {};

TEST_P(PageModelTable, LaysTheBytesOnThePaper) {
    const Case& c = GetParam();
    EXPECT_EQ(printed(paginate(c.bytes)), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Bytes, PageModelTable, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    // googletest accepts only letters, digits and underscores here and wants unique names, so two
    // cases must not differ in punctuation alone. The cast keeps a negative char out of isalnum.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(PageModel, FourBlocksOfSixteenLinesFillAPageAndTheFifthFollowsTheFormFeed) {
    std::string bytes;
    for (int block = 1; block <= 5; ++block) {
        for (int line = 1; line <= 16; ++line) bytes += line == 1 ? "Block " + std::to_string(block) + "\r\n" : "\r\n";
        if (block == 4) bytes += "\f\r\n";
    }
    const auto pages = printed(paginate(bytes));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (Lines{{1, {"Block 1"}}, {17, {"Block 2"}}, {33, {"Block 3"}}, {49, {"Block 4"}}}));
    EXPECT_EQ(pages[1], (Lines{{2, {"Block 5"}}}));
}

TEST(PageModel, OverprintingKeepsAtMostEightLayers) {
    std::string bytes;
    for (char c = 'A'; c <= 'Z'; ++c) bytes += std::string(1, c) + "\r";
    const auto pages = paginate(bytes);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines[0].strikes, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H"}));
}

TEST(PageModel, PiecesOfAnySizeGiveTheSamePages) {
    std::string bytes = numberedLines(1, 70) + "ab\r__\tc\f\r\n" + std::string(1, '\0') + x80 + "yz\f";
    const auto whole = paginate(bytes);
    for (std::size_t piece : {1u, 3u, 64u}) {
        std::vector<Page> pages;
        Paper paper([&pages](const Page& p) { pages.push_back(p); });
        // substr shortens the last piece to what is left. finish() comes once, after the last
        // piece and before the pages are compared.
        for (std::size_t i = 0; i < bytes.size(); i += piece) paper.feed(std::string_view(bytes).substr(i, piece));
        paper.finish();
        EXPECT_EQ(pages, whole) << "pieces of " << piece;
    }
}

TEST(PageModel, AnyByteSequenceGivesFullPages) {
    // Every byte value, many times over, in a fixed pseudo-random order.
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps on overflow by definition, so the bytes are the same in every
        // run. They are taken from bits 16 to 23 because the lowest bits of such a generator
        // repeat quickly; bit 0 merely alternates.
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    const auto pages = paginate(bytes);
    ASSERT_FALSE(pages.empty());
    for (const Page& page : pages) {
        for (const Line& line : page.lines) {
            EXPECT_LE(line.strikes.size(), maxStrikes);
            for (const std::string& s : line.strikes) {
                EXPECT_LE(s.size(), static_cast<std::size_t>(columnsPerLine));
                // These four bytes move the print position and must not be stored as glyphs,
                // unlike other control bytes, which do print.
                EXPECT_EQ(s.find_first_of("\r\n\f\t"), std::string::npos);
                // Trailing blanks are never kept, and a strike may not be empty either, since
                // back() needs a character.
                EXPECT_NE(s.back(), ' ');
            }
        }
    }
}

}  // namespace

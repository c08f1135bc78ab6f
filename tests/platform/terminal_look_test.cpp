/*
 * Checks the decisions behind the screen's appearance as plain functions, without opening a
 * terminal. They cover the numbering of colour pairs, the attributes that replace missing colours,
 * the wrapping of a message to a narrow window, and the refusal of unusable TERM values. Most
 * tests walk a table of inputs and results; the TERM test also feeds the suggested value back into
 * the check.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/curses_terminal.h"
#include "platform/terminal_look.h"
#include "platform/terminfo.h"

namespace sevranto {
namespace {

TEST(TerminalLook, ColourPairsFillTheTableWithNormalAsPairZero) {
    EXPECT_EQ(colourPair(7, 0), 0);
    // Distinct values, a smallest of 0 and a largest of count - 1 together prove that the pairs
    // fill the table without gaps. With 16 foregrounds and 8 backgrounds that is 128 pairs, 0 to
    // 127.
    for (int foregrounds : {8, 16}) {
        std::set<int> seen;
        for (int fg = 0; fg < foregrounds; ++fg)
            for (int bg = 0; bg < 8; ++bg) seen.insert(colourPair(fg, bg));
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(foregrounds * 8)) << "two colours share a pair";
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), foregrounds * 8 - 1) << "a pair beyond the table";
    }
}

TEST(TerminalLook, EveryMarkStaysVisibleWhateverTheTerminalHas) {
    struct Case {
        Colour colour;
        bool blank;
        int colours, pairs;
        CellLook expect;
    };
    const short yellowPair = colourPair(14, 0), headingPair = colourPair(0, 7);
    // With 8 colours, yellow is 14 and becomes 14 - 8 = 6 plus bold. Without colours a blank cell
    // still shows its background through reverse, but gets no underline, which would draw a line
    // where there is no text.
    const Case cases[] = {
        // 256 colours: every colour is a pair of its own, no attributes.
        {palette::normal, false, 256, 65536, {0, false, false, false}},
        {palette::yellow, false, 256, 65536, {yellowPair, false, false, false}},
        {palette::inverse, false, 256, 65536, {headingPair, false, false, false}},
        // 8 colours: a bright foreground is its dark colour in bold.
        {palette::yellow, false, 8, 64, {colourPair(6, 0), true, false, false}},
        {palette::onMagenta, false, 8, 64, {colourPair(0, 5), false, false, false}},
        {palette::normal, false, 8, 64, {0, false, false, false}},
        // No colours: background in reverse, bright in bold, a coloured
        // foreground on black underlined unless blank.
        {palette::normal, false, 0, 0, {0, false, false, false}},
        {palette::inverse, false, 0, 0, {0, false, true, false}},
        {palette::onMagenta, true, 0, 0, {0, false, true, false}},
        {palette::yellow, false, 0, 0, {0, true, false, false}},
        {palette::cyan, false, 0, 0, {0, false, false, true}},
        {palette::cyan, true, 0, 0, {0, false, false, false}},
        {palette::whiteOnGreen, false, 0, 0, {0, false, true, false}},
        {Colour{15, 4}, false, 0, 0, {0, true, true, false}},
    };
    for (const Case& c : cases) {
        CellLook got = cellLook(c.colour, c.blank, c.colours, c.pairs);
        EXPECT_EQ(got, c.expect) << int(c.colour.fg) << " on " << int(c.colour.bg) << " with " << c.colours
                                 << " colours: pair " << got.pair << " bold " << got.bold << " reverse "
                                 << got.reverse << " underline " << got.underline;
    }
}

TEST(TerminalLook, WrappedMessageKeepsItsWordsWithinTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> expect;
    };
    // At width 10, "This window" needs 11 columns, so "This" stands alone, while "window is" fits
    // with 9. A word longer than the width is cut: "Enlarge" at 4 gives "Enla" and "rge", and "rge
    // it" would again be too long. Width 0 has room for nothing and gives no lines.
    const Case cases[] = {
        {"This window is 20 x 5", 80, {"This window is 20 x 5"}},
        {"This window is 20 x 5", 10, {"This", "window is", "20 x 5"}},
        {"Enlarge it", 4, {"Enla", "rge", "it"}},
        {"a  b", 1, {"a", "b"}},
        {"anything", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.expect) << c.text << " in " << c.width;
}

TEST(TerminalType, RefusedWithOneLineNamingTermAndAWorkingValue) {
    struct Case {
        const char* term;
        std::string says;  // empty: the terminal type is accepted
    };
    // The accepted rows need the terminfo entries of those types on the machine that runs the
    // test.
    const Case cases[] = {
        {nullptr, "TERM is not set"},
        {"", "TERM is not set"},
        {"no-such-terminal-type", "TERM=no-such-terminal-type is not a terminal type this system knows"},
        {"dumb", "TERM=dumb cannot place the cursor"},
        {"xterm-256color", ""},
        {"tmux-256color", ""},
        {"vt100", ""},
        {"xterm-mono", ""},
        {"linux", ""},
    };
    for (const Case& c : cases) {
        const std::string name = c.term ? c.term : "(unset)";
        auto problem = terminalTypeProblem(c.term);
        if (c.says.empty()) {
            EXPECT_FALSE(problem.has_value()) << name << ": " << problem.value_or("");
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << name;
        EXPECT_EQ(problem->rfind(c.says, 0), 0u) << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
        // The message may itself begin with "TERM=", as it does for dumb, so the last one is the
        // suggestion. Everything after it is taken as the value, so the message has to end there.
        auto at = problem->rfind("TERM=");
        ASSERT_NE(at, std::string::npos) << *problem;
        std::string suggested = problem->substr(at + 5);
        // The suggestion must pass the same check, or the user would be sent from one refusal to
        // the next.
        EXPECT_FALSE(terminalTypeProblem(suggested.c_str()).has_value()) << name << " suggests " << suggested;
    }
}

}  // namespace
}  // namespace sevranto

/*
 * Runs textAnswer, numberAnswer and leadingNumber over tables of lines and compares the results
 * exactly. The first two judge a whole line: redo rejects its form, and numberAnswer reports a
 * number too large for a float separately, as overflow. leadingNumber has no redo: it reads as far
 * as the text is a number, gives 0 when there is none, and an empty optional when the number is
 * too large. The tests share no state, and a failure names its line or item.
 */
#include "model/answer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace sevranto {
namespace {

// text counts only when redo is false; rows that expect a redo leave it empty.
struct TextCase {
    const char* line;
    bool redo;
    const char* text;
};

TEST(AnswerText, Conversion) {
    // A quote opens a quoted text only as the first character after the blanks, as the row a"b
    // shows. Inside it commas and blanks are kept, and a missing end quote takes the rest of the
    // line. After the end quote only blanks may follow.
    const TextCase cases[] = {
        {"", false, ""},
        {"   ", false, ""},
        {"  ab  ", false, "ab"},
        {"\t ab", false, "ab"},
        {"Mixed Case", false, "Mixed Case"},
        {"a\"b", false, "a\"b"},
        {"ab, cd", true, ""},
        {"ab,", true, ""},
        {",", true, ""},
        {"\"ab, cd\"", false, "ab, cd"},
        {"  \" x y \"  ", false, " x y "},
        {"\"\"", false, ""},
        {"\"open to the end, ", false, "open to the end, "},
        {"\"ab\" x", true, ""},
        {"\"ab\",cd", true, ""},
    };
    for (const auto& c : cases) {
        TextAnswer a = textAnswer(c.line);
        EXPECT_EQ(a.redo, c.redo) << "line [" << c.line << "]";
        if (!c.redo) {
            EXPECT_EQ(a.text, c.text) << "line [" << c.line << "]";
        }
    }
}

enum class Outcome { Value, Redo, Overflow };

struct NumberCase {
    std::string line;
    Outcome outcome;
    float value;
};

// The float next above 1, which is 1 + 2^-23. The long decimal row below lies just under the
// midpoint between this and the following float, so this one is the nearest.
const float afterOne = std::nextafter(1.0f, 2.0f);

TEST(AnswerNumber, Conversion) {
    // Overflow starts at the midpoint between FLT_MAX and 2^128, about 3.40282356779733662E38: the
    // row ending in 3366 rounds down to FLT_MAX, the one ending in 3367 overflows. In hexadecimal,
    // FFFFFF and 26 zeros is (2^24 - 1) * 2^104, FLT_MAX itself. A fault of form outranks size, so
    // 1E39x is a redo and not an overflow.
    const NumberCase cases[] = {
        {"", Outcome::Value, 0},
        {"    ", Outcome::Value, 0},
        {"12", Outcome::Value, 12},
        {"  -3.5  ", Outcome::Value, -3.5f},
        {"+7", Outcome::Value, 7},
        {".5", Outcome::Value, 0.5f},
        {"5.", Outcome::Value, 5},
        {"0.1", Outcome::Value, 0.1f},
        {"1E3", Outcome::Value, 1000},
        {"1e3", Outcome::Value, 1000},
        {"2.5D2", Outcome::Value, 250},
        {"2.5d-2", Outcome::Value, 0.025f},
        {"1E+2", Outcome::Value, 100},
        {"1E", Outcome::Value, 1},
        {"-0", Outcome::Value, 0},
        {"0E999999", Outcome::Value, 0},
        {"16777217", Outcome::Value, 16777216},
        // straight to float: through double this would round twice, to 1.00000024
        {"1.000000178813934326171874", Outcome::Value, afterOne},
        {"3.4028235E38", Outcome::Value, FLT_MAX},
        {"3.4028235677973366E38", Outcome::Value, FLT_MAX},
        {"1E-40", Outcome::Value, 1E-40f},
        {"1E-50", Outcome::Value, 0},
        {"1E-99999999999999999999", Outcome::Value, 0},
        {"&H1F", Outcome::Value, 31},
        {"&h1f", Outcome::Value, 31},
        {"&HFFFF", Outcome::Value, 65535},
        {"&O17", Outcome::Value, 15},
        {"&o17  ", Outcome::Value, 15},
        {"&17", Outcome::Value, 15},
        {"&H1000003", Outcome::Value, 16777220},  // a tie, to even
        {"&HFFFFFF" + std::string(26, '0'), Outcome::Value, FLT_MAX},
        {"&O1" + std::string(42, '0'), Outcome::Value, std::ldexp(1.0f, 126)},
        {"12abc", Outcome::Redo, 0},
        {"1,2", Outcome::Redo, 0},
        {"1 2", Outcome::Redo, 0},
        {"abc", Outcome::Redo, 0},
        {"-", Outcome::Redo, 0},
        {".", Outcome::Redo, 0},
        {"E5", Outcome::Redo, 0},
        {"\t5", Outcome::Redo, 0},
        {"5\t", Outcome::Redo, 0},
        {"1E5E5", Outcome::Redo, 0},
        {"&H", Outcome::Redo, 0},
        {"&", Outcome::Redo, 0},
        {"&O8", Outcome::Redo, 0},
        {"&HG", Outcome::Redo, 0},
        {"-&H10", Outcome::Redo, 0},
        {"1E39x", Outcome::Redo, 0},
        {"3.5E38", Outcome::Overflow, 0},
        {"3.4028235677973367E38", Outcome::Overflow, 0},
        {"-1E39", Outcome::Overflow, 0},
        {"1E99999999999999999999", Outcome::Overflow, 0},
        {"&HFFFFFF8" + std::string(25, '0'), Outcome::Overflow, 0},  // the tie rounds up to 2^128
        {"&H1" + std::string(32, '0'), Outcome::Overflow, 0},
        {"&O" + std::string(43, '7'), Outcome::Overflow, 0},
    };
    for (const auto& c : cases) {
        NumberAnswer a = numberAnswer(c.line);
        EXPECT_EQ(a.redo, c.outcome == Outcome::Redo) << "line [" << c.line << "]";
        EXPECT_EQ(a.overflow, c.outcome == Outcome::Overflow) << "line [" << c.line << "]";
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(a.value, c.value) << "line [" << c.line << "]";
            // 0 == -0 holds, so a negative zero from the line -0 would slip past the comparison
            // above.
            EXPECT_FALSE(std::signbit(a.value) && a.value == 0) << "line [" << c.line << "]";
        }
    }
}

struct ItemCase {
    const char* item;
    std::optional<float> value;
};

// Where numberAnswer asks for a redo, 12abc gives 12 here. &H10 gives 0 because hexadecimal is not
// read, and 1E39abc is still too large once its tail is cut.
TEST(AnswerLeadingNumber, ReadsTheNumericPartOnly) {
    const ItemCase cases[] = {
        {"12.5", 12.5f},
        {"  7", 7.0f},
        {"12abc", 12.0f},
        {"1.5E2xyz", 150.0f},
        {"3D1", 30.0f},
        {"2.5d-1", 0.25f},
        {"-.5", -0.5f},
        {"+.5", 0.5f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"-", 0.0f},
        {".", 0.0f},
        {"1E", 1.0f},
        {"1E+", 1.0f},
        {"&H10", 0.0f},
        {"1,2", 1.0f},
        {"12 34", 12.0f},
        {"\"5\"", 0.0f},
        {"1E-60", 0.0f},
        {"3.4028235E38", FLT_MAX},
        {"1E39", std::nullopt},
        {"-1E39", std::nullopt},
        {"1E39abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.item), c.value) << "item [" << c.item << "]";
}

}  // namespace
}  // namespace sevranto

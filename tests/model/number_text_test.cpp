/*
 * Pins down, character by character, how numbers and strings become text. Tables of cases go
 * through plainNumberText(), whose flag chooses between the screen form and the file form, and
 * through formattedText(), which lays a number or a string into a template. The tables place
 * values on both sides of each limit, and the remarks beside them give the digits or the excess
 * width that decide the case. The last test checks the width as a general rule over combinations
 * of templates and values.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace sevranto {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

struct PlainCase {
    float value;
    // The expected text; the file form's table uses this member as well.
    const char* screen;
};

TEST(NumberTextPlain, ScreenForm) {
    // The first position holds the minus or a space, and a space follows the number. No 0 stands
    // before the point, and negative zero shows no minus. At most seven digits are kept, and the
    // fixed form needs them to fit in seven decimals: .0123456 does, while 0.01234567 would take
    // eight and goes to the exponent form.
    const PlainCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {100.0f, " 100 "},
        {12.0f, " 12 "},
        {-3.5f, "-3.5 "},
        {0.5f, " .5 "},
        {0.05f, " .05 "},
        {-0.25f, "-.25 "},
        {1.1f, " 1.1 "},  // 1.10000002: the ninth digit does not survive
        {123456.7f, " 123456.7 "},
        // fixed form up to seven integer digits
        {1234567.0f, " 1234567 "},
        {-1234567.0f, "-1234567 "},
        {12345678.0f, " 1.234568E+07 "},
        {-12345678.0f, "-1.234568E+07 "},
        {10000000.0f, " 1E+07 "},
        {1.5E+09f, " 1.5E+09 "},
        {-1.5E+09f, "-1.5E+09 "},
        // fixed form down to an exponent of -7
        {0.0000001f, " .0000001 "},
        {0.00000012f, " 1.2E-07 "},
        {1.5E-08f, " 1.5E-08 "},
        {-1.5E-08f, "-1.5E-08 "},
        {1.5E-09f, " 1.5E-09 "},
        {0.0123456f, " .0123456 "},
        {0.01234567f, " 1.234567E-02 "},
        {-0.01234567f, "-1.234567E-02 "},
        // rounding to seven digits with a carry into a new digit
        {1.9999999f, " 2 "},  // 1.99999988
        {-1.9999999f, "-2 "},
        {9999999.0f, " 9999999 "},
        // 9.9999995 is the float 9.99999905: no carry
        {9.9999995f, " 9.999999 "},
        // the nine digits 1.00024450 round half up, although the value
        // itself lies below the half
        {1.00024449825286865234375f, " 1.000245 "},
        {FLT_MAX, " 3.402823E+38 "},
        {-FLT_MAX, "-3.402823E+38 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        {inf, " NMF "},
        {-inf, " NMF "},
        {nan, " NMF "},
    };
    for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value, false), c.screen) << "value " << c.value;
}

TEST(NumberTextPlain, FileFormHasNoSignPositionOrTrailingSpace) {
    // Digits and the choice of form are those of the screen, so 12345678 still becomes
    // 1.234568E+07; just the two spaces are gone.
    const PlainCase cases[] = {
        {12.5f, "12.5"},
        {0.75f, ".75"},
        {100.0f, "100"},
        {0.0f, "0"},
        {-0.25f, "-.25"},
        {-7.0f, "-7"},
        {12345678.0f, "1.234568E+07"},
        {1.5E-08f, "1.5E-08"},
        {1.5E+09f, "1.5E+09"},
        {-1.5E-09f, "-1.5E-09"},
        {inf, "NMF"},
        {nan, "NMF"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value, true), c.screen) << "value " << c.value;
}

struct FormatCase {
    const char* templ;
    float value;
    const char* expected;
};

TEST(NumberTextFormatted, NumericFields) {
    // A minus takes up one of the integer positions, so "###" holds -12 but not -123. The value is
    // rounded before its width is judged: 99.5 in "##" becomes 100 and overflows. In the remarks,
    // k is the number of characters too many and M the number of integer digits in the mantissa.
    // For 99500000 in "###" one position is kept for the sign, so M = 2; 99.5 rounds to 100, which
    // is written as 10E+07.
    const FormatCase cases[] = {
        // the field fits
        {"##.##", 0.125f, " 0.13"},  // a tie goes away from zero
        {"###", 2.5f, "  3"},
        {"###", -2.5f, " -3"},
        {"##.##", 0.0f, " 0.00"},
        {" ###", 5.0f, "   5"},
        {"##.##%", 3.456f, " 3.46%"},
        {"#####00", 123.0f, "  12300"},
        {"%###.##", 12.5f, "% 12.50"},
        {"Cost:  #####.##", 1234.5f, "Cost:   1234.50"},
        {"##.##", 0.5f, " 0.50"},
        {"##.##", -0.5f, "-0.50"},
        {"#.##", -0.5f, "-.50"},
        {"###", 0.4f, "  0"},
        {"###", -0.4f, " -0"},
        {"###", -12.0f, "-12"},
        {"##.##", -0.001f, "-0.00"},
        {"#.##", 1.005f, "1.01"},              // the nine digits are 1.00500000
        {"#.##", 2.675f, "2.67"},              // 2.67499995
        {"#.#########", 1.1f, "1.100000020"},  // beyond nine digits only zeros
        {"###.", 2.5f, "  3."},
        {"##.##", 9.999f, "10.00"},
        // no integer position
        {".##", 0.5f, ".50"},
        {".##", 0.125f, ".13"},
        {".##", 0.0f, ".00"},
        {".##", -0.5f, "%-.50"},
        {".##", 1.5f, "%1.50"},
        // too wide by 1 to 4: "%" and the whole number
        {"###", 12345.0f, "%12345"},
        {"###", -123.0f, "%-123"},
        {"##.##", 123.4f, "%123.40"},
        {"##.##", 99.995f, "%100.00"},  // 99.9950027 carries out of the field
        {"##.##", 99.996f, "%100.00"},
        {"##", 99.5f, "%100"},
        {"###", -99.5f, "%-100"},
        {"#", 12345.0f, "%12345"},     // k = 4
        {"#", -1234.0f, "%-1234"},     // k = 4
        {".##", 1234.0f, "%1234.00"},  // k = 4
        // too wide by more than 4: the exponent form
        {"#####.##", 10000000000.0f, "% 1000.00E+07"},
        {"#####.##", -10000000000.0f, "%-1000.00E+07"},
        {"#", 123456.0f, "%1E+05"},   // k = 5, M = 1
        {"#", -12345.0f, "%-1E+04"},  // k = 5
        {"###", 12345678.0f, "% 12E+06"},
        {"###", -12345678.0f, "%-12E+06"},
        {"###", 98765432.0f, "% 99E+06"},
        {"###", 99500000.0f, "% 10E+07"},       // the mantissa carries
        {"#.##", 10000000000.0f, "%0.10E+11"},  // M = 0
        {"#.##", -10000000000.0f, "%-.10E+11"},
        {".##", 12345.0f, "%.12E+05"},  // k = 5, M = 0, no integer position
        {"##.#", FLT_MAX, "% 3.4E+38"},
        {"Worth:     #####.##", -10000000000.0f, "Worth:     %-1000.00E+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formattedText(c.templ, c.value), c.expected) << "template \"" << c.templ << "\" value " << c.value;
}

TEST(NumberTextFormatted, ValueWithoutValueIsNmf) {
    // NMF is set to the right of the field, and infinity loses its sign. A field narrower than
    // three characters is filled with stars; literal text around it stays, as in " #", which gives
    // a space and one star.
    const FormatCase cases[] = {
        {"##.##", inf, "  NMF"},
        {"##.##", -inf, "  NMF"},
        {"###", nan, "NMF"},
        {"##.##%", nan, "  NMF%"},
        {"Cost:  #####.##", nan, "Cost:       NMF"},
        {"##", nan, "**"},
        {".#", inf, "**"},
        {" #", nan, " *"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formattedText(c.templ, c.value), c.expected) << "template \"" << c.templ << "\"";
}

struct TextFieldCase {
    const char* templ;
    const char* text;
    const char* expected;
};

TEST(NumberTextFormatted, TextFields) {
    // Both backslashes count towards the width, so the field with four spaces between them takes
    // six characters. Longer text is cut at the right, shorter text padded there. The "#1" after a
    // text field is copied as it stands.
    const TextFieldCase cases[] = {
        {"\\    \\", "ABCDEFGH", "ABCDEF"},
        {"\\    \\", "AB", "AB    "},
        {"\\    \\", "", "      "},
        {"\\    \\", "ABCDEF", "ABCDEF"},
        {"\\\\", "XYZ", "XY"},
        {"Stock: \\  \\ #1", "IBMCORP", "Stock: IBMC #1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formattedText(c.templ, std::string_view(c.text)), c.expected) << "template \"" << c.templ << "\"";
}

// A fitting value fills exactly the field's width, whatever the template.
TEST(NumberTextFormatted, FittingValueKeepsTheTemplateWidth) {
    const char* templates[] = {"##", "##.##", "#####.##", "###", "  ##.## pct"};
    // Chosen to fit even "##", the narrowest template: 9.994 rounds to 10 and -9.4 to -9, two
    // characters each. At -9.5 the result would be -10, one too many.
    const float values[] = {0.0f, 0.004f, -0.004f, 0.5f, -0.5f, 1.0f, -1.0f, 9.994f, -9.4f};
    for (const char* t : templates) {
        for (float v : values) {
            std::string out = formattedText(t, v);
            EXPECT_EQ(out.size(), std::string_view(t).size()) << "template \"" << t << "\" value " << v;
            // No template here has a "%" of its own, so finding one would mean an overflow mark.
            EXPECT_EQ(out.find('%'), std::string::npos) << "template \"" << t << "\" value " << v;
        }
    }
}

}  // namespace
}  // namespace sevranto

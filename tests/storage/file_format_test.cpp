/*
 * Checks how ItemReader splits the bytes of a portfolio file into items. The caller decides with
 * text() or number() how the next item is read, so each table row gives the bytes together with
 * the kinds and values expected in order. The three tests cover the reading rules, the failures at
 * the end of input and on overflow, and the cut of long texts. After a good row the reader must
 * also stand at the end, which shows that no item was left over or split in two.
 */
#include "storage/file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "model/failure.h"

namespace sevranto {
namespace {

const std::string crlf = "\r\n";
// The end mark, a single byte 1A hex. Whatever follows it is not read.
const std::string eof(1, '\x1a');

using Item = std::variant<std::string, float>;

TEST(PortfolioFilesReader, ReadingRules) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Item> items;  // a string item is read as text, a float as number
    };
    using S = std::string;
    // Two rows traced: in "12abc,7.5.3,-x,4" each number stops at the first character that does
    // not fit, giving 12, 7.5, 0 and 4. In the row of empty items, a blank line counts as one
    // empty item, which is why an empty text stands between "x" and 5.
    const Case cases[] = {
        {"quoted comma", "\"NYSE, Inc\",12.5" + crlf, {S("NYSE, Inc"), 12.5f}},
        {"unquoted text stops at the comma", "NYSE, Inc,3", {S("NYSE"), S("Inc"), 3.0f}},
        {"unquoted text trimmed", "   AB   ,  7  ,8", {S("AB"), 7.0f, 8.0f}},
        {"quoted text holds a line end", "\"A" + crlf + "B\",1", {S("A\r\nB"), 1.0f}},
        {"spaces after a closing quote", "\"X\"   ,2", {S("X"), 2.0f}},
        {"unclosed quote runs to the end", "\"open, text", {S("open, text")}},
        {"items run across lines", "1" + crlf + "2,3" + crlf + "4", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"trailing junk", "12abc,7.5.3,-x,4", {12.0f, 7.5f, 0.0f, 4.0f}},
        {"empty items", ",,\"x\"" + crlf + crlf + "5", {0.0f, S(""), S("x"), S(""), 5.0f}},
        {"E and D exponents", "1.5D3,2e-2,-.5E+1,1d,.75", {1500.0f, 0.02f, -5.0f, 1.0f, 0.75f}},
        {"a space ends a number", "1 2 ,3", {1.0f, 2.0f, 3.0f}},
        {"line feed inside an unquoted text", "AB\nCD,1", {S("ABCD"), 1.0f}},
        {"line feed alone ends a number", "1\n2\r3", {1.0f, 2.0f, 3.0f}},
        {"padding after the end mark", "1,2" + crlf + eof + eof + "9,9" + crlf, {1.0f, 2.0f}},
        {"no end mark", "\"A\",2", {S("A"), 2.0f}},
        {"largest float", "3.402823E+38,-3.4E38,1E-50", {3.402823E+38f, -3.4E38f, 0.0f}},
    };
    for (const Case& c : cases) {
        ItemReader r(c.bytes);
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // The same empty item reads as 0 or as an empty text, depending only on which call is
            // made.
            if (const auto* t = std::get_if<std::string>(&c.items[i])) EXPECT_EQ(r.text(), *t) << c.what << " item " << i;
            else EXPECT_FLOAT_EQ(r.number(), std::get<float>(c.items[i])) << c.what << " item " << i;
        }
        EXPECT_TRUE(r.atEnd()) << c.what;
    }
}

TEST(PortfolioFilesReader, Errors) {
    struct Case {
        std::string bytes;
        int goodItems;  // numbers read before the failing one
        const char* message;
    };
    // Too large a number fails, while too small a one reads as 0 in the test above. Blanks alone
    // are no item, and neither is what follows the end mark.
    const Case cases[] = {
        {"", 0, "Input past end"},
        {"   ", 0, "Input past end"},
        {"1,2" + crlf, 2, "Input past end"},
        {"1" + eof + "2", 1, "Input past end"},
        {"1,1E39", 1, "Overflow"},
        {"-4D40", 0, "Overflow"},
    };
    for (const Case& c : cases) {
        ItemReader r(c.bytes);
        for (int i = 0; i < c.goodItems; ++i) r.number();
        try {
            r.number();
            ADD_FAILURE() << "no failure for " << c.bytes;
        } catch (const Failure& f) {
            EXPECT_EQ(f.message, c.message) << c.bytes;
        }
    }
    ItemReader empty("");
    EXPECT_THROW(empty.text(), Failure);
}

TEST(ItemReaderLimits, TextsAreCutToTheirFirst255Characters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // The cut comes at 255 characters, yet trailing spaces are judged over the whole item. 254
    // letters, five spaces and a "b" keep one space as character 255, since more text follows;
    // "abc" with 300 spaces stays "abc".
    const std::string a300(300, 'a'), a255(255, 'a');
    const Case cases[] = {
        {"a quoted text", "\"" + a300 + "\",7", a255},
        {"an unquoted text", a300 + ",7", a255},
        {"an unquoted text with line feeds inside", std::string(200, 'a') + "\n" + std::string(100, 'a') + ",7", a255},
        {"trailing spaces beyond the cut", "abc" + std::string(300, ' ') + ",7", "abc"},
        {"spaces at the cut before more text", std::string(254, 'a') + "     b,7", std::string(254, 'a') + " "},
        {"a quoted text running to the end", "\"" + a300, a255},
    };
    for (const Case& c : cases) {
        ItemReader r(c.bytes);
        EXPECT_EQ(r.text(), c.text) << c.what;
        // Rows ending in 7 have a second item, which shows that the cut-off part was consumed and
        // not taken for the next item.
        if (c.bytes.back() == '7') {
            EXPECT_EQ(r.number(), 7) << c.what << ": the item after it is read whole";
        }
        EXPECT_TRUE(r.atEnd()) << c.what;
    }
}

}  // namespace
}  // namespace sevranto

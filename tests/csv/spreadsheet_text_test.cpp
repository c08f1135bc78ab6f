// The export as a spreadsheet opens it: no text cell can start a formula,
// every number is a number, in the comma form and in the decimal comma form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/spreadsheet_text.h"
#include "csv_folder.h"
#include "platform/disk.h"

namespace sevranto {
namespace {

using csv::inertText;
using csv::inSpreadsheetForm;
using csv::SpreadsheetForm;

// Only the first character decides: =, +, -, @, tab and carriage return get an apostrophe put in
// front. "A=1" stays as it is because its equals sign comes later, a text that already begins with
// an apostrophe gets no second one, and an empty text stays empty.
TEST(SpreadsheetText, ATextThatCouldStartAFormulaIsMadeInert) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+2", "'=1+2"}, {"+cmd", "'+cmd"},   {"-2+3", "'-2+3"}, {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},   {"\rx", "'\rx"},     {"ALDN", "ALDN"},  {"", ""},
        {"A=1", "A=1"},    {"'quoted", "'quoted"},
    };
    for (const auto& [text, inert] : cases) EXPECT_EQ(inertText(text), inert) << text;
}

TEST(SpreadsheetText, TheDecimalCommaFormChangesOnlyWhatStandsOutsideQuotes) {
    const std::string csv = "stock,ticker,curPrice\r\n1,\"A, \"\"b.c\"\"\",-1.5E+20\r\n2,\"x\",.5\r\n";
    // The quoted cell keeps both its comma and the point in b.c, while outside the quotes every
    // separator becomes a semicolon and every decimal point a comma, so .5 turns into ,5.
    EXPECT_EQ(inSpreadsheetForm(csv, SpreadsheetForm{';', true, false}),
              "stock;ticker;curPrice\r\n1;\"A, \"\"b.c\"\"\";-1,5E+20\r\n2;\"x\";,5\r\n");
    // The delimiter and the decimal mark are independent: here the points stay and only the
    // separators change. The three bytes of the byte-order mark go before the heading.
    EXPECT_EQ(inSpreadsheetForm(csv, SpreadsheetForm{'\t', false, true}),
              "\xEF\xBB\xBFstock\tticker\tcurPrice\r\n1\t\"A, \"\"b.c\"\"\"\t-1.5E+20\r\n2\t\"x\"\t.5\r\n");
    EXPECT_EQ(inSpreadsheetForm(csv, SpreadsheetForm{}), csv);
}

// Tickers that came in through add, exported in each form: every cell is a
// quoted text that starts no formula, a number, or empty.
TEST(SpreadsheetText, TickersThatLookLikeFormulasComeOutInert) {
    // One stock from the start and four added ones make the five counted below.
    testing::CsvFolder folder(testing::portfolioOf({"HOLD"}));
    testing::put(folder.dir / "positions.csv",
                 "Symbol,Avg Price,Description\n=1+2,10,x\n@SUM(A1),11,y\n-2+3,12,z\n+cmd|'/C'!A0,13,w\n");
    ASSERT_EQ(folder.tool("add positions.csv").status, 0);
    ProgramState added = folder.added(4);
    ASSERT_EQ(added.stockCount(), 5);
    // A second kind of text cell is tried by setting this field directly. Both files are then
    // written back, so that the export reads the changed state from the disk.
    added.stock(1).exchName = "=HYPERLINK(1)";
    testing::put(folder.dir / "sevranto.num", numFileText(added.header));
    testing::put(folder.dir / "Sevranto.por", porFileText(added));

    // The options of one export and what its output must look like.
    struct Form {
        const char* options;
        char delimiter;
        char decimal;
        bool bom;
    };
    for (const Form& f : {Form{"", ',', '.', false}, Form{"--excel-eu --bom", ';', ',', true},
                          Form{"--delimiter tab --decimal-comma", '\t', ',', false}}) {
        SCOPED_TRACE(f.options);
        testing::CommandRun r = folder.tool(std::string("export ") + f.options);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.starts_with("\xEF\xBB\xBF"), f.bom);
        // Raw cells, split at the delimiter outside quotes.
        std::vector<std::vector<std::string>> rows(1);
        rows.back().emplace_back();
        bool quoted = false;
        for (char c : r.out.substr(f.bom ? 3 : 0)) {
            // A doubled quote inside a cell flips this twice and so leaves it as it was. The quote
            // itself is kept in the cell, which is how the checks below tell a text from a number.
            if (c == '"') quoted = !quoted;
            if (!quoted && c == f.delimiter) {
                rows.back().emplace_back();
            } else if (!quoted && (c == '\r' || c == '\n')) {
                // The carriage return is dropped and the line feed alone opens the next row, with
                // one empty cell ready to be filled.
                if (c == '\n') rows.emplace_back(1);
            } else {
                rows.back().back() += c;
            }
        }
        // The line feed at the end of the output opened one row too many. Without it there are
        // six: the heading and five stocks.
        rows.pop_back();
        ASSERT_EQ(rows.size(), 6u);
        int texts = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), rows[0].size());
            for (const std::string& cell : rows[i]) {
                if (cell.starts_with('"')) {
                    ++texts;
                    ASSERT_GE(cell.size(), 2u);
                    // The character after the opening quote is the first one a spreadsheet sees.
                    // In an empty text it is the closing quote, which passes.
                    EXPECT_EQ(std::string("=+-@\t\r").find(cell[1]), std::string::npos) << cell;
                } else if (!cell.empty()) {
                    std::string number = cell;
                    // Commas become points here because strtod reads a point in the default C
                    // locale.
                    if (f.decimal == ',') {
                        EXPECT_EQ(number.find('.'), std::string::npos) << cell;
                        for (char& c : number)
                            if (c == ',') c = '.';
                    }
                    char* end = nullptr;
                    std::strtod(number.c_str(), &end);
                    // strtod stops at the first character it can't use, so reaching the terminator
                    // means that the whole cell was read as a number.
                    EXPECT_EQ(*end, '\0') << "not a number: " << cell;
                }
            }
        }
        // Without a lower bound the loop would also pass if no cell had been quoted at all.
        EXPECT_GE(texts, 10);
        EXPECT_NE(r.out.find("\"'=1+2\""), std::string::npos);
        EXPECT_NE(r.out.find("\"'+cmd|'/C'!A0\""), std::string::npos);
        EXPECT_NE(r.out.find("\"'=HYPERLINK(1)\""), std::string::npos);
    }
    // With the comma still as delimiter, 1,5 would read as two cells, so the command is refused
    // with status 2.
    testing::CommandRun refused = folder.tool("export --decimal-comma");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("a decimal comma needs another delimiter"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace sevranto

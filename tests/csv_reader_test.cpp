/*
 * Exercises the lower layers of CSV input, from bytes to numbers. The reader picks its separator
 * from the heading and splits the bytes into rows that remember the line they start on. Column
 * lookup then finds a heading by any of several names, and the cell functions turn the text under
 * it into a number or a fault. The faults use lines and columns counted from 1, while a column's
 * index counts from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/cell_number.h"
#include "csv/columns.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"

namespace sevranto::csv {
namespace {

// Comparable by value, so that a whole file can be checked in a single expectation.
struct ReadRow {
    long line;
    std::vector<std::string> fields;
    bool operator==(const ReadRow&) const = default;
};

// Used by the test library when a comparison fails. The brackets make empty cells and stray spaces
// visible.
std::ostream& operator<<(std::ostream& os, const ReadRow& r) {
    os << r.line << ":";
    for (const auto& f : r.fields) os << "[" << f << "]";
    return os;
}

// The header, then every row, with the lines they start on.
std::vector<ReadRow> rowsOf(const std::string& bytes, char* separator = nullptr) {
    StringSource source(bytes);
    CsvReader reader(source);
    // The reader knows its separator as soon as it is built, before the first row is asked for.
    if (separator) *separator = reader.separator();
    std::vector<ReadRow> rows{{reader.header().line, reader.header().fields}};
    // One row is used for all reads, so its contents are copied out before the next call
    // overwrites them.
    Row row;
    while (reader.next(row)) rows.push_back({row.line, row.fields});
    return rows;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    char separator;
    std::vector<ReadRow> rows;
};

TEST(CsvReader, RowsFieldsAndLines) {
    const std::vector<ReaderCase> cases = {
        {"lf", "a,b\n1,2\n", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"crlf without a final line end", "a,b\r\n1,2", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"lone cr", "a,b\r1,2\r", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"byte-order mark", "\xEF\xBB\xBFSymbol,Last\r\nX,1\r\n", ',', {{1, {"Symbol", "Last"}}, {2, {"X", "1"}}}},
        {"quoted separator and quote", "a,b\n\"Acme, Inc.\",\"say \"\"hi\"\"\"\n", ',',
         {{1, {"a", "b"}}, {2, {"Acme, Inc.", "say \"hi\""}}}},
        {"line end inside quotes counts lines", "a,b\n\"two\r\nlines\",x\n3,4\n", ',',
         {{1, {"a", "b"}}, {2, {"two\r\nlines", "x"}}, {4, {"3", "4"}}}},
        {"blank lines are skipped but counted", "\n\na;b\n\n1;2\n", ';', {{3, {"a", "b"}}, {5, {"1", "2"}}}},
        {"semicolon", "Symbol;Last;Volume\nX;1,5;100\n", ';',
         {{1, {"Symbol", "Last", "Volume"}}, {2, {"X", "1,5", "100"}}}},
        {"tab keeps empty cells", "Symbol\tLast\nX\t\n", '\t', {{1, {"Symbol", "Last"}}, {2, {"X", ""}}}},
        {"spaces around unquoted cells", "a , b\n x ,\" y \"\n", ',', {{1, {"a", "b"}}, {2, {"x", " y "}}}},
        {"short and long rows", "a,b\n1\n1,2,3\n", ',', {{1, {"a", "b"}}, {2, {"1"}}, {3, {"1", "2", "3"}}}},
    };
    for (const ReaderCase& c : cases) {
        // Zero is no separator, so a value that was never set can't pass.
        char separator = 0;
        EXPECT_EQ(rowsOf(c.bytes, &separator), c.rows) << c.name;
        EXPECT_EQ(separator, c.separator) << c.name;
    }
}

TEST(CsvReader, SeparatorFromTheHeader) {
    // The separator that occurs most often outside quotes wins: a;b;c,d has two semicolons against
    // one comma. A heading with a single column has none and gets the comma.
    const std::vector<std::pair<std::string, char>> cases = {
        {"a,b,c", ','}, {"a;b;c", ';'}, {"a\tb\tc", '\t'}, {"a", ','},
        {"\"x;y\",b", ','},    // a separator inside quotes does not count
        {"a;b,c", ','},        // a tie goes to the comma
        {"a;b;c,d", ';'},
    };
    for (const auto& [line, separator] : cases) EXPECT_EQ(separatorOf(line), separator) << line;
}

TEST(CsvReader, MalformedInputNamesLineAndColumn) {
    struct Case {
        std::string bytes;
        long line;
        int column;
    };
    const std::vector<Case> cases = {
        {"", 1, 0},                               // no header
        {"\n\n", 3, 0},                           // only blank lines
        {"a,b\n1,\"unclosed\n2,3\n", 2, 2},      // a quote left open to the end
        {"a,b\n1,\"x\"y\n", 2, 2},                // text after a closing quote
    };
    for (const Case& c : cases) {
        try {
            rowsOf(c.bytes);
            // Reached only if nothing was thrown; without it, input that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "read: " << c.bytes;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line, c.line) << c.bytes << ": " << e.message;
            EXPECT_EQ(e.column, c.column) << c.bytes << ": " << e.message;
        }
    }
}

TEST(CsvReader, OverlongLineIsRefused) {
    // Ten bytes above the limit and without a separator, so the length is the only thing wrong
    // with the line.
    std::string bytes = "a,b\n" + std::string(maxLineBytes + 10, 'x') + "\n";
    EXPECT_THROW(rowsOf(bytes), InputError);
}

TEST(CsvColumns, NamesWithoutCaseSpacesUnderscoresAndPoints) {
    // The order of preference lies in the list of names, not in the heading: Price stands last and
    // still wins over LAST_PRICE and Close.
    Row header{1, {"Sym.bol", "LAST_PRICE", " Close ", "Vol", "Price"}};
    EXPECT_EQ(findColumn(header, names::ticker).index, 0);
    EXPECT_EQ(findColumn(header, names::price).index, 4);   // "price" is preferred to "last price" and "close"
    EXPECT_EQ(findColumn(header, names::volume).index, 3);
    // A plain Price is not taken for the buy price, so the lookup finds nothing.
    EXPECT_FALSE(findColumn(header, names::buyPrice).found());
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::high).index, 0);
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::pe).index, 1);
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::buyPrice).index, 2);
    const Row underscores{1, {"Symbol", "Last_Price", "buy_price", "Year_High"}};
    EXPECT_EQ(findColumn(underscores, names::price).index, 1);
    EXPECT_EQ(findColumn(underscores, names::buyPrice).index, 2);
    EXPECT_EQ(findColumn(underscores, names::high).index, 3);
}

TEST(CsvCells, NumbersAsSpreadsheetsWriteThem) {
    struct Case {
        const char* cell;
        bool decimalComma;
        std::optional<std::string> text;
    };
    // The result is text in one fixed form: a point as decimal mark, no grouping, a zero before a
    // leading point, a capital E and no plus sign. Groups must have exactly three digits, so 1,23
    // and 1,2345 are refused. Where decimal commas are allowed, 1,234.50 and 1.5 are still read
    // with the point as decimal mark.
    const std::vector<Case> cases = {
        {"12.5", false, "12.5"},
        {"1,234.50", false, "1234.50"},
        {"1,234,567", false, "1234567"},
        {".5", false, "0.5"},
        {"-3", false, "-3"},
        {"+3.", false, "3"},
        {"1.5E3", false, "1.5E3"},
        {"2e-2", false, "2E-2"},
        {"12,5", false, std::nullopt},       // a decimal comma only where the separator allows it
        {"1,23", false, std::nullopt},       // thousands come in threes
        {"1,2345", false, std::nullopt},
        {",123", false, std::nullopt},
        {"12,5", true, "12.5"},
        {"1.234,50", true, "1234.50"},
        {"1.234.567", true, "1234567"},
        {"1,234.50", true, "1234.50"},
        {"1.5", true, "1.5"},
        {"-0,25", true, "-0.25"},
        {"", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"12.5.1", false, std::nullopt},
        {"$12", false, std::nullopt},
        {"12%", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1E", false, std::nullopt},
        {"1 000", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.cell, c.decimalComma), c.text) << c.cell << " " << c.decimalComma;
}

TEST(CsvCells, CellNumberFaultsNameLineColumnAndHeading) {
    Row row{7, {"X", "abc", "-2", "1E99", "", "2,5"}};
    struct Case {
        int column;
        const char* words;
    };
    const std::vector<Case> cases = {
        {1, "'abc' is not a number (column Last)"},
        {2, "'-2' is negative"},
        {3, "'1E99' is too large"},
        {4, "is missing"},
        {5, "'2,5' is not a number"},
    };
    for (const Case& c : cases) {
        try {
            cellNumber(row, Column{c.column, "Last"}, "price", false);
            ADD_FAILURE() << c.words;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line, 7);
            // The index counts from 0 and the reported column from 1, so abc at index 1 is named
            // as column 2.
            EXPECT_EQ(e.column, c.column + 1);
            EXPECT_NE(e.message.find(c.words), std::string::npos) << e.message;
        }
    }
    // The last argument allows negative values: the same -2 that is refused as a price is accepted
    // as earnings.
    EXPECT_EQ(cellNumber(row, Column{2, "EPS"}, "earnings", false, true), -2.0f);
    // With decimal commas allowed, the cell refused above as not a number is read as 2.5.
    EXPECT_EQ(cellNumber(row, Column{5, "Last"}, "price", true), 2.5f);
}

}  // namespace
}  // namespace sevranto::csv

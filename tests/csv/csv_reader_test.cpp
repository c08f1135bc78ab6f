/*
 * Feeds literal CSV text through the reading layers and checks what each hands on. CsvReader
 * splits bytes into rows and notes the line each starts on, findColumn maps heading names to
 * indexes, cellText and numberText read a single cell, and NumberColumns settles which decimal
 * mark a column uses. That last step needs the rows shown to it with see before value is called,
 * since the mark depends on the file as a whole. Bad input must end in an InputError that points
 * at the line and column where the trouble starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "csv/cell_number.h"
#include "csv/columns.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/number_columns.h"

namespace sevranto::csv {
namespace {

// A row in a form that gtest can compare and print. Equality covers the line number too, so the
// right fields on the wrong line still fail.
struct ReadRow {
    long line;
    std::vector<std::string> fields;
    bool operator==(const ReadRow&) const = default;
};

// gtest finds this operator through the namespace of ReadRow, so the two must stay together. The
// brackets make empty cells and kept spaces visible in a failure, as in 2:[x][ y ].
std::ostream& operator<<(std::ostream& os, const ReadRow& r) {
    os << r.line << ":";
    for (const auto& f : r.fields) os << "[" << f << "]";
    return os;
}

// The header, then every row, with the lines they start on.
std::vector<ReadRow> rowsOf(const std::string& bytes, char* separator = nullptr) {
    StringSource source(bytes);
    CsvReader reader(source);
    if (separator) *separator = reader.separator();
    // The header goes in by hand because next hands out only the rows after it.
    std::vector<ReadRow> rows{{reader.header().line, reader.header().fields}};
    Row row;
    while (reader.next(row)) rows.push_back({row.line, row.fields});
    return rows;
}

// The first entry of rows is the header, with the line it was found on.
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
        // Cleared for each case, so a separator left from the one before cannot pass for this
        // one's.
        char separator = 0;
        EXPECT_EQ(rowsOf(c.bytes, &separator), c.rows) << c.name;
        EXPECT_EQ(separator, c.separator) << c.name;
    }
}

TEST(CsvReader, SeparatorFromTheHeader) {
    // The separator found most often wins: a;b;c,d has two semicolons against one comma. A line
    // with none of them falls back to the comma.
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
            ADD_FAILURE() << "read: " << c.bytes;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line, c.line) << c.bytes << ": " << e.message;
            EXPECT_EQ(e.column, c.column) << c.bytes << ": " << e.message;
        }
    }
}

TEST(CsvReader, OverlongLineIsRefused) {
    // The row holds no quotes and exceeds the limit by ten bytes, so its length alone must cause
    // the refusal.
    std::string bytes = "a,b\n" + std::string(maxLineBytes + 10, 'x') + "\n";
    EXPECT_THROW(rowsOf(bytes), InputError);
}

TEST(CsvColumns, NamesWithoutCaseSpacesUnderscoresAndPoints) {
    Row header{1, {"Sym.bol", "LAST_PRICE", " Close ", "Vol", "Price"}};
    EXPECT_EQ(findColumn(header, names::ticker).index, 0);
    EXPECT_EQ(findColumn(header, names::price).index, 4);   // "price" is preferred to "last price" and "close"
    EXPECT_EQ(findColumn(header, names::volume).index, 3);
    // None of these headings may pass for a buy price, not even the bare Price, which is the
    // current one.
    EXPECT_FALSE(findColumn(header, names::buyPrice).found());
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::high).index, 0);
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::pe).index, 1);
    EXPECT_EQ(findColumn(Row{1, {"52W High", "P/E", "Avg Price"}}, names::buyPrice).index, 2);
    const Row underscores{1, {"Symbol", "Last_Price", "buy_price", "Year_High"}};
    EXPECT_EQ(findColumn(underscores, names::price).index, 1);
    EXPECT_EQ(findColumn(underscores, names::buyPrice).index, 2);
    EXPECT_EQ(findColumn(underscores, names::high).index, 3);
    EXPECT_FALSE(findColumn(Row{1, {"High", "Low"}}, names::high).found()) << "the day's high is not the year's";
    // Cost Basis counts as the holding's total and Price Paid as the price per share, so both can
    // stand in one file without competing.
    EXPECT_EQ(findColumn(Row{1, {"Cost Basis", "Price Paid $"}}, names::buyPrice).index, 1);
    EXPECT_EQ(findColumn(Row{1, {"Cost Basis", "Price Paid $"}}, names::totalCost).index, 0);
    // A currency after the name, in brackets or as a sign, does not hinder the match.
    EXPECT_EQ(findColumn(Row{1, {"Symbol", "Price (USD)"}}, names::price).index, 1);
    EXPECT_EQ(findColumn(Row{1, {"Symbol", "Last Price \xE2\x82\xAC"}}, names::price).index, 1);
}

TEST(CsvCells, NumbersAsSpreadsheetsBrokersAndQuoteSitesWriteThem) {
    const DecimalMark point = DecimalMark::point, comma = DecimalMark::comma;
    struct Case {
        const char* cell;
        DecimalMark mark;
        std::optional<std::string> text;
    };
    // The result is still text, in one plain notation: 1234.50 keeps its last zero, brackets
    // become a minus, and K, M or B becomes E3, E6 or E9, so 166.51K gives 166.51E3. A cell that
    // does not fit the given mark is refused, not bent to fit: 12,5 is 12.5 with a decimal comma
    // and no number with a decimal point. 166.511 fits both, as 166511 or as 166.511, so the mark
    // has to be settled before a cell is read.
    const std::vector<Case> cases = {
        {"12.5", point, "12.5"},
        {"1,234.50", point, "1234.50"},
        {"1,234,567", point, "1234567"},
        {".5", point, "0.5"},
        {"-3", point, "-3"},
        {"+3.", point, "3"},
        {"1.5E3", point, "1.5E3"},
        {"2e-2", point, "2E-2"},
        {"12,5", point, std::nullopt},  // thousands come in threes
        {"1,2345", point, std::nullopt},
        {",123", point, std::nullopt},
        {"12,5", comma, "12.5"},
        {"1.234,50", comma, "1234.50"},
        {"1.234.567", comma, "1234567"},
        {"1,234.50", comma, std::nullopt},
        {"166.511", comma, "166511"},
        {"166.511", point, "166.511"},
        {"-0,25", comma, "-0.25"},
        {"$12", point, "12"},
        {"$ 1,234.50", point, "1234.50"},
        {"-$1.50", point, "-1.50"},
        {"+$1.01", point, "1.01"},
        {"$-1.50", point, "-1.50"},
        {"(1.23)", point, "-1.23"},
        {"($1.23)", point, "-1.23"},
        {"1.234,56 \xE2\x82\xAC", comma, "1234.56"},   // euro sign after
        {"\xE2\x82\xAC" "12,50", comma, "12.50"},
        {"\xC2\xA3" "3.10", point, "3.10"},
        {"\xC2\xA5" "1,200", point, "1200"},
        {"USD 24.50", point, "24.50"},
        {"24.50 EUR", point, "24.50"},
        {"\xE2\x88\x92" "4.5", point, "-4.5"},         // the Unicode minus
        {"1\xC2\xA0" "234,56", comma, "1234.56"},      // a no-break space between thousands
        {"1\xE2\x80\x89" "234.56", point, "1234.56"},  // a thin space
        {"1\xE2\x80\xAF" "234", comma, "1234"},
        {"1\xC2\xA0" "234,56", point, std::nullopt},   // a space separates thousands, so the comma is decimal
        {"166.51K", point, "166.51E3"},
        {"1.5M", point, "1.5E6"},
        {"2B", point, "2E9"},
        {"166,51K", comma, "166.51E3"},
        {"12.5.1", point, std::nullopt},
        {"12%", point, std::nullopt},
        {"+1.2%", point, std::nullopt},
        {"1E", point, std::nullopt},
        {"1 000", point, std::nullopt},
        {"--1", point, std::nullopt},
        {"-(1)", point, std::nullopt},
        {"abc", point, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.cell, c.mark), c.text) << c.cell << " " << (c.mark == comma ? "comma" : "point");
    // Blanks, dashes and the spellings of N/A and NaN are cells without a value, which differs
    // from a cell that is wrong. NaNa shows that the whole cell must match, not just its start.
    for (const char* none : {"", "  ", "--", "-", "N/A", "n/a", "#N/A", "NaN", "nan"})
        EXPECT_EQ(cellText(none).kind, CellText::Kind::noValue) << none;
    EXPECT_EQ(cellText("NaNa").kind, CellText::Kind::notNumber);
}

TEST(CsvCells, WhatACellSaysAboutTheDecimalMark) {
    // A single mark with one to three digits before it and exactly three after can separate
    // thousands or decimals, so 166.511 is evidence for either. Other shapes decide: two digits
    // after the mark in 24.50, a leading zero in 0.511, four digits before the mark in 1234.567,
    // or both marks in one cell. A repeated mark must separate thousands, so 1,234,567 speaks for
    // the decimal point. Cells without a mark or a number say nothing.
    const std::vector<std::pair<const char*, MarkEvidence>> cases = {
        {"166.511", MarkEvidence::either}, {"166,511", MarkEvidence::either}, {"1,234", MarkEvidence::either},
        {"24.50", MarkEvidence::point},    {"24,50", MarkEvidence::comma},    {"0.511", MarkEvidence::point},
        {"0,511", MarkEvidence::comma},    {"1,234.5", MarkEvidence::point},  {"1.234,5", MarkEvidence::comma},
        {"1,234,567", MarkEvidence::point}, {"1.234.567", MarkEvidence::comma}, {"1234.567", MarkEvidence::point},
        {"166.51K", MarkEvidence::point},  {"166511", MarkEvidence::none},    {"n/a", MarkEvidence::none},
        {"x1.5", MarkEvidence::none},
    };
    for (const auto& [text, evidence] : cases) EXPECT_EQ(markEvidence(cellText(text)), evidence) << text;
}

// A file's number columns with the cells of the rows, and the value of the
// last row's cell in the column, or the refusal.
struct ColumnsCase {
    const char* name;
    char separator;
    // The mark the user asked for; when empty, the file has to decide.
    std::optional<DecimalMark> forced;
    std::vector<std::vector<std::string>> rows;  // price, volume
    int column;                                  // of the last row read
    // Empty with no refusal means a cell without a value, as in the N/A case.
    std::optional<float> value;
    const char* refusal;  // words of the refusal, when the value is refused
};

TEST(CsvNumberColumns, EachColumnReadsOneWayForTheWholeFile) {
    const DecimalMark comma = DecimalMark::comma;
    // The cases show which evidence counts first. A column's own cells win: 1,5 makes the volume
    // 166.511 read as 166511 although the prices use a point. If they leave it open, the other
    // column decides, as 24,50 does for the German volume. After that a comma or tab file is read
    // with a decimal point, while a semicolon file is refused as unclear. A mark forced by the
    // user stands above all this, so 24.5 is then no number.
    const std::vector<ColumnsCase> cases = {
        {"german volume decided by the prices", ';', {}, {{"24,50", "1.000"}, {"25", "166.511"}}, 1, 166511, nullptr},
        {"tab with us thousands", '\t', {}, {{"24.50", "166,511"}}, 1, 166511, nullptr},
        {"a column shows its own mark", ';', {}, {{"24.5", "1,5"}, {"24", "166.511"}}, 1, 166511, nullptr},
        {"a later row decides an earlier cell", ';', {}, {{"24", "166.511"}, {"24", "2,5"}}, 1, 2.5f, nullptr},
        {"nothing decides", ';', {}, {{"24", "166.511"}}, 1, {}, "166.511 could be 166.511 or 166511; say --decimal-comma or --decimal-point"},
        {"a comma file has a decimal point", ',', {}, {{"24", "166,511"}}, 1, 166511, nullptr},
        {"a comma file with decimal commas in quotes", ',', {}, {{"24,5", "1,000"}, {"24", "166,511"}}, 1, 166.511f, nullptr},
        {"the user decides", ';', comma, {{"24", "166.511"}}, 1, 166511, nullptr},
        {"the user decides against a cell", ';', comma, {{"24.5", "1"}}, 0, {}, "'24.5' is not a number"},
        {"a column with both marks", '\t', {}, {{"24.50", "1"}, {"24,50", "1"}}, 0, {},
         "column Price has '24.50' on line 1 and '24,50' here"},
        {"no value", ';', {}, {{"N/A", "1"}}, 0, {}, nullptr},
        {"too large", ';', {}, {{"1E40", "1"}}, 0, {}, "'1E40' is too large"},
        {"negative", ';', {}, {{"(1,50)", "1"}}, 0, {}, "'(1,50)' is negative"},
        {"suffix", '\t', {}, {{"1", "166.51K"}}, 1, 166510, nullptr},
    };
    const Column columns[] = {{0, "Price"}, {1, "Volume"}};
    for (const ColumnsCase& c : cases) {
        SCOPED_TRACE(c.name);
        NumberColumns numbers(c.separator, c.forced);
        // Columns are added before any row is seen, and the rows before a value is asked for,
        // because one mark has to hold for the whole column.
        for (const Column& column : columns) numbers.add(column);
        long line = 0;
        for (const auto& cells : c.rows) numbers.see(Row{++line, cells});
        const Column& column = columns[c.column];
        // The cell comes from the last row, whose number line holds once the loop is done.
        const std::string text = c.rows.back()[static_cast<std::size_t>(c.column)];
        try {
            std::optional<float> value = numbers.value(line, column, text, "price");
            // Getting here with a refusal expected is itself the failure. The message prints -1
            // for a cell without a value.
            EXPECT_EQ(c.refusal, nullptr) << "read " << value.value_or(-1);
            EXPECT_EQ(value, c.value);
        } catch (const InputError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message;
            EXPECT_NE(e.message.find(c.refusal), std::string::npos) << e.message;
            EXPECT_EQ(e.line, line);
            // The error counts columns from 1, the case from 0.
            EXPECT_EQ(e.column, c.column + 1);
        }
    }
}

TEST(CsvReader, TheSeparatorIsTheOneThatMakesTheHeader) {
    const std::string file =
        "\"Positions for account Individual ...1234 as of 09:42 PM ET, 2026/12/23\"\n"
        "\n"
        "Account;Type;Total, in EUR\n"
        "Symbol;Name;Price;Volume\n"
        "ALDN;Alden, Mills;12,5;1.000\n";
    StringSource source(file);
    CsvReader reader(source, [](const Row& r) {
        return findColumn(r, names::ticker).found() && findColumn(r, names::price).found();
    });
    EXPECT_EQ(reader.separator(), ';');
    // The test passed to the reader chooses the separator but does not move the header: that is
    // still the first line, and the real headings arrive as an ordinary row. Callers have to look
    // for them among the rows.
    EXPECT_EQ(reader.header().line, 1);
    Row row;
    std::vector<long> lines;
    while (reader.next(row)) lines.push_back(row.line);
    EXPECT_EQ(lines, (std::vector<long>{3, 4, 5}));
    // This relies on the last call of next, the one that returns false, leaving row as it was.
    EXPECT_EQ(row.fields, (std::vector<std::string>{"ALDN", "Alden, Mills", "12,5", "1.000"}));
}

TEST(CsvReader, AFieldOrARowAcrossLineEndsIsCappedAtTheLineItStarts) {
    // Each piece is an eighth of the limit, so no single line is too long, while twelve of them
    // come to one and a half times the limit.
    const std::string many(maxLineBytes / 8, 'x');
    std::string field = "a,b\n1,2\n3,\"";
    for (int i = 0; i < 12; ++i) field += many + "\n";
    field += "\"\n";
    std::string row = "a,b\n\n";
    for (int i = 0; i < 12; ++i) row += "\"" + many + "\n\",";
    row += "x\n";
    const std::vector<std::tuple<std::string, long, int, const char*>> cases = {
        {field, 3, 2, "field longer than 1 MiB"},
        {row, 3, 0, "row longer than 1 MiB"},
    };
    for (const auto& [bytes, line, column, words] : cases) {
        try {
            rowsOf(bytes);
            ADD_FAILURE() << words;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line, line) << words;
            EXPECT_EQ(e.column, column) << words;
            EXPECT_EQ(e.message, words);
        }
    }
}

}  // namespace
}  // namespace sevranto::csv

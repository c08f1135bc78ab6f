/*
 * Checks the CSV export against the printed portfolio and against values worked by hand. The tests
 * fill the state of a headless program, export it, and read the result back with CsvReader into
 * maps keyed by column name. For the comparison with paper, each exported value goes through the
 * printout's number template, so both sides are rounded alike. An empty cell becomes NaN on the
 * way, which lets missing values take the same path as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/export.h"
#include "fixtures.h"
#include "model/indicators.h"
#include "model/number_text.h"
#include "platform/disk.h"
#include "screens/program/headless.h"
#include "screens/reports/reports.h"
#include "storage/file_format.h"

namespace sevranto::csv {
namespace {

using fixtures::makeStock;

// The export's rows, by column name, read back with the tool's CSV reader.
std::vector<std::map<std::string, std::string>> exportedRows(const ProgramState& state) {
    StringSource source(exportFile(state.stocks, state.stockCount(), state.header));
    CsvReader reader(source);
    std::vector<std::map<std::string, std::string>> rows;
    Row row;
    while (reader.next(row)) {
        std::map<std::string, std::string> cells;
        // at throws when a row has more cells than the header, so a surplus cell fails the test
        // instead of going unnoticed.
        for (std::size_t i = 0; i < row.fields.size(); ++i) cells[reader.header().fields.at(i)] = row.fields[i];
        rows.push_back(cells);
    }
    return rows;
}

// A number cell as the program reads it; an empty cell has no value.
float valueOf(const std::string& cell) { return cell.empty() ? std::nanf("") : ItemReader(cell).number(); }

// A text of spaces alone needs its own answer, since substr would throw if given npos as its
// start.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// disk has to be declared before h: members are built in that order, and h is built with disk.
struct ExportTest : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};
    void add(const StockRecord& s) {
        // The count goes up first because it then names the new stock's slot; stocks are numbered
        // from 1.
        h.state.header.stockCount += 1;
        h.state.stock(h.state.stockCount()) = s;
    }
    // Each stock's printout line, for portfolios whose lines all fit.
    std::vector<std::string> printedLines() {
        printPortfolio(h.state, h.io);
        std::vector<std::string> lines;
        std::string all = h.printed();
        // Only text closed by CR LF becomes a line, and end + 2 steps over both characters.
        for (std::size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(all.substr(at, end - at));
        std::vector<std::string> stocks;
        // The first four lines are not stocks, and blank lines after them are dropped, so entry i
        // matches row i of the export.
        for (std::size_t i = 4; i < lines.size(); ++i)
            if (!lines[i].empty()) stocks.push_back(lines[i]);
        return stocks;
    }
    // The printout's columns against the exported values, through the
    // printout's own templates.
    void expectAgreement() {
        std::vector<std::string> lines = printedLines();
        std::vector<std::map<std::string, std::string>> rows = exportedRows(h.state);
        // The loop indexes both lists with i, so unequal lengths have to stop the check here.
        ASSERT_EQ(lines.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& line = lines[i];
            auto& r = rows[i];
            SCOPED_TRACE(line);
            // The last slice below ends at 78, so a line this long holds each of them in full.
            ASSERT_GE(line.size(), 79u);
            EXPECT_EQ(trimmed(line.substr(0, 5)), r["ticker"]);
            EXPECT_EQ(line.substr(7, 6), formattedText(" ##.##", valueOf(r["buyPrice"])));
            EXPECT_EQ(line.substr(13, 6), formattedText(" ##.##", valueOf(r["curPrice"])));
            std::string sig1 = trimmed(line.substr(36, 5)), sig2 = trimmed(line.substr(41, 5));
            // Paper prints NMF where the export leaves the signal empty.
            EXPECT_EQ(sig1 == "NMF" ? "" : sig1, r["buyValueSignal"]);
            EXPECT_EQ(sig2 == "NMF" ? "" : sig2, r["roePeSignal"]);
            EXPECT_EQ(line.substr(46, 5), formattedText(" #.##", valueOf(r["psr"])));
            float pe = valueOf(r["peRatio"]);
            // Paper stops at 99 while the export keeps the true figure, so an exported 120 must
            // meet a printed 99. Values that are not finite skip the cap and go to the template.
            EXPECT_EQ(line.substr(51, 3), std::isfinite(pe) && pe > 99 ? " 99" : formattedText(" ##", pe));
            EXPECT_EQ(line.substr(54, 5), formattedText("  #.#", valueOf(r["priceToBook"])));
            EXPECT_EQ(line.substr(59, 4), formattedText(" ###", valueOf(r["pctSinceBuy"])));
            // The printout has one commission column, the sum of the export's two.
            EXPECT_EQ(line.substr(63, 4),
                      formattedText(" ###", valueOf(r["buyCommission"]) + valueOf(r["sellCommission"])));
            EXPECT_EQ(line.substr(67, 6), formattedText(" ##.##", valueOf(r["breakEvenPrice"])));
            EXPECT_EQ(line.substr(73, 5), formattedText("#####", valueOf(r["netResult"])));
        }
    }
};

TEST_F(ExportTest, ComputedColumnsAndSignalsAgreeWithThePrintout) {
    // With the market at 100, a stock's ROE/PE reads as a percentage of the market's.
    h.state.header.marketRoePe = 100;
    // The current price comes right after the ticker and the buy price last: AB was bought at 20
    // and is now 26.
    add(makeStock("AB", 26, 25, 2, 10, 13, 20));
    StockRecord s2 = makeStock("ABCDE", 24, 25, 0.2f, 10, 12, 24);  // P/E 120, capped on paper
    add(s2);
    // Stocks 3 to 7: buy value exactly 2, ROE/PE at 0.75 and 1.75 times the
    // market and between, the price at 0.85 times the break-even price.
    for (const StockRecord& s : fixtures::signalBoundaries()) add(s);
    StockRecord zero = makeStock("ZERO", 25, 25, 2, 0, 0, 25);  // no book value, no sales
    add(zero);
    // These hold the fixtures to their exact limits; a value slightly off would leave the edges of
    // the signals untested.
    ASSERT_EQ(indicators::buyValue(h.state.stock(3)), 2.0f);
    ASSERT_EQ(indicators::roePe(h.state.stock(4)), 75.0f);
    ASSERT_EQ(indicators::roePe(h.state.stock(5)), 175.0f);

    expectAgreement();
    auto rows = exportedRows(h.state);
    std::vector<std::string> sig2;
    for (auto& r : rows) sig2.push_back(r["roePeSignal"]);
    // The limits belong to the signals: stock 4, at exactly 75, is SELL and stock 5, at exactly
    // 175, is BUY, with WAIT only between them. The last stock has no book value and so no signal.
    EXPECT_EQ(sig2, (std::vector<std::string>{"SELL", "SELL", "SELL", "SELL", "BUY", "WAIT", "SELL", ""}));
    EXPECT_EQ(rows[2]["buyValueSignal"], "BUY");
    EXPECT_EQ(rows[1]["peRatio"], "120");

    // Worked by hand for AB: 100 shares bought at 20, now 26; earnings 2,
    // book value 10, sales 13, no dividend; the market's ROE/PE 100.
    const std::pair<const char*, const char*> ab[] = {
        {"costBasis", "2000"},           // 20 x 100
        {"currentWorth", "2600"},        // 26 x 100
        {"buyCommission", "44"},         // 2000 x 0.008 + 28
        {"sellCommission", "48.8"},      // 2600 x 0.008 + 28
        {"netResult", "507.2"},          // 600 - (44 + 48.8)
        {"breakEvenPrice", "20.928"},    // 20 + 92.8 / 100
        {"peRatio", "13"},               // 26 / 2
        {"psr", "2"},                    // 26 / 13
        {"priceToBook", "2.6"},          // 26 / 10
        {"earnYield", "7.692308"},       // 2 / 26 x 100
        {"divYield", "0"},
        {"pctSinceBuy", "30"},           // 130 - 100
        {"buyValue", "1.538462"},        // 0 + (2 - 0) x 2 / (10 x 26) x 100
        {"buyBelow", ".3636364"},        // 2 x 2 / (10 x 100) x 100 / 1.1
    };
    // Compared as text, so the number format is tested too: seven significant digits and no zero
    // before the point, as in .3636364.
    for (auto [column, worked] : ab) EXPECT_EQ(rows[0][column], worked) << column;
    // BV2: a dividend of 0.50 at 25, earnings 0.50 all paid out.
    EXPECT_EQ(rows[2]["divYield"], "2");
    // The yield of 2 is the whole buy value: with earnings fully paid out, the second term is
    // (0.50 - 0.50) and drops to 0.
    EXPECT_EQ(rows[2]["buyValue"], "2");
}

TEST_F(ExportTest, MarketRoePeZeroAgreesToo) {
    h.state.header.marketRoePe = 0;
    add(makeStock("NOEPS", 25, 25, 0, 8, 12.5f, 25));
    add(makeStock("EPS", 25, 25, 2, 8, 12.5f, 25));
    expectAgreement();
    auto rows = exportedRows(h.state);
    // At a market ROE/PE of 0 both limits, 0.75 and 1.75 times it, fall on 0, which leaves no room
    // for WAIT: without earnings the signal is SELL, with earnings BUY.
    EXPECT_EQ(rows[0]["roePeSignal"], "SELL");
    EXPECT_EQ(rows[1]["roePeSignal"], "BUY");
    EXPECT_EQ(rows[1]["buyBelow"], "");  // divides by the market ROE/PE
}

TEST_F(ExportTest, ZeroDivisorsGiveEmptyCells) {
    StockRecord s;  // a row added with every field left empty
    s.ticker = "NEW";
    add(s);
    auto rows = exportedRows(h.state);
    ASSERT_EQ(rows.size(), 1u);
    for (const char* column : {"breakEvenPrice", "peRatio", "psr", "priceToBook", "earnYield", "divYield",
                               "pctSinceBuy", "buyValue", "buyBelow", "buyValueSignal", "roePeSignal"})
        EXPECT_EQ(rows[0][column], "") << column;
    // Columns that do not divide keep their values. The fixed 28 is charged on buying and on
    // selling even at price 0, so the net result is 0 - (28 + 28) = -56.
    EXPECT_EQ(rows[0]["costBasis"], "0");
    EXPECT_EQ(rows[0]["buyCommission"], "28");
    EXPECT_EQ(rows[0]["netResult"], "-56");
}

TEST(Export, StoredFieldsUnderTheirNamesAndTextsQuoted) {
    std::vector<std::string> names = exportColumns();
    // Stops the test before names[9] and names[33] are read from a list that is too short.
    ASSERT_GE(names.size(), 36u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"stock", "ticker", "exchName", "buyPrice"}));
    EXPECT_EQ(names[9], "lastPrices[1]");
    EXPECT_EQ(names[33], "fiveYrAvgPE");
    EXPECT_EQ(names.back(), "roePeSignal");

    StockRecord s;
    s.ticker = "AB";
    // The literal is split after \x84 because the b and e that follow are hex digits too.
    s.exchName = "NYSE \"Big\", \x84" "ber";  // a quote, a comma and the code page 437 a-umlaut
    s.buyPrice = 0.75f;
    s.curPrice = 12345678;
    s.salesPerShare = 1.5E+09f;
    s.earnPerShare = 1.5E-09f;
    std::string row = exportRow(3, s, PortfolioHeader{});
    // Inner quotes are doubled, byte 84 turns into the two UTF-8 bytes of the a-umlaut, and
    // 12345678 is rounded to seven digits. The leading 3 is the stock number passed in.
    const std::string start = "3,\"AB\",\"NYSE \"\"Big\"\", \xC3\xA4" "ber\",.75,1.234568E+07,1.5E+09,1.5E-09,";
    EXPECT_EQ(row.substr(0, start.size()), start);
    EXPECT_EQ(quotedField(""), "\"\"");
}

}  // namespace
}  // namespace sevranto::csv

/*
 * Turns small CSV files of holdings into the text of an .ADD file and checks it by its exact bytes
 * or by letting the headless program import it. A refusal by the reader or by the conversion
 * surfaces as an InputError, which is compared by line, column and words. The cases cover the
 * choice of columns, the price per share worked out from totals, the merging of rows of one stock,
 * and the characters that fit code page 437.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "csv/add.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv_faults.h"
#include "model/cp437.h"
#include "platform/disk.h"
#include "screens/program/headless.h"

namespace sevranto::csv {
namespace {

// isPositionHeader lets the reader pick the separator under which some row is a heading. The held
// tickers are those the portfolio already has; a row for one of them is reported in alreadyHeld
// and left out of the text.
ExtraStocks fromCsv(const std::string& csv, const std::vector<std::string>& held = {}) {
    StringSource source(csv);
    CsvReader reader(source, isPositionHeader);
    return extraStocks(reader, AddOptions{{}, held});
}

using Fields = std::tuple<std::string, float, float, float, float, float, float, float>;

// Gathers the fields the import takes from the CSV so that one comparison covers them. The P/E
// column lands in fiveYrAvgPE.
Fields fieldsOf(const StockRecord& s) {
    return {s.ticker, s.buyPrice, s.curPrice, s.earnPerShare, s.fiveYrAvgPE, s.divPerShare, s.yearHigh, s.yearLow};
}

TEST(AddPositions, TheProgramsExtraStocksImportReadsThemInPlace) {
    // The last ticker begins with a U-umlaut in UTF-8. Its literal is split because the B and E
    // that follow would be read as more hex digits.
    const std::string csv =
        "Ticker,Name,Avg Price,Last,EPS,P/E,Div,52W High,52W Low\r\n"
        "newa,\"New A, Inc.\",10.5,11,1.5,-12,.5,15,9\r\n"
        "NEWB,B,20,,-0.25,,,,\r\n"
        "\xC3\x9C" "BER,Umlaut,1,2,3,4,5,6,7\r\n";
    ExtraStocks extra = fromCsv(csv);
    EXPECT_EQ(extra.records, 3);

    MemoryDisk disk;
    Headless h{disk};
    h.state.portfolioName = "GROWTH";
    // With two stocks held, the three new ones must be appended as 3 to 5.
    h.state.header.stockCount = 2;
    h.state.stock(1).ticker = "OLD1";
    h.state.stock(2).ticker = "OLD2";
    // The import looks for the file under the portfolio's name.
    disk.files["GROWTH.ADD"] = extra.text;
    h.run("x<ret>3<ret>", Next::CommandLine);
    ASSERT_TRUE(h.con.reports().empty());
    ASSERT_EQ(h.state.stockCount(), 5);
    EXPECT_EQ(fieldsOf(h.state.stock(3)), Fields("newa", 10.5f, 11, 1.5f, -12, .5f, 15, 9));
    EXPECT_EQ(fieldsOf(h.state.stock(4)), Fields("NEWB", 20, 20, -.25f, 0, 0, 0, 0)) << "no current price: the buy price";
    EXPECT_EQ(fieldsOf(h.state.stock(5)), Fields("\x9A" "BER", 1, 2, 3, 4, 5, 6, 7)) << "code page 437";
    // The .ADD line has no place for a share count, so the 100 comes from the program; quantities
    // from the CSV are handed back in extra.shares instead.
    EXPECT_EQ(h.state.stock(3).numShares, 100);
}

TEST(AddPositions, OnlyTickerAndBuyPriceAreRequired) {
    ExtraStocks extra = fromCsv("symbol;cost\nAAA;1,5\n");
    // The semicolon leaves the comma free as decimal mark, so 1,5 is 1.5. The current price
    // repeats the buy price, the other numbers are 0, and byte 1A ends the file.
    EXPECT_EQ(extra.text, "\"AAA\",1.5,1.5,0,0,0,0,0\r\n\x1a");
}

// "Cost" is the price per share in some files, the holding's total in others:
// a per-share column named so wins over it (and alone beside a quantity it is
// refused, below).
TEST(AddPositions, ABareCostIsThePricePerShareOnlyWhereNothingElseCanBe) {
    // Cost is the total here: 49000 / 2000 is the same 24.5 that Avg Price gives. Taken per share,
    // it would put 49000 in the text.
    EXPECT_EQ(fromCsv("Symbol,Qty,Cost,Avg Price\nAAA,2000,49000,24.5\n").text, "\"AAA\",24.5,24.5,0,0,0,0,0\r\n\x1a");
    EXPECT_EQ(fromCsv("Symbol,Cost\nAAA,24.5\n").text, "\"AAA\",24.5,24.5,0,0,0,0,0\r\n\x1a");
}

TEST(AddPositions, BadInputNamesLineAndColumn) {
    std::string many = "Ticker,Cost\n";
    for (int i = 0; i <= 100; ++i) many += "T" + std::to_string(i) + ",1\n";
    // Columns count from 1, and 0 means that the fault lies with no single column. A clash between
    // two rows is reported on the later one and names the earlier. 10.000 is refused because
    // nothing in a semicolon file with that one price tells a decimal point from a thousands
    // point.
    const std::vector<CsvFault> cases = {
        {"Ticker,Price\nA,1\n", 1, 0, "no row holds both a ticker and a buy price or cost heading"},
        {"Name,Cost\nA,1\n", 1, 0, "line 1 has: Name, Cost"},
        {"Symbol,Description,Cost Basis\nA,x,10\n", 1, 3, "no quantity column gives the shares"},
        {"Symbol,Qty,Cost Basis\nA,0,10\n", 2, 2, "quantity is 0"},
        {"Symbol,Qty (Quantity),Cost Basis\nB,10,(100.00)\n", 2, 3, "'(100.00)' is negative"},
        {"Symbol,Qty,Avg Cost\nA,1,10\nB,1,1\nA,,10\n", 4, 1, "A is also on line 2, and no quantity adds the two up"},
        {"Symbol,Avg Cost,Price\nA,1,10\nA,1,11\n", 3, 1, "A is also on line 2, and no quantity"},
        {"Symbol,Qty,Avg Cost,Price\nA,1,10,10\nA,1,10,11\n", 3, 4, "A has another current price here than on line 2"},
        {"Symbol;Qty;Avg Cost\nA;1;10.000\n", 2, 3, "10.000 could be 10.000 or 10000"},
        {"Symbol,Shares (000s),Cost Basis\nA,2,49000\n", 1, 2, "column Shares (000s) does not count single shares"},
        {"Symbol,Units held,Cost (GBP)\nA,2000,49000\n", 1, 3,
         "column Cost (GBP) may be the price per share or the holding's total cost"},
        {"Ticker,Cost\n", 1, 0, "no positions"},
        {"Ticker,Cost\nA,\n", 2, 2, "buy price is missing"},
        {"Ticker,Cost,Div\nA,1,-1\n", 2, 3, "dividend '-1' is negative"},
        {"Ticker,Cost,52W High\nA,1,x\n", 2, 3, "year high 'x' is not a number"},
        {"Ticker,Cost\nA\xE2\x82\xAC,1\n", 2, 1, "code page 437"},  // the euro sign
        {many, 102, 1, "more than 100 positions"},
    };
    expectFaults(cases, [](const std::string& csv) { fromCsv(csv); });
}

TEST(AddPositions, TheCostPerShareFromATotalAndTheSharesFromTheQuantity) {
    const std::string good =
        "Symbol,Quantity,Cost Basis Total,Last Price,High,Low\n"
        "ALDN,\"2,000\",\"$49,000.00\",$25.10,26,24\n"
        "OLDA,5,10,2,2,2\n"
        "Cash & Cash Investments,--,--,--,,\n"
        "Account Total,,\"$49,010.00\",,,\n";
    // The lower-case "olda" still matches the OLDA row. For ALDN the price is 49000 / 2000 = 24.5.
    ExtraStocks extra = fromCsv(good, {"olda"});
    EXPECT_EQ(extra.text, "\"ALDN\",24.5,25.1,0,0,0,0,0\r\n\x1a") << "the day's high and low are not the year's";
    EXPECT_EQ(extra.shares, (std::vector<std::pair<std::string, float>>{{"ALDN", 2000}}));
    EXPECT_EQ(extra.alreadyHeld, std::vector<std::string>{"OLDA (line 3)"});
    EXPECT_EQ(extra.skippedNote, "skipped 2 rows that are not stocks: lines 4, 5");
}

TEST(AddPositions, TheRowsOfOneStockAreOneHolding) {
    // The merged price is weighted by shares: (100 x 10 + 300 x 12) / 400 = 11.5, where a plain
    // average would give 11.
    ExtraStocks perShare = fromCsv("Account,Symbol,Qty,Avg Cost\nIRA,A,100,10\nJoint,A,300,12\nIRA,B,1,2\nJoint,B,3,2\n");
    EXPECT_EQ(perShare.text, "\"A\",11.5,11.5,0,0,0,0,0\r\n\"B\",2,2,0,0,0,0,0\r\n\x1a");
    EXPECT_EQ(perShare.shares, (std::vector<std::pair<std::string, float>>{{"A", 400}, {"B", 4}}));
    // Totals are added before dividing: (1000 + 3600) / 400 = 11.5 again.
    ExtraStocks totals = fromCsv("Symbol,Qty,Cost Basis\nA,100,1000\nA,300,3600\n");
    EXPECT_EQ(totals.text, "\"A\",11.5,11.5,0,0,0,0,0\r\n\x1a");
}

// nullopt covers both broken UTF-8 and a sound character, such as the euro sign, that code page
// 437 lacks.
TEST(AddPositions, Utf8ToCodePage437) {
    EXPECT_EQ(cp437FromUtf8("AB"), "AB");
    EXPECT_EQ(cp437FromUtf8("\xC3\xA9"), "\x82");  // e-acute
    EXPECT_EQ(cp437FromUtf8("\xC3"), std::nullopt);  // cut short
    EXPECT_EQ(cp437FromUtf8("\xFF"), std::nullopt);
    EXPECT_EQ(cp437FromUtf8("\xE2\x82\xAC"), std::nullopt);
}

}  // namespace
}  // namespace sevranto::csv

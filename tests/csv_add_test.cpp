/*
 * Converts broker-style CSV text into the text of an extra stocks file and checks it from both
 * ends. One test hands the converted text to the program's own import and compares the resulting
 * stocks; the others look at the exact text, at the line and column that bad input is reported
 * with, and at the change from UTF-8 to code page 437. CSV text goes through a source and a reader
 * into the conversion, the same path for good and bad input.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/headless.h"
#include "csv/add.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv_faults.h"
#include "model/cp437.h"
#include "platform/disk.h"

namespace sevranto::csv {
namespace {

ExtraStocks fromCsv(const std::string& csv) {
    StringSource source(csv);
    CsvReader reader(source);
    return extraStocks(reader);
}

using Fields = std::tuple<std::string, float, float, float, float, float, float, float>;

// Gathers the compared fields in the order in which the extra stocks text lists them, so that one
// comparison covers a whole stock.
Fields fieldsOf(const StockRecord& s) {
    return {s.ticker, s.buyPrice, s.curPrice, s.earnPerShare, s.fiveYrAvgPE, s.divPerShare, s.yearHigh, s.yearLow};
}

TEST(AddPositions, TheProgramsExtraStocksImportReadsThemInPlace) {
    const std::string csv =
        "Ticker,Name,Avg Price,Last,EPS,P/E,Div,52W High,52W Low\r\n"
        "newa,\"New A, Inc.\",10.5,11,1.5,-12,.5,15,9\r\n"
        "NEWB,B,20,,-0.25,,,,\r\n"
        "\xC3\x9C" "BER,Umlaut,1,2,3,4,5,6,7\r\n";
    ExtraStocks extra = fromCsv(csv);
    EXPECT_EQ(extra.records, 3);

    MemoryDisk disk;
    Headless h{disk};
    // The import looks for a file named after the portfolio, hence GROWTH.ADD below. Two stocks
    // are already held, so the new ones must land in places 3 to 5.
    h.state.portfolioName = "GROWTH";
    h.state.header.stockCount = 2;
    h.state.stock(1).ticker = "OLD1";
    h.state.stock(2).ticker = "OLD2";
    disk.files["GROWTH.ADD"] = extra.text;
    h.run("x<ret>3<ret>", Next::CommandLine);
    ASSERT_TRUE(h.con.reports().empty());
    ASSERT_EQ(h.state.stockCount(), 5);
    EXPECT_EQ(fieldsOf(h.state.stock(3)), Fields("newa", 10.5f, 11, 1.5f, -12, .5f, 15, 9));
    EXPECT_EQ(fieldsOf(h.state.stock(4)), Fields("NEWB", 20, 20, -.25f, 0, 0, 0, 0)) << "no current price: the buy price";
    EXPECT_EQ(fieldsOf(h.state.stock(5)), Fields("\x9A" "BER", 1, 2, 3, 4, 5, 6, 7)) << "code page 437";
    // The CSV has no column for shares, so this number comes from the import.
    EXPECT_EQ(h.state.stock(3).numShares, 100);
}

TEST(AddPositions, OnlyTickerAndBuyPriceAreRequired) {
    ExtraStocks extra = fromCsv("symbol;cost\nAAA;1,5\n");
    // The missing current price takes the buy price, 1.5, and the other five numbers become 0. The
    // record ends in CR LF and the text in byte 26.
    EXPECT_EQ(extra.text, "\"AAA\",1.5,1.5,0,0,0,0,0\r\n\x1a");
}

TEST(AddPositions, BadInputNamesLineAndColumn) {
    std::string many = "Ticker,Cost\n";
    for (int i = 0; i <= 100; ++i) many += "T" + std::to_string(i) + ",1\n";
    // Columns count from 1; column 0 marks a fault of the whole input or its heading, not of one
    // cell.
    const std::vector<CsvFault> cases = {
        {"Ticker,Price\nA,1\n", 1, 0, "no buy price column"},
        {"Name,Cost\nA,1\n", 1, 0, "no ticker column"},
        {"Ticker,Cost\n", 1, 0, "no positions"},
        {"Ticker,Cost\nA,\n", 2, 2, "buy price is missing"},
        {"Ticker,Cost,Div\nA,1,-1\n", 2, 3, "dividend '-1' is negative"},
        {"Ticker,Cost,High\nA,1,x\n", 2, 3, "year high 'x' is not a number"},
        {"Ticker,Cost\n\xE2\x82\xAC,1\n", 2, 1, "code page 437"},  // the euro sign
        {"Ticker,Cost\n,1\n", 2, 1, "no ticker"},
        {many, 102, 1, "more than 100 positions"},
    };
    expectFaults(cases, fromCsv);
}

TEST(AddPositions, Utf8ToCodePage437) {
    EXPECT_EQ(cp437FromUtf8("AB"), "AB");
    EXPECT_EQ(cp437FromUtf8("\xC3\xA9"), "\x82");  // e-acute
    EXPECT_EQ(cp437FromUtf8("\xC3"), std::nullopt);  // cut short
    EXPECT_EQ(cp437FromUtf8("\xFF"), std::nullopt);
    // The euro sign is well-formed UTF-8 but has no place in code page 437, so it gives no value,
    // just like broken bytes.
    EXPECT_EQ(cp437FromUtf8("\xE2\x82\xAC"), std::nullopt);
}

}  // namespace
}  // namespace sevranto::csv

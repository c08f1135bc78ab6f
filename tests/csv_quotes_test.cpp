/*
 * Turns a CSV of quotes into the text of a day file for a portfolio of five stocks and reads that
 * text back to compare it. Rows are matched to stocks by ticker, the output follows the order of
 * the stocks and not of the CSV, and volumes given in shares are written in hundreds. The tests
 * also cover what is reported beside the text: tickers outside the portfolio, stocks without a
 * quote, and the line and column of bad input.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/quotes.h"
#include "csv_faults.h"
#include "storage/file_format.h"

namespace sevranto::csv {
namespace {

using Record = std::tuple<std::string, float, float>;  // ticker, volume in hundreds, price

// Five stocks ALDN, BRKW, CALX, DRVN, ESTR at 10, 20, ... with volumes of
// 100, 200, ... hundreds.
struct Quotes : ::testing::Test {
    // Stocks count from 1 and the ticker array in SetUp from 0, hence the n - 1 there.
    OneBased<StockRecord, maxStocks> stocks;
    const int count = 5;
    void SetUp() override {
        const char* tickers[] = {"ALDN", "BRKW", "CALX", "DRVN", "ESTR"};
        for (int n = 1; n <= count; ++n) {
            stocks[n].ticker = tickers[n - 1];
            stocks[n].curPrice = static_cast<float>(10 * n);
            stocks[n].todayVolume = static_cast<float>(100 * n);
        }
    }
    // Each call builds its own source and reader, so one test can convert the same CSV twice with
    // different settings.
    DayFile day(const std::string& csv, bool keepMissing = false) {
        StringSource source(csv);
        CsvReader reader(source);
        return dayFile(stocks, count, reader, keepMissing);
    }
    // Reads the written text back in groups of three items until none is left. An incomplete group
    // would make the comparison fail or the reader complain.
    static std::vector<Record> records(const std::string& text) {
        ItemReader r(text);
        std::vector<Record> out;
        while (!r.atEnd()) {
            // The ticker and the volume are read in statements of their own because C++ leaves the
            // order in which call arguments are evaluated open. Only the last read may stand
            // inside the call below.
            std::string t = r.text();
            float v = r.number();
            out.emplace_back(t, v, r.number());
        }
        return out;
    }
};

TEST_F(Quotes, MatchedByTickerWrittenInStockOrder) {
    // The tickers differ from the stocks in case, spaces and order. A volume of 1,234,500 shares
    // becomes 12345 hundreds and 50 shares become .5. The row of empty cells is passed over
    // without a fault, and the two unknown tickers are listed in the order of the CSV.
    const std::string csv =
        "\xEF\xBB\xBFSymbol,Last,Volume,Name\r\n"
        "drvn ,41.5,\"1,234,500\",Dravon\r\n"
        "ZZZZ,1,1,\"Nobody, Ltd.\"\r\n"
        "estr,52.25,1000,Estra\r\n"
        " Aldn,11.125,50,\"Alden Mills, Inc.\"\r\n"
        "CALX,33,0,Calyxa\r\n"
        ",,,\r\n"
        "BRKW,\"1,022.5\",250000,Breckwood\r\n"
        "YYYY,2,2,Other\r\n";
    DayFile d = day(csv);
    EXPECT_EQ(records(d.text), (std::vector<Record>{{"ALDN", .5f, 11.125f},
                                                    {"BRKW", 2500, 1022.5f},
                                                    {"CALX", 0, 33},
                                                    {"DRVN", 12345, 41.5f},
                                                    {"ESTR", 10, 52.25f}}));
    EXPECT_EQ(d.records, 5);
    EXPECT_EQ(d.extraCount, 2);
    EXPECT_EQ(d.extras, (std::vector<std::string>{"ZZZZ", "YYYY"}));
    EXPECT_TRUE(d.missing.empty());
    // The program's own written form: plain number text, CR LF, byte 26.
    EXPECT_EQ(d.text.substr(0, 15), "\"ALDN\",.5,11.12");
    EXPECT_EQ(d.text.back(), '\x1a');
}

TEST_F(Quotes, SemicolonsAndDecimalCommas) {
    // With semicolons between the cells a comma may be the decimal mark and points may group
    // thousands: 1.234.500 shares are 12345 hundreds, and 1.033,75 is 1033.75.
    const std::string csv =
        "Ticker;Close;Vol\n"
        "ESTR;52,25;1000\n"
        "DRVN;41,5;1.234.500\n"
        "CALX;\"1.033,75\";100\n"
        "BRKW;20;200\n"
        "ALDN;0,5;300\n";
    EXPECT_EQ(records(day(csv).text), (std::vector<Record>{{"ALDN", 3, .5f},
                                                           {"BRKW", 2, 20},
                                                           {"CALX", 1, 1033.75f},
                                                           {"DRVN", 12345, 41.5f},
                                                           {"ESTR", 10, 52.25f}}));
}

TEST_F(Quotes, WithoutAVolumeColumnTheCurrentVolumeIsWrittenAgain) {
    // The stock's own volume is already in hundreds, so it is written as it stands: 100 for ALDN,
    // not 1.
    const std::string csv = "code\tprice\nALDN\t1\nBRKW\t2\nCALX\t3\nDRVN\t4\nESTR\t5\n";
    EXPECT_EQ(records(day(csv).text),
              (std::vector<Record>{{"ALDN", 100, 1}, {"BRKW", 200, 2}, {"CALX", 300, 3}, {"DRVN", 400, 4}, {"ESTR", 500, 5}}));
}

TEST_F(Quotes, MissingTickersWriteNothingUnlessKeptFlat) {
    const std::string csv = "Symbol,Price,Volume\nBRKW,21,100\nDRVN,41,100\nESTR,51,100\n";
    // One missing stock is enough to leave the text empty, so no day file with gaps can come out
    // of it.
    DayFile refused = day(csv);
    EXPECT_EQ(refused.missing, (std::vector<std::string>{"ALDN", "CALX"}));
    EXPECT_TRUE(refused.text.empty());

    // Kept flat, ALDN repeats its current price of 10 and its volume of 100 hundreds. BRKW takes
    // its 100 shares from the CSV and gets a volume of 1. The names move from missing to keptFlat.
    DayFile kept = day(csv, true);
    EXPECT_TRUE(kept.missing.empty());
    EXPECT_EQ(kept.keptFlat, (std::vector<std::string>{"ALDN", "CALX"}));
    EXPECT_EQ(records(kept.text),
              (std::vector<Record>{{"ALDN", 100, 10}, {"BRKW", 1, 21}, {"CALX", 300, 30}, {"DRVN", 1, 41}, {"ESTR", 1, 51}}));
}

TEST_F(Quotes, ExtraTickersAreCountedAndTheFirstFewListed) {
    std::string csv = "Symbol,Price\nALDN,1\nBRKW,2\nCALX,3\nDRVN,4\nESTR,5\n";
    // Thirty unknown tickers are all counted, but the list stops at extrasListed and keeps the
    // earliest.
    for (int i = 0; i < 30; ++i) csv += "X" + std::to_string(i) + ",1\n";
    DayFile d = day(csv);
    EXPECT_EQ(d.extraCount, 30);
    ASSERT_EQ(d.extras.size(), extrasListed);
    EXPECT_EQ(d.extras.front(), "X0");
}

TEST_F(Quotes, BadInputNamesLineAndColumn) {
    // Duplicates are found after case and spaces are evened out, and also among tickers outside
    // the portfolio. A row that ends early is treated like one with an empty cell, and 1e40 is
    // refused because a float ends near 3.4e38.
    const std::vector<CsvFault> cases = {
        {"Name,Price\nALDN,1\n", 1, 0, "no ticker column"},
        {"Symbol,Volume\nALDN,1\n", 1, 0, "no price column"},
        {"Symbol,Price\nALDN,1\nBRKW,2\naldn,3\n", 4, 1, "ticker ALDN is also on line 2"},
        {"Symbol,Price\nZZZ,1\nzzz ,3\n", 3, 1, "ticker ZZZ is also on line 2"},
        {"Symbol,Price,Volume\nALDN,1,1\nBRKW,1,1\nCALX,n/a,1\n", 4, 2, "price 'n/a' is not a number (column Price)"},
        {"Symbol,Price,Volume\nALDN,1,1\nBRKW,-1,1\n", 3, 2, "price '-1' is negative"},
        {"Symbol,Price,Volume\nALDN,1,-100\n", 2, 3, "volume '-100' is negative"},
        {"Symbol,Price,Volume\nALDN,,1\n", 2, 2, "price is missing"},
        {"Symbol,Price,Volume\nALDN\n", 2, 2, "price is missing"},
        {"Symbol,Price\n,1\n", 2, 1, "no ticker"},
        {"Symbol,Price\nALDN,1e40\n", 2, 2, "too large"},
    };
    expectFaults(cases, [&](const std::string& csv) { day(csv); });
}

TEST_F(Quotes, BadCellsOfTickersOutsideThePortfolioAreNotRead) {
    // HALT is in no stock, so its n/a is not a fault; the same cell for a held ticker is refused.
    const std::string csv = "Symbol,Price\nALDN,1\nBRKW,2\nHALT,n/a\nCALX,3\nDRVN,4\nESTR,5\n";
    DayFile d = day(csv);
    EXPECT_EQ(d.records, 5);
    EXPECT_EQ(d.extras, std::vector<std::string>{"HALT"});
}

TEST(QuoteTickers, ComparedTrimmedAndWithoutCase) {
    // Spaces and tabs go from both ends, while the point inside the ticker stays.
    EXPECT_EQ(tickerKey("  brk.b\t"), "BRK.B");
    EXPECT_EQ(tickerKey("Aldn"), "ALDN");
    EXPECT_EQ(tickerKey("   "), "");
}

}  // namespace
}  // namespace sevranto::csv

/*
 * Turns CSV text into the text of a day's quote file in memory, without a folder or a process, and
 * checks the result against five known stocks. Text goes through a CsvReader that looks for a
 * quote heading, then through dayFile, which matches rows to stocks; records() parses the produced
 * text back so that tests compare values and not spelling. Besides the text, the DayFile tells
 * which tickers were missing, extra, kept flat, loosely matched or skipped. The last test calls
 * the ticker keys and PortfolioTickers directly, since dayFile's matching can show only their
 * outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/quotes.h"
#include "csv/tickers.h"
#include "csv_faults.h"
#include "storage/file_format.h"

namespace sevranto::csv {
namespace {

using Record = std::tuple<std::string, float, float>;  // ticker, volume in hundreds, price

// Five stocks ALDN, BRKW, CALX, DRVN, ESTR at 10, 20, ... with volumes of
// 100, 200, ... hundreds.
struct Quotes : ::testing::Test {
    // Numbered from 1 with room for maxStocks, of which only the first count are filled. Tests may
    // rename stocks before they call day(), which reads the array as it then stands.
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
    // Each call reads from a new source and reader, so a test can run the same text twice with
    // different options. The source is declared before the reader that uses it and so outlives it.
    DayFile day(const std::string& csv, bool keepMissing = false) {
        StringSource source(csv);
        CsvReader reader(source, isQuoteHeader);
        return dayFile(stocks, count, reader, QuoteOptions{keepMissing, {}});
    }
    // Reads the text as repeated groups of ticker, volume and price until the end. The volume
    // comes before the price, the order the tuples keep too.
    static std::vector<Record> records(const std::string& text) {
        ItemReader r(text);
        std::vector<Record> out;
        while (!r.atEnd()) {
            std::string t = r.text();
            // Read into a variable first because C++ does not fix the order in which function
            // arguments are evaluated: with two r.number() calls in one argument list, volume and
            // price could change places.
            float v = r.number();
            out.emplace_back(t, v, r.number());
        }
        return out;
    }
};

TEST_F(Quotes, MatchedByTickerWrittenInStockOrder) {
    // The rows mix what real files do: a byte order mark, CR LF, lower case, blanks around
    // tickers, commas inside quotes and a row of empty cells. That empty row must count neither as
    // a stock nor as an extra.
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
    // Volumes turn from shares into hundreds: 50 becomes .5, 250000 becomes 2500 and 1,234,500
    // becomes 12345. CALX's 0 is a volume the file gives, so it is written as 0 and the stock's
    // old 300 is not kept.
    EXPECT_EQ(records(d.text), (std::vector<Record>{{"ALDN", .5f, 11.125f},
                                                    {"BRKW", 2500, 1022.5f},
                                                    {"CALX", 0, 33},
                                                    {"DRVN", 12345, 41.5f},
                                                    {"ESTR", 10, 52.25f}}));
    EXPECT_EQ(d.records, 5);
    EXPECT_EQ(d.extraCount, 2);
    // Extras keep the order of the file, whereas the records follow the portfolio.
    EXPECT_EQ(d.extras, (std::vector<std::string>{"ZZZZ", "YYYY"}));
    EXPECT_TRUE(d.missing.empty());
    // The program's own written form: plain number text, CR LF, byte 26.
    EXPECT_EQ(d.text.substr(0, 15), "\"ALDN\",.5,11.12");
    EXPECT_EQ(d.text.back(), '\x1a');
}

TEST_F(Quotes, SemicolonsAndDecimalCommas) {
    // The cells settle the meaning of the marks: 1.234.500 has two points, which can only group
    // thousands, and in 1.033,75 the comma comes last, so it is the decimal mark. A plain 20 reads
    // the same either way.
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
    // Tabs separate the cells here, and the headings are in lower case with "code" for the ticker.
    const std::string csv = "code\tprice\nALDN\t1\nBRKW\t2\nCALX\t3\nDRVN\t4\nESTR\t5\n";
    EXPECT_EQ(records(day(csv).text),
              (std::vector<Record>{{"ALDN", 100, 1}, {"BRKW", 200, 2}, {"CALX", 300, 3}, {"DRVN", 400, 4}, {"ESTR", 500, 5}}));
}

TEST_F(Quotes, MissingTickersWriteNothingUnlessKeptFlat) {
    const std::string csv = "Symbol,Price,Volume\nBRKW,21,100\nDRVN,41,100\nESTR,51,100\n";
    // The missing stocks are listed in portfolio order, and the empty text is what keeps a caller
    // from writing half a day.
    DayFile refused = day(csv);
    EXPECT_EQ(refused.missing, (std::vector<std::string>{"ALDN", "CALX"}));
    EXPECT_TRUE(refused.text.empty());

    DayFile kept = day(csv, true);
    // A stock kept flat moves from missing to keptFlat, so one run does not report it in both
    // lists.
    EXPECT_TRUE(kept.missing.empty());
    EXPECT_EQ(kept.keptFlat, (std::vector<std::string>{"ALDN", "CALX"}));
    // ALDN and CALX repeat their own volume and price, 100 at 10 and 300 at 30. The others take
    // the file's 100 shares, which is 1 hundred.
    EXPECT_EQ(records(kept.text),
              (std::vector<Record>{{"ALDN", 100, 10}, {"BRKW", 1, 21}, {"CALX", 300, 30}, {"DRVN", 1, 41}, {"ESTR", 1, 51}}));
}

// The count goes on past the list: 30 unknown tickers are counted but no more than extrasListed
// are named, beginning with the first in the file.
TEST_F(Quotes, ExtraTickersAreCountedAndTheFirstFewListed) {
    std::string csv = "Symbol,Price\nALDN,1\nBRKW,2\nCALX,3\nDRVN,4\nESTR,5\n";
    for (int i = 0; i < 30; ++i) csv += "X" + std::to_string(i) + ",1\n";
    DayFile d = day(csv);
    EXPECT_EQ(d.extraCount, 30);
    ASSERT_EQ(d.extras.size(), extrasListed);
    EXPECT_EQ(d.extras.front(), "X0");
}

TEST_F(Quotes, BadInputNamesLineAndColumn) {
    const std::vector<CsvFault> cases = {
        {"Name,Price\nALDN,1\n", 1, 0,
         "no row holds both a ticker and a price heading (lines 1 to 2 looked at); line 1 has: Name, Price"},
        {"Title\n\nSymbol,Volume\nALDN,1\n", 3, 0, "line 3 has: Symbol, Volume"},
        {"Symbol,Price\nALDN,1\nBRKW,2\naldn,3\n", 4, 1, "ALDN has another price or volume here than on line 2"},
        {"Symbol,Price,Volume\nALDN,1,1\nBRKW,1,1\nCALX,n/a,1\n", 4, 2, "price is missing ('n/a') (column Price)"},
        {"Symbol,Price,Volume\nALDN,1,1\nBRKW,1,1\nCALX,x,1\n", 4, 2, "price 'x' is not a number (column Price)"},
        {"Symbol,Price,Volume\nALDN,1,1\nBRKW,-1,1\n", 3, 2, "price '-1' is negative"},
        {"Symbol,Price,Volume\nALDN,1,-100\n", 2, 3, "volume '-100' is negative"},
        {"Symbol,Price,Volume\nALDN,,1\n", 2, 2, "price is missing"},
        {"Symbol,Price,Volume\nALDN,\n", 2, 2, "price is missing"},
        {"Symbol;Price;Volume\nALDN;1;1.500\n", 2, 3, "1.500 could be 1.500 or 1500"},
        {"Symbol,Price\nALDN,1e40\n", 2, 2, "too large"},
    };
    expectFaults(cases, [&](const std::string& csv) { day(csv); });
}

// HALT's n/a would stop the run if it belonged to a portfolio stock. A watchlist may hold more
// than the portfolio, so such a row is only listed as an extra.
TEST_F(Quotes, BadCellsOfTickersOutsideThePortfolioAreNotRead) {
    const std::string csv = "Symbol,Price\nALDN,1\nBRKW,2\nHALT,n/a\nCALX,3\nDRVN,4\nESTR,5\n";
    DayFile d = day(csv);
    EXPECT_EQ(d.records, 5);
    EXPECT_EQ(d.extras, std::vector<std::string>{"HALT"});
}

TEST_F(Quotes, TheSameQuoteOnSeveralRowsIsOneQuote) {
    // ALDN stands on three rows as $1.00, 1 and 1.00, which are the same number, so they agree; a
    // different price would be a fault. An empty volume, as DRVN has, is allowed where an empty
    // price is not.
    const std::string csv =
        "Account,Symbol,Last Price,Volume\n"
        "IRA,ALDN,$1.00,100\nIRA,BRKW,2,200\nJoint,ALDN,1,100\nJoint,aldn,1.00,100\n"
        "IRA,CALX,3,300\nIRA,DRVN,4,\nIRA,ESTR,5,500\nIRA,ZZZZ,1,1\nJoint,ZZZZ,2,1\n";
    DayFile d = day(csv);
    EXPECT_EQ(records(d.text),
              (std::vector<Record>{{"ALDN", 1, 1}, {"BRKW", 2, 2}, {"CALX", 3, 3}, {"DRVN", 400, 4}, {"ESTR", 5, 5}}))
        << "DRVN without a volume keeps its own";
    // Both ZZZZ rows are counted although they disagree on the price, but the ticker is listed
    // once.
    EXPECT_EQ(d.extraCount, 2) << "tickers outside the portfolio are counted, not compared";
    EXPECT_EQ(d.extras, std::vector<std::string>{"ZZZZ"});
}

// Where the table stands, what ends it, and the rows that are not stocks.
TEST_F(Quotes, TheTableIsFoundWhereverItStands) {
    const std::string csv =
        "\"Positions for account Brokerage ...9012 as of 09:42 PM ET, 12/23/2026\"\n"
        "\n"
        "Account Summary,Value\n"
        "Total,12345.00\n"
        "\n"
        "Symbol,Description,Quantity,Price,Volume\n"
        "ALDN,Alden Mills,100,1,100\n"
        "SPAXX**,HELD IN MONEY MARKET,,1,\n"
        "BRKW,Breckwood,10,2,200\n"
        "Cash & Cash Investments,--,,--,\n"
        "CALX,Calyxa,5,3,300\n"
        "DRVN,Dravon,5,4,400\n"
        ",,,,\n"
        "ESTR,Estra,5,5,500\n"
        "Account Total,,,,\n"
        "\n"
        "\"Brokerage services are provided by Example Brokerage LLC. Values are not guaranteed.\"\n"
        "Transactions,Date,Symbol,Price\n"
        "Buy,12/01/2026,ALDN,99\n";
    DayFile d = day(csv);
    EXPECT_EQ(records(d.text),
              (std::vector<Record>{{"ALDN", 1, 1}, {"BRKW", 2, 2}, {"CALX", 3, 3}, {"DRVN", 4, 4}, {"ESTR", 5, 5}}));
    // Money market, cash and total rows are named by their line. The empty row 13 is left out of
    // the count, and none of these rows becomes an extra ticker.
    EXPECT_EQ(d.skippedNote, "skipped 3 rows that are not stocks: lines 8, 10, 15");
    EXPECT_EQ(d.extraCount, 0);
}

TEST_F(Quotes, ASectionedStatementIsReadFromItsPositionsSection) {
    // The first cell names the section and the second says what the row is. The positions heading
    // comes twice, once per currency, and both parts belong to one table. Prices come from Close
    // Price, so ALDN is 1 and neither its cost of 0.9 nor the 77 from the trades section.
    const std::string csv =
        "Statement,Header,Field Name,Field Value\n"
        "Statement,Data,Period,\"December 23, 2026\"\n"
        "Net Asset Value,Header,Asset Class,Prior Total,Current Total\n"
        "Net Asset Value,Data,Stock,1000,1100\n"
        "Open Positions,Header,DataDiscriminator,Asset Category,Currency,Symbol,Quantity,Mult,Cost Price,Cost Basis,Close Price,Value\n"
        "Open Positions,Data,Summary,Stocks,USD,ALDN,100,1,0.9,90,1,100\n"
        "Open Positions,Data,Summary,Stocks,USD,BRKW,100,1,1.5,150,2,200\n"
        "Open Positions,Total,,Stocks,USD,,,,,240,,300\n"
        "Open Positions,Header,DataDiscriminator,Asset Category,Currency,Symbol,Quantity,Mult,Cost Price,Cost Basis,Close Price,Value\n"
        "Open Positions,Data,Summary,Stocks,EUR,CALX,1,1,2,2,3,3\n"
        "Open Positions,Data,Summary,Stocks,EUR,DRVN,1,1,2,2,4,4\n"
        "Open Positions,Data,Summary,Stocks,EUR,ESTR,1,1,2,2,5,5\n"
        "Trades,Header,DataDiscriminator,Asset Category,Currency,Symbol,Quantity,T. Price\n"
        "Trades,Data,Order,Stocks,USD,ALDN,10,77\n";
    DayFile d = day(csv);
    EXPECT_EQ(records(d.text), (std::vector<Record>{{"ALDN", 100, 1}, {"BRKW", 200, 2}, {"CALX", 300, 3},
                                                    {"DRVN", 400, 4}, {"ESTR", 500, 5}}))
        << "no volume column: the current volumes again";
    EXPECT_EQ(d.skippedNote, "skipped 1 row that is not a stock: line 8");
}

TEST_F(Quotes, TickersMatchAsFilesWriteThem) {
    // Two stocks get a suffix of different kinds: .B is a share class, which tells one stock from
    // another, and .L is an exchange, which a file may leave out.
    stocks[2].ticker = "BRK.B";
    stocks[3].ticker = "CALX.L";
    const std::string csv =
        "Symbol,Price\n"
        "NYSE:ALDN,1\n"
        "BRK/B,2\n"
        "BRK.A,900\n"   // another class is another stock
        "CALX,99\n"     // the portfolio's CALX.L is taken by its own exchange's quote below
        "calx.l,3\n"
        "d r v n,4\n"
        "ESTR.US,5\n";
    DayFile d = day(csv);
    EXPECT_EQ(records(d.text), (std::vector<Record>{{"ALDN", 100, 1}, {"BRK.B", 200, 2}, {"CALX.L", 300, 3},
                                                    {"DRVN", 400, 4}, {"ESTR", 500, 5}}));
    // Only matches that had to drop an exchange or change the class mark are reported. "calx.l"
    // and "d r v n" differ from their tickers just in case and blanks, so they pass without a
    // note.
    EXPECT_EQ(d.looseMatches, (std::vector<std::string>{"NYSE:ALDN as ALDN (line 2)", "BRK/B as BRK.B (line 3)",
                                                        "ESTR.US as ESTR (line 8)"}));
    // CALX is not among the extras: its row fits CALX.L loosely, and only gives way to the exact
    // quote on the next line.
    EXPECT_EQ(d.extras, (std::vector<std::string>{"BRK.A"}));
}

TEST(QuoteTickers, KeysAndLooseMatchesOnlyWhenOneStockFits) {
    EXPECT_EQ(tickerKey("  brk b\t"), "BRKB");
    EXPECT_EQ(classKey("brk-b"), "BRK.B");
    EXPECT_EQ(classKey("BRK B"), "BRK.B");
    // Both sides of a colon are tried, the right one first, since files write the exchange before
    // or after the ticker. A suffix after a point is only dropped: ALDN.L yields ALDN and not L.
    EXPECT_EQ(bareKeys("ALDN:US"), (std::vector<std::string>{"US", "ALDN"}));
    EXPECT_EQ(bareKeys("NASDAQ:ALDN"), (std::vector<std::string>{"ALDN", "NASDAQ"}));
    EXPECT_EQ(bareKeys("ALDN.L"), std::vector<std::string>{"ALDN"});
    // Stocks are numbered from 1 in this order, so GE is 5 and 6 and ALDN.DE is 4. BRK.A and
    // "BRK-A " are different spellings with the same class key.
    PortfolioTickers two({"BRK.A", "BRK-A ", "ALDN.L", "ALDN.DE", "GE", "GE"});
    EXPECT_TRUE(two.match("brk/a").stocks.empty()) << "two stocks fit: neither is taken";
    EXPECT_TRUE(two.match("ALDN").stocks.empty());
    EXPECT_EQ(two.match("NYSE:GE").stocks, (std::vector<int>{5, 6})) << "one ticker twice in the portfolio: both";
    // The first key, US, fits no stock, so the second, GE, decides.
    EXPECT_EQ(two.match("GE:US").stocks, (std::vector<int>{5, 6}));
    // The full ticker fits stock 4 exactly, so ALDN.L does not make it ambiguous as it does for
    // the bare ALDN, and the match is not loose.
    EXPECT_EQ(two.match("aldn.de").stocks, std::vector<int>{4});
    EXPECT_FALSE(two.match("aldn.de").loose);
}

}  // namespace
}  // namespace sevranto::csv

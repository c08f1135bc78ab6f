// The CSV files investors have, as quote sites, brokers and spreadsheets
// write them (tests/csv/csv_layouts/), through sevranto-csv and the program's own
// imports: every price and volume that reaches the portfolio is the file's,
// or the tool stops naming the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "csv_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

const fs::path layouts = fs::path(SEVRANTO_SOURCE_DIR) / "tests" / "csv" / "csv_layouts";

struct Quote {
    float price;
    float volume;  // hundreds of shares
};

struct QuotesCase {
    const char* file;
    const char* options;
    std::vector<Quote> quotes;  // of ALDN, BRKW, CALX, DRVN, ESTR; none when refused
    const char* err;            // a part of stderr: the notes, or the refusal
};

// The volume of stock n when the file gives none: its own, kept.
float kept(int n) { return 100.0f * static_cast<float>(n); }

const std::vector<Quote> exact = {{24.87f, 1665.11f}, {131.2f, 22504}, {7.015f, 883}, {412.3f, 10342}, {.8123f, 120000}};
const std::vector<Quote> rounded = {{24.87f, 1665.11f}, {131.2f, 22504}, {7.02f, 883}, {412.3f, 10342}, {.81f, 120000}};
const std::vector<Quote> noVolume = {{24.87f, kept(1)}, {131.2f, kept(2)}, {7.015f, kept(3)}, {412.3f, kept(4)},
                                     {.8123f, kept(5)}};
// Volumes that come in one group of thousands only: the 1000-fold traps.
const std::vector<Quote> small = {{24.87f, 1665.11f}, {131.2f, 2250.4f}, {7.02f, 883}, {412.3f, 1034.2f}, {.81f, 1200}};

TEST(CsvLayouts, QuotesReachTheDailyImportAsTheFileGivesThem) {
    const std::vector<QuotesCase> cases = {
        {"yahoo_portfolio.csv", "", exact, ""},
        {"google_finance.csv", "",
         {{24.87f, 1665.1f}, {131.2f, 22500}, {7.02f, 883}, {412.3f, 10300}, {.81f, 120000}},
         "matched NASDAQ:ALDN as ALDN (line 2), NYSE:BRKW as BRKW (line 3)"},
        {"fidelity_positions.csv", "", noVolume, "skipped 2 rows that are not stocks: lines 2, 9"},
        {"schwab_positions.csv", "", noVolume, "skipped 2 rows that are not stocks: lines 9, 10"},
        {"etrade_positions.csv", "", noVolume, "skipped 2 rows that are not stocks: lines 12, 13"},
        {"ibkr_activity.csv", "", noVolume, "skipped 3 rows that are not stocks: lines 16, 19, 20"},
        {"european_broker.csv", "", noVolume, "skipped 1 row that is not a stock: line 10"},
        {"spreadsheet_us.csv", "", rounded, ""},
        {"spreadsheet_de.csv", "", small, ""},
        {"tab_us.txt", "", small, ""},
        {"stooq_daily.csv", "", exact, "matched ALDN.US as ALDN (line 2)"},
        {"nasdaq_screener.csv", "", exact, "not in the portfolio: ZZZZ"},
        // Volumes in thousands are not read as shares.
        {"watchlist_volume_thousands.csv", "", {},
         "watchlist_volume_thousands.csv:2:6: column Volume (000s) does not count single shares"},
        // A volume's thousands commas unquoted put its row out of step.
        {"pasted_unquoted_thousands.csv", "--keep-missing ", {},
         "pasted_unquoted_thousands.csv:3:5: BRKW's row has 6 cells where the header has 4"},
        {"spreadsheet_de_integers.csv", "", {},
         "spreadsheet_de_integers.csv:2:3: 166.511 could be 166.511 or 166511; say --decimal-comma or --decimal-point"},
        {"spreadsheet_de_integers.csv", "--decimal-comma ",
         {{24, 1665.11f}, {131, 2250.4f}, {7, 883}, {412, 1034.2f}, {1, 1200}}, ""},
        {"spreadsheet_de_integers.csv", "--decimal-point ",
         {{24, 1.66511f}, {131, 2.2504f}, {7, .883f}, {412, 1.0342f}, {1, 1.2f}}, ""},
    };
    for (const QuotesCase& c : cases) {
        SCOPED_TRACE(std::string(c.options) + c.file);
        testing::CsvFolder folder(testing::portfolioOf({"ALDN", "BRKW", "CALX", "DRVN", "ESTR"}));
        testing::CommandRun r = folder.tool(std::string("quotes ") + c.options + "'" + (layouts / c.file).string() + "'");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.quotes.empty()) {
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(fs::exists(folder.dir / "TODAY.NEW"));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        ProgramState s = folder.imported("TODAY");
        for (int n = 1; n <= 5; ++n) {
            const Quote& q = c.quotes[static_cast<std::size_t>(n) - 1];
            EXPECT_EQ(s.stock(n).curPrice, q.price) << s.stock(n).ticker;
            EXPECT_FLOAT_EQ(s.stock(n).todayVolume, q.volume) << s.stock(n).ticker;
            EXPECT_EQ(s.stock(n).lastPrices[4], 10.0f * n) << "the day before rolled on";
        }
    }
}

struct Position {
    const char* ticker;
    float buy, current;
};

struct AddCase {
    const char* file;
    std::vector<Position> positions;
    const char* shares;  // the line of shares on stdout
    const char* err = "";  // a part of stderr: the refusal, when no positions are written
};

TEST(CsvLayouts, PositionsReachTheExtraStocksImportAsTheFileGivesThem) {
    const std::vector<Position> fromPrices = {
        {"ALDN", 24.5f, 24.87f}, {"BRKW", 98.75f, 131.2f}, {"CALX", 6.2f, 7.015f}, {"DRVN", 301.1f, 412.3f},
        {"ESTR", 1.05f, .8123f}};
    const char* shares = "Shares held as the file gives them: ALDN 2000, BRKW 150, CALX 1000, DRVN 12, ESTR 5000\n";
    const std::vector<AddCase> cases = {
        {"yahoo_portfolio.csv", fromPrices, shares},
        {"google_finance.csv",
         {{"NASDAQ:ALDN", 24.5f, 24.87f}, {"NYSE:BRKW", 98.75f, 131.2f}, {"NASDAQ:CALX", 6.2f, 7.02f},
          {"NYSE:DRVN", 301.1f, 412.3f}, {"NYSE:ESTR", 1.05f, .81f}},
         "Shares held as the file gives them: NASDAQ:ALDN 2000, NYSE:BRKW 150, NASDAQ:CALX 1000, NYSE:DRVN 12, "
         "NYSE:ESTR 5000\n"},
        {"fidelity_positions.csv", fromPrices, shares},
        {"schwab_positions.csv", fromPrices, shares},
        {"etrade_positions.csv", fromPrices, shares},
        {"ibkr_activity.csv", fromPrices, shares},
        {"european_broker.csv", fromPrices, shares},
        // "Cost" here is the holding's total, elsewhere the price per share.
        {"uk_broker_holdings.csv", {}, "",
         "uk_broker_holdings.csv:4:6: column Cost (\xC2\xA3) may be the price per share or the holding's total cost; "
         "name it Unit Cost or Total Cost"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.file);
        testing::CsvFolder folder(testing::portfolioOf({"HOLD"}));
        testing::CommandRun r = folder.tool("add '" + (layouts / c.file).string() + "'");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.positions.empty()) {
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(fs::exists(folder.dir / "SEVRANTO.ADD"));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.shares), std::string::npos) << r.out;
        const int count = static_cast<int>(c.positions.size());
        ProgramState s = folder.added(count);
        ASSERT_EQ(s.stockCount(), 1 + count);
        for (int i = 0; i < count; ++i) {
            const StockRecord& stock = s.stock(2 + i);
            const Position& p = c.positions[static_cast<std::size_t>(i)];
            EXPECT_EQ(stock.ticker, p.ticker);
            EXPECT_FLOAT_EQ(stock.buyPrice, p.buy) << p.ticker;
            EXPECT_EQ(stock.curPrice, p.current) << p.ticker;
            EXPECT_EQ(stock.yearHigh, 0) << p.ticker << ": the day's high is not the year's";
            EXPECT_EQ(stock.yearLow, 0) << p.ticker;
        }
    }
}

// Files that hold no positions say which row came closest.
TEST(CsvLayouts, QuoteFilesAreNoPositions) {
    testing::CsvFolder folder(testing::portfolioOf({"HOLD"}));
    testing::CommandRun r = folder.tool("add '" + (layouts / "tab_us.txt").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tab_us.txt:1: no row holds both a ticker and a buy price or cost heading (lines 1 to 6 "
                         "looked at); line 1 has: Symbol, Last, Volume"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace sevranto

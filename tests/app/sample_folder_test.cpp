// The sample portfolio in examples/ is made by the program's own writer from
// the table below. With SEVRANTO_WRITE_EXAMPLES=1 in the environment the
// format test writes the files; otherwise the tests check them against the
// rules of the file format and the figures the program shows for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <tuple>
#include <vector>

#include "model/number_text.h"
#include "platform/directory_disk.h"
#include "platform/disk.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"

namespace sevranto {
namespace {

// The rows of sampleStocks fill this struct by position, so a field added, removed or moved here
// needs the same change in each row. Buy and current prices are given outright, while the daily,
// weekly and yearly figures are worked out in samplePortfolio from the percentages and the volume.
struct SampleStock {
    const char* ticker;
    const char* name;
    float buy, cur, sales, eps, shares, book;
    // Both are percentages: a current price of 31.25 with dayPct 1.2 gives a previous close of
    // 31.25 / 1.012, about 30.88 before rounding.
    float dayPct, tenWeekPct;  // today's move and the move over the ten weeks
    // volume is the base around which the four past volumes scatter; todayFactor turns it into
    // today's figure, 820 * 1.4 = 1148 in the first row.
    float volume, todayFactor;
    float timeliness, safety, dividend, fiveYrPE;
};

// The order of the rows is the order of the stock slots, 1 to 24. The tests rest on more than the
// row count: exactly one row has a dividend of 0 (CALX), exactly one has negative earnings (FNWK),
// and at least five stocks must rise and five fall on the day. The prices have at most three
// decimals, which twoDecimals demands of an item.
constexpr SampleStock sampleStocks[] = {
    {"ALDN", "NYSE Alden Mills", 24.5f, 31.25f, 48.1f, 2.85f, 200, 18.4f, 1.2f, 14, 820, 1.4f, 2, 2, 1.1f, 11.5f},
    {"BRKW", "NYSE Breckwood Paper", 41, 37.75f, 62.5f, 3.4f, 100, 29.1f, -0.9f, -8, 1350, 0.8f, 3, 2, 1.8f, 10.2f},
    {"CALX", "OTC Calyxa Systems", 12.75f, 18.5f, 9.8f, 0.62f, 300, 4.1f, 3.5f, 32, 2450, 2.6f, 1, 4, 0, 24},
    {"DRVN", "NYSE Dravon Chemical", 55.25f, 52, 71.3f, 4.95f, 100, 38.6f, -0.5f, -3, 960, 1, 3, 1, 2.4f, 9.8f},
    {"ESTR", "NYSE Estrella Foods", 28, 33.375f, 55.2f, 2.2f, 150, 14.8f, 0.4f, 9, 610, 1.1f, 2, 2, 1.2f, 13},
    {"FNWK", "AMEX Fenwick Instruments", 9.5f, 7.125f, 14.6f, -0.85f, 400, 6.2f, -2.7f, -21, 1780, 1.9f, 5, 4, 0.1f, 15},
    {"GLDR", "NYSE Gildare Energy", 33.5f, 36.25f, 80.9f, 3.05f, 200, 25.7f, 0.7f, 6, 3120, 0.9f, 3, 3, 2, 8.5f},
    {"HLMR", "NYSE Holmar Retail", 19.25f, 22.875f, 61, 1.75f, 200, 11.3f, -1.1f, 11, 1140, 1.3f, 2, 3, 0.72f, 12.4f},
    {"IVRY", "OTC Ivory Bay Bancorp", 26, 27.5f, 21.4f, 3.1f, 100, 27.9f, 0, 2, 290, 0.6f, 3, 2, 1.32f, 7.9f},
    {"JNPR", "NYSE Juniper Rail", 47.75f, 58, 69.8f, 5.6f, 100, 44.2f, 1.8f, 19, 1520, 1.7f, 1, 2, 2.2f, 9.1f},
    {"KSTL", "NYSE Kestrel Aerospace", 62, 57.125f, 118, 6.1f, 50, 49, -1.6f, -10, 880, 1.2f, 4, 3, 1.6f, 10.8f},
    {"LMNT", "AMEX Lomanti Pharmaceutical", 38, 44.5f, 22.3f, 1.95f, 100, 9.7f, 2.4f, 22, 2030, 2.1f, 1, 3, 0.4f, 21},
    {"MRDN", "NYSE Meridian Utilities", 21.5f, 22.25f, 19.6f, 2.3f, 300, 20.1f, 0.3f, 3, 740, 0.9f, 4, 1, 2.28f, 8.2f},
    {"NRTH", "NYSE Northam Steel", 18, 14.625f, 52, 0.35f, 200, 24.8f, -3.2f, -24, 2680, 2.3f, 5, 4, 0.2f, 14},
    {"OKVL", "OTC Oakvale Software", 15.5f, 21, 7.4f, 0.88f, 200, 3.9f, 4.1f, 37, 3450, 3, 1, 5, 0.05f, 27.5f},
    {"PRSM", "NYSE Prisma Optical", 44, 41.375f, 39.2f, 2.75f, 100, 21.6f, -0.6f, -5, 670, 0.7f, 3, 2, 1, 14.6f},
    {"QNTN", "NYSE Quinton Tobacco", 52.5f, 61.75f, 88.1f, 6.45f, 100, 31.4f, 0.8f, 13, 1290, 1, 2, 1, 3.2f, 9.4f},
    {"RDGE", "NYSE Ridgeline Homes", 11.25f, 13.5f, 30.7f, 1.15f, 500, 8.8f, 1.5f, 16, 1960, 1.5f, 2, 4, 0.3f, 9.9f},
    {"SLVN", "AMEX Silvan Timber", 29.75f, 26.5f, 33, 1.4f, 100, 22.5f, -1.9f, -12, 540, 1.6f, 4, 3, 0.8f, 16.2f},
    {"TRVS", "NYSE Travis Trucking", 16, 19.125f, 41.5f, 1.6f, 300, 10.4f, 0.6f, 8, 1010, 1.2f, 3, 3, 0.5f, 10.6f},
    {"UNDR", "NYSE Underhill Insurance", 35.5f, 34, 58.4f, 3.7f, 100, 33, -0.4f, -2, 450, 0.8f, 3, 2, 1.48f, 8.7f},
    {"VNTG", "OTC Vantage Medical", 22, 29.875f, 12.6f, 1.05f, 200, 6.9f, 2.9f, 28, 2210, 1.9f, 1, 4, 0.12f, 26.5f},
    {"WSTL", "NYSE Westel Communications", 58, 63.25f, 44.9f, 4.3f, 100, 36.5f, 0.2f, 7, 4100, 1.1f, 2, 1, 2.6f, 12.8f},
    {"YRKN", "NYSE Yorkin Glass", 27.25f, 23.875f, 36.7f, 1.9f, 100, 17.2f, -2.2f, -15, 930, 2, 4, 3, 1, 11.3f},
};

struct SampleDay {
    const char* date;
    float dow, volume, advances, declines, highs, lows, blocks;
};

// Oldest day first: the last row, MAR07, lands in market[10], where LoadsWithTheKeyS looks for it.
// The format test wants ten lines in the .MKT, so the table has to keep ten rows.
constexpr SampleDay sampleDays[] = {
    {"FEB22", 1275.84f, 108.6f, 742, 811, 58, 14, 2104}, {"FEB25", 1279.42f, 97.3f, 868, 694, 64, 11, 1877},
    {"FEB26", 1290.17f, 121.9f, 1012, 571, 96, 8, 2466},  {"FEB27", 1286.3f, 115.4f, 729, 844, 71, 12, 2291},
    {"FEB28", 1299.36f, 132.7f, 951, 618, 104, 9, 2603},  {"MAR01", 1295.88f, 118.2f, 701, 872, 77, 15, 2218},
    {"MAR04", 1283.05f, 104.1f, 594, 1003, 42, 23, 1986}, {"MAR05", 1288.69f, 99.8f, 889, 676, 55, 17, 1912},
    {"MAR06", 1271.52f, 126.5f, 512, 1089, 38, 29, 2377}, {"MAR07", 1280.21f, 111.3f, 903, 655, 61, 13, 2145},
};

// Rounds to the nearest 1/8: 30.88 * 8 = 247.04, rounded to 247, gives 30.875. Eighths are exact
// in a float and need at most three decimals, so prices of this size survive the trip through
// their text form and the tests can compare them with plain equality.
float eighths(float v) { return std::round(v * 8.0f) / 8.0f; }
float whole(float v) { return std::round(v); }

// Builds the state from the tables by arithmetic alone, with no clock and no random numbers, so
// each call gives the same portfolio. LoadsEveryFieldAsWritten depends on that: it calls this
// again and compares the result with what it loaded from the files in examples/. A change to a
// formula here therefore means writing the examples again.
ProgramState samplePortfolio() {
    ProgramState st;
    int k = 0;
    for (const SampleStock& x : sampleStocks) {
        // Slots count from 1: ++k comes before the index, so the first row goes to stocks[1].
        StockRecord& s = st.stocks[++k];
        s.ticker = x.ticker;
        s.exchName = x.name;
        s.buyPrice = x.buy;
        s.curPrice = x.cur;
        s.salesPerShare = x.sales;
        s.earnPerShare = x.eps;
        s.numShares = x.shares;
        s.bookValPerShare = x.book;
        // lastPrices[4] is the newest of the four past closes and is worked out first, since the
        // older ones are derived from it. Row 1: 31.25 / 1.012 = 30.879, rounded to 30.875. A
        // dayPct of 0, as for IVRY, leaves it equal to the current price, so that stock counts as
        // neither up nor down.
        s.lastPrices[4] = eighths(x.cur / (1.0f + x.dayPct / 100.0f));
        // Goes backwards because each close is made from the one after it. For i = 3, 2 and 1 the
        // first row multiplies by 1.002, 0.994 and 0.986 and gets 30.875, 30.75 and 30.375.
        for (int i = 3; i >= 1; --i) {
            // The remainder, 0 to 4, less 2 gives -2 to 2, so the wiggle stays within 0.8 % either
            // way and varies with both i and k.
            float wiggle = static_cast<float>((i * 7 + k * 3) % 5 - 2) * 0.004f;
            s.lastPrices[i] = eighths(s.lastPrices[i + 1] * (1.0f - x.dayPct / 200.0f + wiggle));
        }
        // The price ten weeks back, from which the weekly closes run in a straight line to the
        // current one: 31.25 / 1.14 = 27.41 in row 1.
        float start = x.cur / (1.0f + x.tenWeekPct / 100.0f);
        for (int j = 1; j <= 10; ++j) {
            // The remainder runs from 0 to 6 here, so the wiggle is at most 0.018 of the current
            // price. Row 1, week 1: (3 + 1) % 7 - 3 = 1 gives 0.1875; added to the line at 27.80
            // it makes 27.98, rounded to 28.
            float wiggle = static_cast<float>((j * 3 + k) % 7 - 3) * 0.006f * x.cur;
            float line = start + (x.cur - start) * static_cast<float>(j) / 10.0f;
            // Week 10 is not taken from the line but is the close in lastPrices[2], so the loop
            // over the daily closes has to run before this one.
            s.weekCloses[j] = eighths(j == 10 ? s.lastPrices[2] : line + wiggle);
        }
        // The factors go from 0.8 to 1.2 in steps of 0.1. Row 1 gets 984, 820, 656 and 902 from
        // its base of 820.
        for (int i = 1; i <= 4; ++i)
            s.lastVolumes[i] = whole(x.volume * (0.8f + static_cast<float>((i * 3 + k) % 5) * 0.1f));
        s.todayVolume = whole(x.volume * x.todayFactor);
        s.timeliness = x.timeliness;
        s.safety = x.safety;
        // Both start at the current price, so it lies between them even when the weekly closes are
        // all to one side of it. The factors 1.12 and 0.86 below then widen the range by more than
        // rounding to an eighth can take back, and LoadsWithTheKeyS relies on that when it checks
        // the year's high and low.
        float high = x.cur, low = x.cur;
        for (int j = 1; j <= 10; ++j) {
            high = std::max(high, s.weekCloses[j]);
            low = std::min(low, s.weekCloses[j]);
        }
        s.yearHigh = eighths(high * 1.12f);
        s.yearLow = eighths(low * 0.86f);
        s.divPerShare = x.dividend;
        s.fiveYrAvgPE = x.fiveYrPE;
    }
    int r = 0;
    for (const SampleDay& d : sampleDays)
        st.market[++r] = {d.date, d.dow, d.volume, d.advances, d.declines, d.highs, d.lows, d.blocks};
    // Taken from the loop, so the count follows the number of rows in the table; the slots past it
    // keep their defaults.
    st.header.stockCount = static_cast<float>(k);
    st.header.portfolioDate = "03-07-1985 17:42:10";
    st.header.marketRoe = 13.1f;
    st.header.marketPe = 13.8f;
    // Derived from the two figures above, which have to be set first: 13.1 / 13.8, about 0.949.
    st.header.marketRoePe = st.header.marketRoe / st.header.marketPe;
    return st;
}

// The next day's closes, as a user would type them: no quotes, one stock a line.
std::string dailyFile(const ProgramState& st) {
    std::string out;
    for (int k = 1; k <= st.stockCount(); ++k) {
        const StockRecord& s = st.stock(k);
        // The price moves by -4 to 4 steps of 0.6 %, chosen by k. Stock 1: 11 % 9 - 4 = -2, so
        // 31.25 * 0.988 = 30.875.
        float price = eighths(s.curPrice * (1.0f + static_cast<float>((k * 11) % 9 - 4) * 0.006f));
        // The factors go from 0.7 to 1.6. Stock 1 has 5 % 7 = 5, so 1148 * 1.45 = 1664.6, rounded
        // to 1665.
        float volume = whole(s.todayVolume * (0.7f + static_cast<float>((k * 5) % 7) * 0.15f));
        // Volume comes before price, the order in which TheDailyFileRollsEveryStock reads the
        // items. Stock 1 becomes ALDN,1665,30.875.
        out += s.ticker + "," + plainNumberText(volume, true) + "," + plainNumberText(price, true) + "\r\n";
    }
    return out;
}

// Each line gives ticker, buy price, current price, earnings, five-year P/E, dividend, year's high
// and year's low. The third line has its ticker in quotes, negative earnings and a dividend of
// zero, so the import meets those forms too.
std::string extraFile() {
    return "ZEPH,14.5,14.5,1.1,13,.24,16.75,11.25\r\n"
           "AMBR,31,31.25,2.45,12,1.1,34.5,26.125\r\n"
           "\"CBLT\",8.875,8.875,-.2,18,0,12.5,7.75\r\n"
           "DUNE,42.5,43,3.8,11.5,1.6,47.25,35\r\n";
}

// One ProgramState feeds the three portfolio files and TODAY.NEW, so the day's file names the same
// stocks in the same order. The names listed here also tell exampleDisk which files to read.
std::vector<std::pair<std::string, std::string>> sampleFiles() {
    ProgramState st = samplePortfolio();
    return {{"SEVRANTO.NUM", numFileText(st.header)},
            {"SEVRANTO.POR", porFileText(st)},
            {"SEVRANTO.MKT", mktFileText(st)},
            {"TODAY.NEW", dailyFile(st)},
            {"SEVRANTO.ADD", extraFile()}};
}

const std::string examples = std::string(SEVRANTO_SOURCE_DIR) + "/examples";

// The examples as the program finds them, in memory, so that nothing the
// tests do reaches examples/.
MemoryDisk exampleDisk() {
    MemoryDisk disk;
    // Only the names from sampleFiles are used: the bytes come from the folder, so the tests see
    // the files as they stand there and not a freshly made set. A file that cannot be opened
    // yields an empty entry, not a missing one.
    for (const auto& [name, body] : sampleFiles()) {
        std::ifstream in(examples + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        disk.files[name] = bytes.str();
    }
    return disk;
}

// The items of a file of one record a line, split at the commas, quotes
// taken off: read here without the program's reader.
std::vector<std::vector<std::string>> recordsOf(const std::string& bytes) {
    std::vector<std::vector<std::string>> records;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at the LF and leaves the CR, which would otherwise end up in the last item.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Byte 26 at the start of a line is the end-of-file mark, so that line holds no record.
        if (line.empty() || line[0] == '\x1a') continue;
        std::vector<std::string> items;
        std::istringstream fields(line);
        // Splits at each comma, quoted or not, so it suits files whose texts hold no comma, which
        // is true of the names in sampleStocks.
        for (std::string item; std::getline(fields, item, ',');) {
            // The size test keeps a lone quote, which is first and last character at once, from
            // being taken for a quoted item.
            if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
            items.push_back(item);
        }
        records.push_back(items);
    }
    return records;
}

// A file that is not there gives an empty string, which expectFileFormat then reports as a missing
// byte 26.
std::string exampleFile(const std::string& name) {
    std::ifstream in(examples + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A number item as the writer must write it: plain number text without the
// sign position, up to seven significant digits, no zero before the point,
// no trailing zeros, a two-digit exponent.
bool isPlainNumberItem(const std::string& item) {
    // Takes 0, 200, 31.25, .24 and -.85; turns down 0.24, 31.50 and 007.
    static const std::regex fixed(R"(-?(0|[1-9][0-9]*(\.[0-9]*[1-9])?|\.[0-9]*[1-9]))");
    // One non-zero digit before the point and a signed exponent of two digits, as in 1.5E+08.
    static const std::regex exponent(R"(-?[1-9](\.[0-9]*[1-9])?E[+-][0-9][0-9])");
    if (std::regex_match(item, exponent)) return true;
    if (!std::regex_match(item, fixed)) return false;
    std::string digits;
    for (char c : item)
        if (c >= '0' && c <= '9') digits += c;
    // Zeros in front are not significant: .00125 leaves 125, three digits. For the item 0 the
    // search finds nothing and returns npos, so the whole string goes and the count is 0.
    digits.erase(0, digits.find_first_not_of('0'));
    // In a whole number the zeros at the end only hold the place, so 12000000 counts as two
    // digits. With a point there are none to drop, since the pattern has refused them.
    if (item.find('.') == std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
    return digits.size() <= 7;
}

// The second quote has to be the last character, so a quote inside the text is refused; an empty
// text, two quotes with nothing between, passes.
bool isTextItem(const std::string& item) {
    return item.size() >= 2 && item.front() == '"' && item.back() == '"' &&
           item.find('"', 1) == item.size() - 1;
}

// The lines before the end-of-file mark, each ended by CR LF, with `lines`
// of them; `kinds(i)` gives line i's items, T for a text, N for a number.
// After the mark only padding up to a multiple of 128 bytes may follow.
void expectFileFormat(const std::string& name, std::size_t lines, const std::function<std::string(std::size_t)>& kinds) {
    // The ASSERTs below leave this function and not the test, so the caller goes on to the next
    // file; the trace puts the file's name on each failure.
    SCOPED_TRACE(name);
    const std::string bytes = exampleFile(name);
    const std::size_t mark = bytes.find('\x1a');
    ASSERT_NE(mark, std::string::npos) << "no byte 26";
    EXPECT_TRUE(mark + 1 == bytes.size() || bytes.size() % 128 == 0) << "bytes after the end-of-file mark";
    const std::string body = bytes.substr(0, mark);
    ASSERT_GE(body.size(), 2u);
    EXPECT_EQ(body.substr(body.size() - 2), "\r\n") << "the last line is not ended";
    std::vector<std::string> found;
    // Steps from one CR LF to the next. Two lines of one letter each make six bytes: they end at 1
    // and 4, and the next start, 6, equals the size and stops the loop. A last line without its CR
    // LF is still kept, and end + 2 then lies past the size.
    for (std::size_t at = 0, end; at < body.size(); at = end + 2) {
        end = body.find("\r\n", at);
        if (end == std::string::npos) end = body.size();
        found.push_back(body.substr(at, end - at));
    }
    ASSERT_EQ(found.size(), lines);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string& line = found[i];
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in line " << i + 1;
        std::vector<std::string> items;
        std::istringstream in(line);
        for (std::string item; std::getline(in, item, ',');) items.push_back(item);
        // One letter per item, so the length of the string is the number of items wanted. The
        // comparison has to be an ASSERT, since want[j] is indexed by the items found.
        const std::string want = kinds(i);
        ASSERT_EQ(items.size(), want.size()) << "line " << i + 1 << ": " << line;
        for (std::size_t j = 0; j < items.size(); ++j)
            EXPECT_TRUE(want[j] == 'T' ? isTextItem(items[j]) : isPlainNumberItem(items[j]))
                << "line " << i + 1 << " item " << j + 1 << ": " << items[j];
    }
}

// With the variable set to exactly 1 the test writes the files and skips, so a run does not check
// what it has just made. Otherwise it checks the shape of the five files and leaves most of their
// values to the tests that load them.
TEST(SamplePortfolio, ExamplesFollowTheFileFormat) {
    const char* write = std::getenv("SEVRANTO_WRITE_EXAMPLES");
    if (write && std::string(write) == "1") {
        DirectoryDisk(examples).replaceFiles(sampleFiles());
        GTEST_SKIP() << "examples written; run again without SEVRANTO_WRITE_EXAMPLES to check them";
    }
    const std::size_t stocks = std::size(sampleStocks);
    expectFileFormat("SEVRANTO.NUM", 1, [](std::size_t) { return "NTNNN"; });
    EXPECT_EQ(exampleFile("SEVRANTO.NUM").substr(0, 3), std::to_string(stocks) + ",");
    // Two lines a stock, so 48 in all. Even indexes, counted from 0, hold two texts and seven
    // numbers, odd ones 24 numbers: 33 items together, as many as the values samplePortfolio sets
    // for a stock.
    expectFileFormat("SEVRANTO.POR", 2 * stocks,
                     [](std::size_t i) { return i % 2 == 0 ? "TTNNNNNNN" : std::string(24, 'N'); });
    expectFileFormat("SEVRANTO.MKT", 10, [](std::size_t) { return "TNNNNNNN"; });
    // The import files are typed by the user: items and line ends only.
    auto records = [](const std::string& name, std::size_t count, std::size_t items) {
        const auto r = recordsOf(exampleFile(name));
        ASSERT_EQ(r.size(), count) << name;
        for (const auto& rec : r) {
            ASSERT_EQ(rec.size(), items) << name;
            // Starts at 1 because item 0 is the ticker.
            for (std::size_t j = 1; j < items; ++j) EXPECT_TRUE(isPlainNumberItem(rec[j])) << name << ": " << rec[j];
        }
        const std::string bytes = exampleFile(name);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r')) << name;
    };
    records("TODAY.NEW", stocks, 3);
    records("SEVRANTO.ADD", 4, 8);
}

// A price item of up to three decimals as the screen's two decimals show it:
// rounded half up, worked on the item's own digits.
std::string twoDecimals(const std::string& item) {
    // Works in whole thousandths, since a float could fall on the wrong side of a half cent.
    // 33.375 becomes 33375, plus 5 is 33380, over 10 is 3338, shown as 33.38. The item must not be
    // negative, because the two parts are simply added.
    std::size_t point = item.find('.');
    std::string whole = point == std::string::npos ? item : item.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : item.substr(point + 1);
    EXPECT_LE(fraction.size(), 3u) << item;
    // Pads on the right, so .5 counts as 500 thousandths.
    fraction.resize(3, '0');
    long thousandths = std::stol(whole.empty() ? "0" : whole) * 1000 + std::stol(fraction);
    long hundredths = (thousandths + 5) / 10;
    std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

// Text wider than the field comes back unchanged; the comparison keeps the unsigned subtraction
// from wrapping round.
std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Each stock's screen shows the figures of its record in SEVRANTO.POR, read
// here from the file's own items.
TEST(SamplePortfolio, TheStockScreenShowsTheFilesFigures) {
    // The expected figures come from recordsOf and twoDecimals and not from h.state, so a field
    // that the program read into the wrong place would show.
    const auto lines = recordsOf(exampleFile("SEVRANTO.POR"));
    MemoryDisk disk = exampleDisk();
    Headless h(disk);
    h.run("ls", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    const std::size_t stocks = lines.size() / 2;
    ASSERT_EQ(stocks, std::size(sampleStocks));
    for (std::size_t k = 1; k <= stocks; ++k) {
        const auto& rec = lines[2 * (k - 1)];  // ticker, name, buy, current, sales, EPS, shares, book, price
        ASSERT_EQ(rec.size(), 9u);
        // Each run enters the stock screen at stock 1, so k - 1 presses of n lead to stock k.
        h.run(std::string(k - 1, 'n'), Next::StockScreen);
        SCOPED_TRACE(rec[0]);
        const std::string row2 = h.screen().rowText(2);
        // The counter grows from one digit to two, so the text is cut at the word after it and not
        // at a fixed column.
        EXPECT_EQ(row2.substr(41, row2.find("Stocks.") - 41),
                  " " + std::to_string(k) + " OF " + std::to_string(stocks) + " ");
        EXPECT_EQ(h.screen().rowText(4).substr(24, 19), "Current:" + rightAligned(twoDecimals(rec[3]), 11));
        const std::string row22 = h.screen().rowText(22);
        // The name has 24 columns before the ticker; AMEX Lomanti Pharmaceutical has 27 characters
        // and loses its last three.
        const std::string name = rec[1].substr(0, 24);  // the ticker is written over the rest
        EXPECT_EQ(row22.substr(0, name.size()), name);
        EXPECT_EQ(row22.substr(24, rec[0].size()), rec[0]);
        // A blank, the shares, a blank and @, then the price in six columns: nine characters
        // besides the shares.
        EXPECT_EQ(row22.substr(31, rec[6].size() + 9), " " + rec[6] + " @" + rightAligned(twoDecimals(rec[2]), 6));
    }
}

// Reads the examples folder itself through DirectoryDisk, while the tests below use the copy in
// memory; the keys load and do not save.
TEST(SamplePortfolio, LoadsWithTheKeyS) {
    DirectoryDisk disk(examples);
    Headless h(disk);
    h.run("ls", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    const ProgramState& st = h.state;
    ASSERT_EQ(st.stockCount(), 24);
    EXPECT_EQ(st.market[10].mktDate, "MAR07");
    int up = 0, down = 0, noDividend = 0, losses = 0;
    for (int k = 1; k <= 24; ++k) {
        const StockRecord& s = st.stock(k);
        up += s.curPrice > s.lastPrices[4];
        down += s.curPrice < s.lastPrices[4];
        noDividend += s.divPerShare == 0;
        losses += s.earnPerShare < 0;
        for (int j = 1; j <= 10; ++j) EXPECT_GT(s.weekCloses[j], 0) << s.ticker;
        EXPECT_GE(s.yearHigh, s.curPrice) << s.ticker;
        EXPECT_LE(s.yearLow, s.curPrice) << s.ticker;
    }
    EXPECT_GE(up, 5);
    EXPECT_GE(down, 5);
    EXPECT_EQ(noDividend, 1);
    EXPECT_EQ(losses, 1);
}

// The loaded sample holds every stored field the table gives.
TEST(SamplePortfolio, LoadsEveryFieldAsWritten) {
    MemoryDisk disk = exampleDisk();
    Headless h(disk);
    h.run("ls", Next::MainMenu);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    // The floats are compared for exact equality, which holds because the values are eighths,
    // whole numbers or short decimals that seven significant digits give back in full.
    const ProgramState want = samplePortfolio();
    ASSERT_EQ(h.state.stockCount(), want.stockCount());
    for (int k = 1; k <= want.stockCount(); ++k) {
        const StockRecord& a = h.state.stock(k);
        const StockRecord& b = want.stock(k);
        EXPECT_EQ(std::tuple(a.ticker, a.exchName, a.buyPrice, a.curPrice, a.salesPerShare, a.earnPerShare,
                             a.numShares, a.bookValPerShare, a.lastPrices.rows, a.weekCloses.rows, a.lastVolumes.rows,
                             a.todayVolume, a.timeliness, a.safety, a.yearHigh, a.yearLow, a.divPerShare,
                             a.fiveYrAvgPE),
                  std::tuple(b.ticker, b.exchName, b.buyPrice, b.curPrice, b.salesPerShare, b.earnPerShare,
                             b.numShares, b.bookValPerShare, b.lastPrices.rows, b.weekCloses.rows, b.lastVolumes.rows,
                             b.todayVolume, b.timeliness, b.safety, b.yearHigh, b.yearLow, b.divPerShare,
                             b.fiveYrAvgPE))
            << b.ticker;
    }
    EXPECT_EQ(h.state.header.portfolioDate, want.header.portfolioDate);
    EXPECT_EQ(h.state.header.marketRoe, want.header.marketRoe);
    EXPECT_EQ(h.state.header.marketPe, want.header.marketPe);
    for (int r = 1; r <= marketDays; ++r) EXPECT_EQ(h.state.market[r].mktDate, want.market[r].mktDate) << r;
}

// TODAY.NEW, imported with N into the loaded sample, rolls every stock.
TEST(SamplePortfolio, TheDailyFileRollsEveryStock) {
    MemoryDisk disk = exampleDisk();
    const auto records = recordsOf(disk.files["TODAY.NEW"]);
    Headless h(disk);
    h.run("ls", Next::MainMenu);
    // A copy, since the import changes h.state in place and the rolled values are checked against
    // the earlier ones.
    const ProgramState before = h.state;
    ASSERT_EQ(records.size(), static_cast<std::size_t>(before.stockCount()));
    h.run("nTODAY<ret>", Next::CommandLine);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    EXPECT_EQ(h.state.stockCount(), 24);
    for (int k = 1; k <= 24; ++k) {
        const auto& rec = records[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(rec.size(), 3u) << k;
        const StockRecord& s = h.state.stock(k);
        const StockRecord& was = before.stock(k);
        EXPECT_EQ(s.ticker, rec[0]) << k;
        EXPECT_EQ(s.todayVolume, std::stof(rec[1])) << k;
        EXPECT_EQ(s.curPrice, std::stof(rec[2])) << k;
        // The oldest close drops out and the former current price becomes the newest. Stock 1 goes
        // from 30.375, 30.75, 30.875, 30.875 to 30.75, 30.875, 30.875, 31.25. The array in rows
        // counts from 0, while the brackets of lastPrices count from 1.
        EXPECT_EQ(s.lastPrices.rows, (std::array<float, 4>{was.lastPrices[2], was.lastPrices[3], was.lastPrices[4],
                                                           was.curPrice}))
            << k;
        EXPECT_EQ(s.lastVolumes.rows, (std::array<float, 4>{was.lastVolumes[2], was.lastVolumes[3],
                                                            was.lastVolumes[4], was.todayVolume}))
            << k;
        EXPECT_EQ(s.weekCloses.rows, was.weekCloses.rows) << k;
    }
}

// SEVRANTO.ADD, imported with X into the loaded sample, appends its four stocks.
TEST(SamplePortfolio, TheExtraFileAppendsItsStocks) {
    MemoryDisk disk = exampleDisk();
    const auto records = recordsOf(disk.files["SEVRANTO.ADD"]);
    ASSERT_EQ(records.size(), 4u);
    Headless h(disk);
    h.run("ls", Next::MainMenu);
    h.run("x<ret>4<ret>", Next::CommandLine);
    ASSERT_TRUE(h.con.reports().empty()) << h.con.reports().front();
    ASSERT_EQ(h.state.stockCount(), 28);
    for (int k = 25; k <= 28; ++k) {
        const auto& rec = records[static_cast<std::size_t>(k - 25)];
        ASSERT_EQ(rec.size(), 8u) << k;
        const StockRecord& s = h.state.stock(k);
        EXPECT_EQ(std::tuple(s.ticker, s.buyPrice, s.curPrice, s.earnPerShare, s.fiveYrAvgPE, s.divPerShare,
                             s.yearHigh, s.yearLow),
                  std::tuple(rec[0], std::stof(rec[1]), std::stof(rec[2]), std::stof(rec[3]), std::stof(rec[4]),
                             std::stof(rec[5]), std::stof(rec[6]), std::stof(rec[7])))
            << k;
        // The file has no items for these, so an added stock gets fixed starting values.
        EXPECT_EQ(std::tuple(s.numShares, s.bookValPerShare, s.salesPerShare, s.timeliness, s.safety),
                  std::tuple(100.0f, 1.0f, 1.0f, 0.0f, 0.0f))
            << k;
    }
    // The ticker that stands in quotes in the file is stored without them; the literal checks this
    // without the help of recordsOf.
    EXPECT_EQ(h.state.stock(27).ticker, "CBLT");
}

}  // namespace
}  // namespace sevranto

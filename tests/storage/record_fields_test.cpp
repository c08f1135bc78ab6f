#include <gtest/gtest.h>

#include <string>

#include "storage/file_format.h"
#include "storage/record_fields.h"

namespace sevranto {
namespace {

template <class Record>
std::ptrdiff_t offsetIn(const Record& r, const void* field) {
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(&r);
}

std::string fieldName(const StockField& f) {
    return std::string(f.name) + (f.row ? "[" + std::to_string(f.row) + "]" : "");
}

// The record declares its stored fields first and in file order, so the list
// must walk them one after another without a gap and stop where the fields
// kept in memory begin: a stored field missing from the list, or listed out
// of order, breaks the walk.
TEST(RecordFields, StockListWalksTheStoredPartOfTheRecordInOrder) {
    StockRecord s;
    std::ptrdiff_t next = offsetIn(s, &s.ticker);
    for (const StockField& f : storedStockFields) {
        const void* at = f.isText() ? static_cast<const void*>(&f.text(s)) : &f.number(s);
        EXPECT_EQ(offsetIn(s, at), next) << fieldName(f);
        next = offsetIn(s, at) + static_cast<std::ptrdiff_t>(f.isText() ? sizeof(std::string) : sizeof(float));
    }
    EXPECT_EQ(next, offsetIn(s, &s.newPrice));
}

TEST(RecordFields, MarketListWalksTheWholeRowInOrder) {
    MarketRow m;
    std::ptrdiff_t next = 0;
    for (const MarketField& f : marketFields) {
        ASSERT_NE(f.text == nullptr, f.number == nullptr) << f.name;
        const void* at = f.text ? static_cast<const void*>(&(m.*f.text)) : &(m.*f.number);
        EXPECT_EQ(offsetIn(m, at), next) << f.name;
        next = offsetIn(m, at) + static_cast<std::ptrdiff_t>(f.text ? sizeof(std::string) : sizeof(float));
    }
    // Past the last column there is only the padding up to the row's alignment.
    constexpr auto align = static_cast<std::ptrdiff_t>(alignof(MarketRow));
    EXPECT_EQ((next + align - 1) / align * align, static_cast<std::ptrdiff_t>(sizeof(MarketRow)));
}

// Every stored field named as the file layout has it, each with a value of
// its own: the written line holds them in that order, and reading it back
// into a blank record gives every field its value again.
TEST(RecordFields, PorLinesInFileOrderAndBack) {
    ProgramState st;
    st.header.stockCount = 1;
    StockRecord& s = st.stocks[1];
    s.ticker = "TK";
    s.exchName = "EX";
    float v = 0;
    for (float* f : {&s.buyPrice, &s.curPrice, &s.salesPerShare, &s.earnPerShare, &s.numShares, &s.bookValPerShare})
        *f = ++v;
    for (int i = 1; i <= 4; ++i) s.lastPrices[i] = ++v;
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = ++v;
    for (int i = 1; i <= 4; ++i) s.lastVolumes[i] = ++v;
    for (float* f : {&s.todayVolume, &s.timeliness, &s.safety, &s.yearHigh, &s.yearLow, &s.divPerShare, &s.fiveYrAvgPE})
        *f = ++v;

    std::string file = porFileText(st);
    EXPECT_EQ(file,
              "\"TK\",\"EX\",1,2,3,4,5,6,7\r\n"
              "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\r\n\x1a");

    OneBased<StockRecord, maxStocks> back;
    readPorFile(file, 1, back);
    for (const StockField& f : storedStockFields) {
        if (f.isText()) EXPECT_EQ(f.text(back[1]), f.text(s)) << fieldName(f);
        else EXPECT_EQ(f.number(back[1]), f.number(s)) << fieldName(f);
    }
}

TEST(RecordFields, MktLinesInFileOrderAndBack) {
    ProgramState st;
    for (int r = 1; r <= marketDays; ++r) st.market[r] = {"D" + std::to_string(r), 1.5f, 2, 3, 4, 5, 6, static_cast<float>(r)};
    std::string file = mktFileText(st);
    EXPECT_EQ(file.substr(0, 26), "\"D1\",1.5,2,3,4,5,6,1\r\n\"D2\"");

    OneBased<MarketRow, marketDays> back;
    readMktFile(file, back);
    for (int r = 1; r <= marketDays; ++r) {
        for (const MarketField& f : marketFields) {
            if (f.text) EXPECT_EQ(back[r].*f.text, st.market[r].*f.text) << f.name << " row " << r;
            else EXPECT_EQ(back[r].*f.number, st.market[r].*f.number) << f.name << " row " << r;
        }
    }
}

}  // namespace
}  // namespace sevranto

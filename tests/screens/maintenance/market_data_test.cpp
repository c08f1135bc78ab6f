/*
 * Checks the market table and its menu: the layout of ten days in seven-column cells, the rolling
 * of the days when new data is typed, and the line breaks when a value is too wide. The fixture
 * fills the table with values that follow from the day and the column, and the tests read them
 * back from the headless screen. Some tests call showMarketTable or marketData directly, others go
 * through the key-driven run.
 */
#include <gtest/gtest.h>

#include "platform/disk.h"
#include "screens/maintenance/market_data.h"
#include "screens/program/headless.h"

namespace sevranto {
namespace {

// Each label is nine characters wide, so the first day starts in column 10. Index 0 belongs to the
// close on row 6, and 1 to 6 belong to the whole-number rows 7 to 12.
const char* labels[] = {"CLOSE:   ", "VOLUME:  ", "ADVANCES:", "DECLINES:", "NEW HIGH:", "NEW LOW: ", "BLOCKS:  "};

struct MarketData : ::testing::Test {
    MemoryDisk disk;
    Headless h{disk};

    // Day d is "D0dMK", closes at 1200 + d + 0.375 and has counts 10d + column.
    void fillTable() {
        for (int d = 1; d <= 10; ++d) {
            MarketRow& r = h.state.market[d];
            r.mktDate = "D" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "MK";
            // The .375 is exact in a float and shows the rounding to one decimal: day 1 is
            // 1201.375 and appears as 1201.4.
            r.dowClose = 1200.0f + static_cast<float>(d) + 0.375f;
            // The volume goes by 100 + d instead: 103 for day 3, whose advances are 31.
            r.nyseVolume = 100.0f + static_cast<float>(d);
            r.advances = 10.0f * d + 1;
            r.declines = 10.0f * d + 2;
            r.newHighs = 10.0f * d + 3;
            r.newLows = 10.0f * d + 4;
            r.blocks = 10.0f * d + 5;
        }
    }
    std::string row(int r) const { return h.screen().rowText(r); }
    // The seven columns of day d on a view row.
    std::string dayCell(int r, int d) const { return row(r).substr(9 + 7 * (d - 1), 7); }
};

TEST_F(MarketData, NeverFilledTableShowsEmptyDatesAndZeros) {
    showMarketTable(h.state, h.io);
    EXPECT_EQ(row(4), "DATE:" + std::string(75, ' '));
    EXPECT_EQ(row(5), std::string(80, ' '));
    std::string close = "CLOSE:   ";
    for (int d = 0; d < 10; ++d) close += "    0.0";
    EXPECT_EQ(row(6), close + " ");
    for (int i = 1; i < 7; ++i) {
        std::string line = labels[i];
        for (int d = 0; d < 10; ++d) line += "      0";
        EXPECT_EQ(row(6 + i), line + " ") << labels[i];
    }
    // Nine columns for the label and ten cells of seven make 79 characters, so the cursor waits in
    // column 80 and the row does not wrap.
    EXPECT_EQ(h.screen().row(), 12);
    EXPECT_EQ(h.screen().col(), 80) << "behind the last value, no line end";
    EXPECT_EQ(h.state.currentStock, 11);
}

TEST_F(MarketData, EachDayStandsInItsOwnSevenColumns) {
    fillTable();
    h.con.at(20, 1).text("old screen");
    showMarketTable(h.state, h.io);
    EXPECT_EQ(row(20), std::string(80, ' ')) << "the view clears the screen";
    for (int d = 1; d <= 10; ++d) {
        const MarketRow& r = h.state.market[d];
        EXPECT_EQ(dayCell(4, d), "  " + r.mktDate) << d;
        EXPECT_EQ(dayCell(6, d), " " + std::to_string(1200 + d) + ".4") << d;
        const float counts[] = {r.nyseVolume, r.advances, r.declines, r.newHighs, r.newLows, r.blocks};
        for (int i = 0; i < 6; ++i) {
            char count[8];
            std::snprintf(count, sizeof count, "%7d", static_cast<int>(counts[i]));
            EXPECT_EQ(dayCell(7 + i, d), count) << d << " " << i;
        }
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(row(6 + i).substr(0, 9), labels[i]);
}

TEST_F(MarketData, NewDataRollsEveryDayLeftAndShowsTheNewDayRightmost) {
    fillTable();
    // A copy, so the old day d + 1 can be compared with the new day d: D02MK moves to day 1 and
    // D01MK drops out.
    const auto before = h.state.market;
    h.run("mnFEB01<ret>1310.5<ret>150<ret>900<ret>700<ret>50<ret>20<ret>2000<ret>", Next::CommandLine);
    for (int d = 1; d <= 9; ++d) {
        EXPECT_EQ(h.state.market[d].mktDate, before[d + 1].mktDate) << d;
        EXPECT_EQ(h.state.market[d].blocks, before[d + 1].blocks) << d;
        EXPECT_EQ(dayCell(4, d), "  " + before[d + 1].mktDate) << d;
    }
    const MarketRow& newest = h.state.market[10];
    EXPECT_EQ(newest.mktDate, "FEB01");
    EXPECT_EQ(newest.dowClose, 1310.5f);
    EXPECT_EQ(newest.nyseVolume, 150);
    EXPECT_EQ(newest.advances, 900);
    EXPECT_EQ(newest.declines, 700);
    EXPECT_EQ(newest.newHighs, 50);
    EXPECT_EQ(newest.newLows, 20);
    EXPECT_EQ(newest.blocks, 2000);
    EXPECT_EQ(dayCell(4, 10), "  FEB01");
    EXPECT_EQ(dayCell(6, 10), " 1310.5");
    EXPECT_EQ(dayCell(12, 10), "   2000");
    EXPECT_EQ(row(2).substr(0, 10), "Add Chg LP") << "back on the command line, the view below it";
}

TEST_F(MarketData, EachQuestionOnItsOwnRow) {
    struct Question {
        int row;
        std::string prompt;
    };
    const Question questions[] = {{14, "Date (MTH00): "}, {15, "Dow close:  "}, {16, "NYSE vol (mils):   "},
                                  {17, "Advances:   "},   {18, "Declines:   "}, {19, "New highs:  "},
                                  {20, "New lows:   "},   {21, "Blocks:     "}};
    std::string answered;
    // Each question gets a fresh program whose keys end just before it. The OutOfKeys exception
    // then stops marketData with the cursor behind that prompt, and one more answer is added for
    // the next round.
    for (const Question& q : questions) {
        MemoryDisk d;
        Headless at(d);
        at.con.at(promptLine, 1).text("NewData View Quit and more");
        at.terminal.add(parseKeyNotation("n" + answered));
        EXPECT_THROW(marketData(at.state, at.io), OutOfKeys);
        EXPECT_EQ(at.screen().rowText(q.row).substr(0, q.prompt.size()), q.prompt);
        EXPECT_EQ(at.screen().row(), q.row);
        EXPECT_EQ(at.screen().col(), static_cast<int>(q.prompt.size()) + 1);
        EXPECT_EQ(at.screen().rowText(2), std::string(80, ' ')) << "the prompt line is cleared first";
        answered += "1<ret>";
    }
}

TEST_F(MarketData, MenuKeys) {
    struct Case {
        const char* keys;
        bool view;
    };
    // A q in either case leaves; the other keys tried here, even z and F3, show the view.
    const Case cases[] = {{"q", false}, {"Q", false}, {"v", true}, {"V", true}, {"z", true}, {"<f3>", true}};
    for (const Case& c : cases) {
        MemoryDisk d;
        Headless m(d);
        // Would stand in day 9 afterwards if one of these keys rolled the table.
        m.state.market[10].mktDate = "LAST";
        m.terminal.add(parseKeyNotation(c.keys));
        marketData(m.state, m.io);
        EXPECT_EQ(m.screen().rowText(2).substr(0, 17), c.view ? std::string(17, ' ') : "NewData View Quit") << c.keys;
        EXPECT_EQ(m.screen().rowText(4).substr(0, 4), c.view ? "DATE" : "    ") << c.keys;
        EXPECT_EQ(m.state.market[10].mktDate, "LAST") << c.keys;
    }
}

TEST_F(MarketData, LongDatesWidenTheDateLine) {
    for (int d = 1; d <= 10; ++d) h.state.market[d].mktDate = "LONGDATE" + std::string(d < 10 ? "0" : "") + std::to_string(d);
    showMarketTable(h.state, h.io);
    // Five days of "  " and ten characters fill columns 10-69; the sixth date
    // no longer fits behind its blanks and starts the next row.
    EXPECT_EQ(row(4).substr(9, 62), "  LONGDATE01  LONGDATE02  LONGDATE03  LONGDATE04  LONGDATE05  ");
    // The two blanks take columns 70 and 71, and ten characters more would end in column 81, one
    // past the edge.
    EXPECT_EQ(row(5).substr(0, 10), "LONGDATE06");
    EXPECT_EQ(row(6), std::string(80, ' '));
    EXPECT_EQ(row(7).substr(0, 9), "CLOSE:   ") << "the rows below move down by one";
    EXPECT_EQ(row(13).substr(0, 9), "BLOCKS:  ");
}

TEST_F(MarketData, OverflowingValuesWidenTheirLine) {
    h.state.market[1].dowClose = 12345.6f;
    h.state.market[1].nyseVolume = 1000000;
    showMarketTable(h.state, h.io);
    // The percent sign marks a number too wide for its field. The cell grows from seven to nine
    // columns, so the line has used 18 columns after day 1 instead of 16.
    EXPECT_EQ(row(6).substr(0, 18), "CLOSE:    %12345.6");
    std::string eightCloses;
    for (int d = 2; d <= 9; ++d) eightCloses += "    0.0";
    // 18 columns and eight closes of seven make 74; the six left are too few for the tenth.
    EXPECT_EQ(row(6).substr(18), eightCloses + "      ");
    EXPECT_EQ(row(7).substr(0, 7), "    0.0") << "the tenth close no longer fits on the row";
    EXPECT_EQ(row(8).substr(0, 18), "VOLUME:   %1000000");
    EXPECT_EQ(row(9).substr(0, 7), "      0");
    // Two lines have wrapped by now, the closes and the volumes, so the advances stand on row 10
    // instead of 8.
    EXPECT_EQ(row(10).substr(0, 9), "ADVANCES:");
}

}  // namespace
}  // namespace sevranto

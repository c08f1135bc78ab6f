#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/market_table.h"

namespace sevranto {

namespace {

// The columns of the MarketTable in table order: the question that fills a
// new day, and the line of the view. The date is the one text column.
struct MarketColumn {
    int questionRow;
    const char* prompt;
    const char* label;
    const char* templ;  // for the numbers
    std::string MarketRow::*text;
    float MarketRow::*number;
};

constexpr MarketColumn marketColumns[] = {
    {14, "Date (MTH00): ", "DATE:    ", nullptr, &MarketRow::mktDate, nullptr},
    {15, "Dow close:  ", "CLOSE:   ", " ####.#", nullptr, &MarketRow::dowClose},
    {16, "NYSE vol (mils):   ", "VOLUME:  ", " ######", nullptr, &MarketRow::nyseVolume},
    {17, "Advances:   ", "ADVANCES:", " ######", nullptr, &MarketRow::advances},
    {18, "Declines:   ", "DECLINES:", " ######", nullptr, &MarketRow::declines},
    {19, "New highs:  ", "NEW HIGH:", " ######", nullptr, &MarketRow::newHighs},
    {20, "New lows:   ", "NEW LOW: ", " ######", nullptr, &MarketRow::newLows},
    {21, "Blocks:     ", "BLOCKS:  ", " ######", nullptr, &MarketRow::blocks},
};

void enterNewDay(ProgramState& state, Io& io) {
    Console& con = io.con;
    rollMarketTable(state);
    state.unsavedChanges = true;
    MarketRow& newest = state.market[marketDays];
    for (const MarketColumn& column : marketColumns) {
        con.clearPromptLine();
        con.at(column.questionRow, 1);
        if (column.text) newest.*column.text = con.readText(column.prompt);
        else newest.*column.number = con.readNumber(column.prompt);
    }
    con.clearPromptLine();
    showMarketTable(state, io);
}

}  // namespace

void marketData(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clearPromptLine();
    con.at(promptLine, 1).text("NewData View Quit");
    Key key = con.waitKey();
    if (key.is('q')) return;
    if (key.is('n')) {
        enterNewDay(state, io);
        return;
    }
    showMarketTable(state, io);
}

void rollMarketTable(ProgramState& state) {
    for (const MarketColumn& column : marketColumns) {
        for (int day = 1; day <= marketDays - 1; ++day) {
            state.currentStock = static_cast<float>(day);
            MarketRow& row = state.market[day];
            const MarketRow& later = state.market[day + 1];
            if (column.text) row.*column.text = later.*column.text;
            else row.*column.number = later.*column.number;
        }
    }
    state.currentStock = static_cast<float>(marketDays);
}

void showMarketTable(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clear().at(4, 1);
    bool first = true;
    for (const MarketColumn& column : marketColumns) {
        if (!first) con.endLine();
        first = false;
        con.text(column.label);
        for (int day = 1; day <= marketDays; ++day) {
            state.currentStock = static_cast<float>(day);
            const MarketRow& row = state.market[day];
            if (column.text) con.text("  ").text(row.*column.text);
            else con.formatted(column.templ, row.*column.number);
        }
        if (column.text) con.endLine();  // the empty line under the dates
    }
    state.currentStock = static_cast<float>(marketDays + 1);
}

}  // namespace sevranto

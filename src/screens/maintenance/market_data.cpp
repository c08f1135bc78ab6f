/*
 * Runs the market data prompt and maintains a table whose row 1 is the oldest day and whose last
 * row is the newest. N shifts the rows, asks for the new day's values and shows the result; Q
 * returns, and other keys just show the table. Entry and view both walk marketFields and
 * marketWording with one index, so the two lists must keep the same order.
 */
#include "screens/maintenance/market_data.h"

#include <iterator>

#include "storage/record_fields.h"

namespace sevranto {

namespace {

// What the screen shows of each column of the MarketTable, beside the
// column in file order: the question that fills a new day and the line of
// the view. The numbers are shown through the template.
struct MarketWording {
    const char* prompt;
    const char* label;
    const char* templ;
};

constexpr MarketWording marketWording[] = {
    {"Date (MTH00): ", "DATE:    ", nullptr},
    {"Dow close:  ", "CLOSE:   ", " ####.#"},
    {"NYSE vol (mils):   ", "VOLUME:  ", " ######"},
    {"Advances:   ", "ADVANCES:", " ######"},
    {"Declines:   ", "DECLINES:", " ######"},
    {"New highs:  ", "NEW HIGH:", " ######"},
    {"New lows:   ", "NEW LOW: ", " ######"},
    {"Blocks:     ", "BLOCKS:  ", " ######"},
};
// Only the number of entries is checked; their order has to be kept by hand.
static_assert(std::size(marketWording) == marketFields.size(), "every market column has its wording");

// The question for the first column; the others follow a line each.
constexpr int firstQuestionRow = 14;

void enterNewDay(ProgramState& state, Io& io) {
    Console& con = io.con;
    // Rolling first makes room: the last row still holds the previous day until each answer
    // overwrites it.
    rollMarketTable(state);
    // Raised before the questions because the roll has already changed the table.
    state.unsavedChanges = true;
    MarketRow& newest = state.market[marketDays];
    for (std::size_t i = 0; i < marketFields.size(); ++i) {
        const MarketField& column = marketFields[i];
        con.clearPromptLine();
        // The eight questions take rows 14 to 14 + 7 = 21.
        con.at(firstQuestionRow + static_cast<int>(i), 1);
        // A column with a null text member is numeric and goes through its number member.
        if (column.text) newest.*column.text = con.readText(marketWording[i].prompt);
        else newest.*column.number = con.readNumber(marketWording[i].prompt);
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
    for (const MarketField& column : marketFields) {
        // Days must go upwards: row 1 takes row 2 before row 2 is overwritten. Going down would
        // copy the newest day into every row.
        for (int day = 1; day <= marketDays - 1; ++day) {
            // currentStock serves as the day counter here and in showMarketTable, so it no longer
            // names the stock chosen earlier.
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
    for (std::size_t i = 0; i < marketFields.size(); ++i) {
        const MarketField& column = marketFields[i];
        if (i > 0) con.endLine();
        con.text(marketWording[i].label);
        for (int day = 1; day <= marketDays; ++day) {
            state.currentStock = static_cast<float>(day);
            const MarketRow& row = state.market[day];
            if (column.text) con.text("  ").text(row.*column.text);
            else con.formatted(marketWording[i].templ, row.*column.number);
        }
        if (column.text) con.endLine();  // the empty line under the dates
    }
    state.currentStock = static_cast<float>(marketDays + 1);
}

}  // namespace sevranto

/*
 * Edits existing stocks and adds new ones through one list of fields. changeStocks lets the user
 * step through the tickers and leads to editStock or addStock; both end in enterStockFields, which
 * works on the stock named by state.currentStock, so that must be set first. Answers go into the
 * record one by one as they are given, and unsavedChanges is raised when a value really changes.
 */
#include "screens/maintenance/stock_entry.h"
#include "screens/maintenance/weekly_update.h"
#include "screens/stock_steps.h"

namespace sevranto {

namespace {

// The fields kept by hand, in the order of the entry screen and its questions.
// Each has either a text or a number member.
struct StockField {
    const char* label;   // beside the current value of an existing stock
    const char* prompt;  // the question, typed after at column 40
    std::string StockRecord::*text;
    float StockRecord::*number;
};

// The list drives both the display of current values and the questions, so a field added here
// appears in both, in the same order.
constexpr StockField stockFields[] = {
    {"Ticker:      ", "Ticker: ", &StockRecord::ticker, nullptr},
    {"Ex & Name:   ", "Ex/Name:", &StockRecord::exchName, nullptr},
    {"Buy Price:   ", "Buy Pr :", nullptr, &StockRecord::buyPrice},
    {"Cur Price:   ", "Cur Pr :", nullptr, &StockRecord::curPrice},
    {"Num shares:  ", "Num Sh :", nullptr, &StockRecord::numShares},
    {"5 Yr Avg PE: ", "5 Yr PE:", nullptr, &StockRecord::fiveYrAvgPE},
    {"Sales/share: ", "Sale/Sh:", nullptr, &StockRecord::salesPerShare},
    {"Earn/share:  ", "Earn/Sh:", nullptr, &StockRecord::earnPerShare},
    {"Book Val/sh: ", "BV/Sh:  ", nullptr, &StockRecord::bookValPerShare},
    {"Dividend/Sh: ", "Div/Sh: ", nullptr, &StockRecord::divPerShare},
    {"Timeliness:  ", "Timely: ", nullptr, &StockRecord::timeliness},
    {"Safety:      ", "Safety: ", nullptr, &StockRecord::safety},
    {"Year High:   ", "Year Hi:", nullptr, &StockRecord::yearHigh},
    {"Year Low:    ", "Year Lo:", nullptr, &StockRecord::yearLow},
};

constexpr int questionColumn = 40;

// Tells addStock whether it has to clear the screen before the questions.
enum class AddedFrom { InnerMenu, ChangeMenu };

// The table has no row beyond the hundredth: Add then adds nothing.
bool refusedAsFull(const ProgramState& state, Console& con) {
    // Callers must ask this before addStock, which raises the count without a test of its own.
    if (state.stockCount() < maxStocks) return false;
    con.clearPromptLine().text("Portfolio is full: 100 stocks.");
    con.pause();
    return true;
}

void enterStockFields(ProgramState& state, Io& io) {
    Console& con = io.con;
    StockRecord& stock = state.stock(static_cast<int>(state.currentStock));
    con.at(4, questionColumn);
    for (const StockField& field : stockFields) {
        con.atCol(questionColumn);
        if (field.text) {
            std::string answer = con.readText(field.prompt);
            // An empty answer means no change, and retyping the same text does not mark the
            // portfolio as changed.
            if (!answer.empty() && answer != stock.*field.text) {
                stock.*field.text = answer;
                state.unsavedChanges = true;
            }
        } else {
            float answer = con.readNumber(field.prompt);
            // Zero means no change, so entering 0 over a dividend of 2.50 leaves 2.50.
            if (answer != 0 && answer != stock.*field.number) {
                stock.*field.number = answer;
                state.unsavedChanges = true;
            }
        }
    }
    con.atCol(questionColumn);
    state.answerKey = con.readText("10 wks Y/N:");
    if (state.answerKey == "y" || state.answerKey == "Y") enterWeekCloses(state, io);
}

void editStock(ProgramState& state, Io& io) {
    Console& con = io.con;
    const StockRecord& stock = state.stock(static_cast<int>(state.currentStock));
    // The current values are listed from row 4 on the left; the questions then start on the same
    // row at column 40, beside them.
    con.clear().at(4, 1);
    for (const StockField& field : stockFields) {
        con.text(field.label);
        if (field.text) con.text(stock.*field.text);
        else con.number(stock.*field.number);
        con.endLine();
    }
    enterStockFields(state, io);
}

void addStock(ProgramState& state, Io& io, AddedFrom from) {
    // The count rises before the first question, so the stock exists even if all answers are
    // empty. With 12 stocks the new one becomes number 13, and currentStock is pointed at it for
    // enterStockFields.
    state.header.stockCount = static_cast<float>(state.stockCount() + 1);
    state.unsavedChanges = true;
    state.currentStock = state.header.stockCount;
    if (from == AddedFrom::InnerMenu) io.con.clear();
    enterStockFields(state, io);
}

void drawChangeMenuLine(const ProgramState& state, Console& con) {
    con.clearPromptLine();
    con.at(promptLine, 1)
        .text("Last Next Select Add Quit   At entry, RTN=No Chg. ")
        .number(state.header.stockCount)
        .text(" Stocks.   ");
}

}  // namespace

Next changeStocks(ProgramState& state, Io& io) {
    Console& con = io.con;
    // An empty portfolio has no stock 1 to offer, so the menu is not entered.
    if (state.stockCount() == 0) {
        con.clearPromptLine();
        con.at(promptLine, 1).text("No stocks to change.  Load portfolio first.");
        con.pause();
        return Next::CommandLine;
    }
    // The outer loop redraws the menu line and goes back to stock 1 after each edit or add; the
    // inner one only steps through the tickers.
    for (;;) {
        drawChangeMenuLine(state, con);
        state.currentStock = 1;
        for (;;) {
            const int n = static_cast<int>(state.currentStock);
            showHighlightedStock(con, 67, n, state.stock(n).ticker, stepTickerTemplate);
            Key key = con.waitKey();
            state.answerKey = key.text();
            if (key.is('q')) return Next::OverviewClear;
            if (key.is('s')) {
                editStock(state, io);
                break;
            }
            if (key.is('a')) {
                // The break below follows a refusal too, so the menu line replaces the message
                // that the portfolio is full.
                if (!refusedAsFull(state, con)) addStock(state, io, AddedFrom::ChangeMenu);
                break;
            }
            state.currentStock = static_cast<float>(steppedStock(n, state.stockCount(), key));
        }
    }
}

Next addStockFromInnerMenu(ProgramState& state, Io& io) {
    // Unlike changeStocks, this works on an empty portfolio, where the new stock becomes number 1.
    // A refusal returns to the command line instead of going on to the change menu.
    if (refusedAsFull(state, io.con)) return Next::CommandLine;
    addStock(state, io, AddedFrom::InnerMenu);
    return Next::ChangeMenu;
}

}  // namespace sevranto

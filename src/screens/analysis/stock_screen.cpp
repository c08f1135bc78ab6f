/*
 * Shows one stock in full and runs the key loop around it: stepping, jumping by number, choosing
 * from a ticker list, changing the market figures and printing. drawStock works out the figures
 * from the stock record and the portfolio header, lays them out as Items and passes each to write.
 * state.currentStock carries the user's choice from one key to the next draw. Drawing also changes
 * data: it stores tenWeekAvg in the record and buyValue in the state.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "model/answer.h"
#include "model/failure.h"
#include "model/indicators.h"
#include "screens/analysis/analysis.h"
#include "screens/reports/reports.h"
#include "screens/stock_steps.h"

namespace sevranto {

namespace {

namespace ind = indicators;

using palette::inverse;
using palette::onCyan;
using palette::onMagenta;
using palette::onRed;
constexpr Colour normalColour = palette::normal;
constexpr Colour onGreen = palette::whiteOnGreen;
constexpr Colour cyanOnBlack = palette::cyan;

constexpr std::string_view commandText = "Number Last Next Tik ChgMktROE/PE Quit";
constexpr std::string_view tickerListText = "Last Next Display Quit         ";

// One item of the screen, in its colours: a label, each value through the
// template (or as plain number text when there is none), a tail; then
// `after` in normal colours, then the line end. An item without values is a
// fixed text.
struct Item {
    int row;
    int col;
    std::string_view label = {};
    std::string_view templ = {};
    std::vector<float> values = {};
    std::string_view tail = {};
    Colour colour = normalColour;
    std::string_view after = {};
};

void write(Console& con, const Item& item) {
    con.colour(item.colour).at(item.row, item.col);
    if (!item.label.empty()) con.text(item.label);
    // One template serves each value in turn, so the four last prices pass through " ###.##" four
    // times and form a single row.
    for (float v : item.values) {
        if (item.templ.empty()) con.number(v);
        else con.formatted(item.templ, v);
    }
    if (!item.tail.empty()) con.text(item.tail);
    con.normal();
    if (!item.after.empty()) con.text(item.after);
    con.endLine();
}

// A value that has none (a zero divisor) raises no signal.
Colour roePeColour(float roePe, float marketRoePe) {
    Colour c = normalColour;
    if (!std::isfinite(roePe)) return c;
    // With a market figure of 1.0, a stock at 0.75 or less is cyan, one at 1.5 or more is magenta,
    // and those between stay normal. If both tests hold, as when both figures are 0, the later one
    // wins.
    if (roePe <= 0.75f * marketRoePe) c = cyanOnBlack;
    if (roePe >= 1.5f * marketRoePe) c = onMagenta;
    return c;
}

// There is no neutral band: a finite value of 2.0 or more is magenta and every lower one is cyan.
Colour buyValueColour(float buyValue) {
    if (!std::isfinite(buyValue)) return normalColour;
    if (buyValue >= 2.0f) return onMagenta;
    return cyanOnBlack;
}

// A negative change, where the relative PE has come down, is magenta; zero counts with the rises
// and is cyan.
Colour chgRelPeColour(float chgRelPe) {
    if (!std::isfinite(chgRelPe)) return normalColour;
    if (chgRelPe < 0.0f) return onMagenta;
    return cyanOnBlack;
}

// The current PE relative to the Dow as the screen shows it: a ratio below 0
// or above 99 (a tiny positive EPS) counts as 0. A ratio with no value (no
// market PE or no EPS to divide by) stays without one and is shown "NMF".
float boundedCurPeToDow(float ratio) {
    // This test has to come first, because positive infinity would otherwise pass as a ratio above
    // 99 and be turned into 0.
    if (!std::isfinite(ratio)) return ratio;
    if (ratio < 0.0f || ratio > 99.0f) return 0.0f;
    return ratio;
}

// The clamp keeps stock numbers inside the table even if the header's count is negative or above
// maxStocks.
int stocksInUse(const ProgramState& state) { return std::clamp(state.stockCount(), 0, maxStocks); }

void drawStock(ProgramState& state, Io& io) {
    Console& con = io.con;
    const int n = static_cast<int>(state.currentStock);
    StockRecord& s = state.stock(n);
    const PortfolioHeader& h = state.header;

    con.clear();
    con.at(2, 1).text("Number Last Next Tik ChgMktROE/PE Quit   ").number(state.currentStock).text("OF");
    con.number(state.header.stockCount).text("Stocks.").endLine();
    con.at(3, 1).repeat(205, 68).endLine();

    con.colour(inverse);
    con.at(22, 1).text(s.exchName).endLine();
    con.at(22, 25).text(s.ticker).endLine();
    con.at(22, 32).number(s.numShares).text("@").formatted("###.##", s.buyPrice).endLine();
    con.at(22, 50).formatted("Cost:      #####.##", ind::costBasis(s)).endLine();
    con.normal();

    // Stored before the items are built, since the "10 Wk Avg" item reads it back from the record.
    s.tenWeekAvg = ind::tenWeekAvg(s);
    // A price above its ten-week average is marked by writing the ticker again over the first one,
    // in red and with "=" added.
    if (s.tenWeekAvg < s.curPrice) {
        con.colour(onRed);
        con.at(22, 25).text(s.ticker + "=").endLine();
        con.normal();
    }

    const float pe = ind::peRatio(s);
    // A PE of 0.5 or 120 is shown as NMF, and so is one without a finite value, since it fails one
    // of the two comparisons.
    const bool peShown = pe >= 1.0f && pe <= 99.0f;
    const bool dividend = ind::hasDividend(s);
    const float roePe = ind::roePe(s);
    // Kept in the state as well as shown; the "Buy Value" item below takes both its number and its
    // colour from there.
    state.buyValue = ind::buyValue(s);
    const float fivePeToDow = ind::fivePeToDow(s);
    const float curPeToDow = boundedCurPeToDow(ind::curPeToDow(s, h));
    const bool relPeShown = ind::fivePeToDowUsable(s);
    // The 0 is only a filler: when relPeShown is false the item list picks the fixed NIL text and
    // this value is not displayed.
    const float chgRelPe = relPeShown ? ind::chgRelPe(curPeToDow, fivePeToDow) : 0.0f;

    // All figures are worked out here before the first of them is written. Each item carries its
    // own row and column, so the order of the list does not decide the layout. Where a figure may
    // be missing, the conditional picks between a value item and a fixed text at the same
    // position, so NMF or NIL takes the number's place.
    const std::vector<Item> items = {
        {.row = 4, .col = 25, .templ = "Current:   #####.##", .values = {s.curPrice}},
        {.row = 5, .col = 25, .templ = "Worth:     #####.##", .values = {ind::currentWorth(s)}},
        {.row = 21, .col = 1, .templ = "Mkt ROE:   #####.##", .values = {h.marketRoe}},
        {.row = 21, .col = 25, .templ = "Mkt P/E:   #####.##", .values = {h.marketPe}},
        {.row = 4, .col = 50, .templ = "Chg:       #####.##", .values = {ind::valueChange(s)}},
        {.row = 5, .col = 50, .templ = "Pct chg:   #####.##", .values = {ind::pctChange(s)}, .after = "%"},
        {.row = 18, .col = 1, .label = "Last four prices:", .templ = " ###.##",
         .values = {s.lastPrices[1], s.lastPrices[2], s.lastPrices[3], s.lastPrices[4]}},
        {.row = 19, .col = 1, .label = "Last four volume:", .templ = "#####00",
         .values = {s.lastVolumes[1], s.lastVolumes[2], s.lastVolumes[3], s.lastVolumes[4]}},
        {.row = 20, .col = 1, .label = "Ten wks", .templ = " ##.##",
         .values = {s.weekCloses[1], s.weekCloses[2], s.weekCloses[3], s.weekCloses[4], s.weekCloses[5],
                    s.weekCloses[6], s.weekCloses[7], s.weekCloses[8], s.weekCloses[9], s.weekCloses[10]},
         .tail = " ", .colour = onGreen},
        {.row = 6, .col = 50, .templ = "Buy Com:    ####.##", .values = {ind::buyCommission(s)}},
        {.row = 7, .col = 50, .templ = "Sell Com:   ####.##", .values = {ind::sellCommission(s)}},
        {.row = 8, .col = 50, .templ = "NET CHG:   #####.##", .values = {ind::netChange(s)}, .colour = onRed},
        {.row = 4, .col = 1, .templ = "Chg today:   ##.##", .values = {ind::dayChange(s)}},
        {.row = 5, .col = 1, .templ = "Vol today: #####00", .values = {s.todayVolume},
         .colour = s.todayVolume > s.lastVolumes[4] ? onRed : normalColour},
        {.row = 6, .col = 1, .templ = "Wk chg:     ###.##", .values = {ind::weekChange(s)}},
        {.row = 7, .col = 1, .templ = "Pct wk chg: ###.##", .values = {ind::weekPctChange(s)}, .after = "%"},
        {.row = 10, .col = 1, .templ = "PSR:         ##.##", .values = {ind::psr(s)}},
        peShown ? Item{.row = 11, .col = 1, .templ = "PE:          ##.##", .values = {pe}}
                : Item{.row = 11, .col = 1, .label = "PE:            NMF"},
        {.row = 12, .col = 1, .templ = "P/BV:        ##.##", .values = {ind::priceToBook(s)}},
        {.row = 13, .col = 1, .templ = "EPS          ##.##", .values = {s.earnPerShare}},
        dividend ? Item{.row = 14, .col = 1, .templ = "Div/share:   ##.##", .values = {s.divPerShare}}
                 : Item{.row = 14, .col = 1, .label = "Div/share:     NIL"},
        {.row = 15, .col = 1, .templ = "Earn Yield:  ##.##%", .values = {ind::earnYield(s)}},
        dividend ? Item{.row = 16, .col = 1, .templ = "Div Yield:   ##.##%", .values = {ind::divYield(s)}}
                 : Item{.row = 16, .col = 1, .label = "Div Yield:     NIL"},
        {.row = 10, .col = 25, .templ = "Sales/share: ###.##", .values = {s.salesPerShare}},
        {.row = 11, .col = 25, .templ = "Book Val/sh:  ##.##", .values = {s.bookValPerShare}},
        {.row = 12, .col = 25, .label = "Timeliness:   ", .values = {s.timeliness}},
        {.row = 13, .col = 25, .label = "Safety:       ", .values = {s.safety}},
        {.row = 14, .col = 25, .templ = "Year High:    ##.##", .values = {s.yearHigh}},
        {.row = 15, .col = 25, .templ = "Year Low:     ##.##", .values = {s.yearLow}},
        {.row = 16, .col = 25, .templ = "10 Wk Avg:    ##.##", .values = {s.tenWeekAvg}},
        {.row = 10, .col = 50, .templ = "ROE:         ###.##", .values = {ind::roe(s)}},
        {.row = 11, .col = 50, .templ = "ROE/PE:      ###.##", .values = {roePe},
         .colour = roePeColour(roePe, h.marketRoePe)},
        {.row = 12, .col = 50, .templ = "MKT ROE/PE:  ###.##", .values = {h.marketRoePe}},
        {.row = 13, .col = 50, .templ = "Buy Value:   ###.##", .values = {state.buyValue},
         .colour = buyValueColour(state.buyValue)},
        {.row = 14, .col = 50, .templ = "5Yr Avg PE:  ###.##", .values = {s.fiveYrAvgPE}},
        relPeShown ? Item{.row = 15, .col = 50, .templ = "Chg Rel PE:  ###.##", .values = {chgRelPe},
                          .colour = chgRelPeColour(chgRelPe), .after = "%"}
                   : Item{.row = 15, .col = 50, .label = "Chg Rel PE:     NIL"},
        {.row = 16, .col = 50, .templ = "5Yr PE/DJ PE:###.##", .values = {fivePeToDow}},
        {.row = 17, .col = 50, .templ = "Cur PE/DJ PE:###.##", .values = {curPeToDow}},
        {.row = 3, .col = 25, .templ = "BUY BELOW:   ###.##", .values = {ind::buyBelow(s, h)}, .colour = onCyan},
    };
    for (const Item& item : items) write(con, item);
}

// Puts the command text back on the prompt line after the ticker list has used it, leaving the
// drawn stock in place.
void showCommandLineOnly(Io& io) { io.con.clearPromptLine().text(commandText); }

// Tells the key loop whether a stock was chosen and must be drawn, or the list was left and the
// old stock stays on screen.
enum class ListEnd { Display, Quit };

// The ticker list on the prompt line; on D the stock picked becomes current.
ListEnd tickerList(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clearPromptLine().text(tickerListText);
    const int last = stocksInUse(state);
    // The list starts at stock 1, not at the stock on screen. The position is a local value, so
    // leaving with Q keeps state.currentStock as it was.
    int pick = 1;
    for (;;) {
        showHighlightedStock(con, 53, pick, state.stock(pick).ticker, stepTickerTemplate);
        Key key = con.waitKey();
        if (key.is('d')) {
            state.currentStock = static_cast<float>(pick);
            return ListEnd::Display;
        }
        if (key.is('q')) return ListEnd::Quit;
        pick = steppedStock(pick, last, key);
    }
}

// Both answers are read before anything is stored. An answer of 1 or less, which includes 0, keeps
// the present figure.
void changeMarketFigures(ProgramState& state, Io& io) {
    Console& con = io.con;
    con.clearPromptLine();
    const float roe = con.readNumber("Mkt ROE: ");
    con.clearPromptLine();
    const float pe = con.readNumber("Mkt PE: ");
    PortfolioHeader& h = state.header;
    // The comparison must run before the assignments below, after which an accepted answer would
    // equal the stored figure. Typing 15 over a market ROE of 12 raises the flag; typing 12 again
    // does not.
    if ((roe > 1.0f && roe != h.marketRoe) || (pe > 1.0f && pe != h.marketPe)) state.unsavedChanges = true;
    if (roe > 1.0f) h.marketRoe = roe;
    if (pe > 1.0f) h.marketPe = pe;
    // Worked out again from the header after both figures are settled, so that roePeColour and the
    // "MKT ROE/PE" item use a ratio that matches them.
    h.marketRoePe = ind::storableMarketRoePe(ind::marketRoePe(h));
}

// The numeric value of the two keys read together as text; 0 when it has none.
int keysValue(const Key& first, const Key& second) {
    std::optional<float> v = leadingNumber(first.text() + second.text());
    // The range test is negated as a whole so that a NaN also gives 0. Keys 1 and 2 make the text
    // "12" and so the value 12; callers treat 0 as no choice.
    if (!v || !(*v >= 1.0f && *v <= 99.0f)) return 0;
    return static_cast<int>(*v);
}

// Zero is left out, so it does not start a number and goes to steppedStock like other unassigned
// keys.
bool isFirstDigit(const Key& key) { return key.letter() >= '1' && key.letter() <= '9'; }

}  // namespace

Next showStockScreen(ProgramState& state, Io& io) {
    Console& con = io.con;
    const int count = stocksInUse(state);
    // Without this exit drawStock would be asked for stock 1 of an empty portfolio.
    if (count == 0) {
        con.clearPromptLine().text("No stocks to show.");
        con.pause();
        return Next::OverviewClear;
    }

    state.currentStock = 1;
    bool redraw = true;
    for (;;) {
        if (redraw) drawStock(state, io);
        // Set back to true on each pass, so a branch that wants the screen left alone must say so
        // for its own key.
        redraw = true;
        const int n = static_cast<int>(state.currentStock);
        Key key = con.waitKey();
        state.menuKey = key.text();

        if (key.is('t')) {
            // After Display the flag stays true, and the next pass draws the stock that tickerList
            // made current.
            if (tickerList(state, io) == ListEnd::Quit) {
                showCommandLineOnly(io);
                redraw = false;
            }
        } else if (key.is('q')) {
            return Next::OverviewClear;
        } else if (key.is('c')) {
            changeMarketFigures(state, io);
            // New market figures affect several items, so the screen is drawn again, starting over
            // at the first stock.
            state.currentStock = 1;
        } else if (key.is('a')) {
            // A Failure from the report is shown here and the key loop goes on; other exceptions
            // pass through to the caller.
            try {
                printPortfolio(state, io);
            } catch (const Failure& f) {
                // Row 9 is the one empty row: the report leaves the stock readable.
                con.normal().at(9, 1);
                con.errorReport(f.message, f.location);
            }
            // Applies whether the report succeeded or failed, so an error message stays visible
            // until a later key causes a redraw.
            redraw = false;
        } else if (isFirstDigit(key)) {
            // A number takes two keys, so even a stock below 10 is shown only after a second key.
            Key second = con.waitKey();
            const int chosen = keysValue(key, second);
            // A number outside 1 to count changes neither the current stock nor the screen.
            if (chosen >= 1 && chosen <= count) state.currentStock = static_cast<float>(chosen);
            else redraw = false;
        } else {
            state.currentStock = static_cast<float>(steppedStock(n, count, key));
        }
    }
}

}  // namespace sevranto

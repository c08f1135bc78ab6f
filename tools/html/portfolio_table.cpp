/*
 * Builds the HTML table of a portfolio's stocks and the legend that explains its marks. The
 * columns array drives both the heading and the body: portfolioTable walks the stocks from 1,
 * works out the flags of each one into a Row, and a column's function turns that Row into a Cell.
 * cellHtml then looks up the cell's flag in its Looks to find the mark, the words and the class.
 * flagLegend reads the same Looks, so the legend and the cells use the same wording. Results are
 * returned as strings and no state is kept between calls.
 */
#include "html/portfolio_table.h"

#include <cmath>

#include "csv/export.h"
#include "html/escape.h"
#include "html/svg_parts.h"
#include "model/flags.h"
#include "model/indicators.h"

namespace sevranto::html {

namespace {

namespace ind = indicators;

using flags::Flag;
using flags::StockFlags;

// A null mark means the flag shows nothing in this column: cellHtml then adds neither class nor
// mark, and flagLegend skips it. Both strings go into the HTML as they stand, so they must be
// escaped here, as the &lt; of ratioLooks is.
struct Look {
    const char* mark = nullptr;
    const char* words = nullptr;
};

// The mark and the words of each flag, by column.
struct Looks {
    const char* columns;
    Look rise, strongRise, fall, strongFall, bigLoss;
    // Returns a reference, so the answer for Flag::none is a static empty Look that outlives the
    // call.
    const Look& of(Flag f) const {
        static const Look none;
        switch (f) {
            case Flag::rise: return rise;
            case Flag::strongRise: return strongRise;
            case Flag::fall: return fall;
            case Flag::strongFall: return strongFall;
            case Flag::bigLoss: return bigLoss;
            case Flag::none: break;
        }
        return none;
    }
};

// The initialisers go by position: rise, strongRise, fall, strongFall, bigLoss. Here only
// strongRise has a look, so a timeliness cell with another flag stays unmarked.
const Looks trendLooks{"T", {}, {"\u25B2", "price above its ten-week average"}, {}, {}, {}};
const Looks priceLooks{"Cur and Chg",
                       {"\u25B2", "up on the day before"},
                       {"\u25B2\u25B2", "up more than 4 % on the day before"},
                       {"\u25BC", "down on the day before"},
                       {"\u25BC\u25BC", "down more than 4 % on the day before"},
                       {}};
const Looks volumeLooks{"V00",
                        {"\u25B2", "above the five-day average volume"},
                        {"\u25B2\u25B2", "more than 75 % above the average volume"},
                        {"\u25BC", "below the average volume"},
                        {"\u25BC\u25BC", "less than half the average volume"},
                        {}};
// For ratios the low side is the favourable one: below 1 is shown through strongRise and above 1
// through fall.
const Looks ratioLooks{"PSR and P/BV", {}, {"&lt;1", "below 1"}, {"&gt;1", "above 1"}, {}, {}};
const Looks sinceBuyLooks{"%Ch", {}, {"\u25B2\u25B2", "up 15 % or more since buying"}, {}, {},
                          {"\u25BC\u25BC", "down 15 % or more since buying"}};
const Looks netLooks{"Net",
                     {"\u25B2", "price above break-even"},
                     {"\u25B2\u25B2", "price more than 15 % above break-even"},
                     {"\u25BC", "price below break-even"},
                     {},
                     {"\u25BC\u25BC", "price more than 15 % below break-even"}};
// The legend's lines in their order. A Looks used by a column but absent here would put marks in
// the table that the legend does not explain.
const Looks* const allLooks[] = {&trendLooks, &priceLooks, &volumeLooks, &ratioLooks, &sinceBuyLooks, &netLooks};

// Shared by cellHtml and flagLegend, so a mark has the same class in both places.
const char* flagClass(Flag f) {
    switch (f) {
        case Flag::rise: return "rise";
        case Flag::strongRise: return "rise2";
        case Flag::fall: return "fall";
        case Flag::strongFall: return "fall2";
        case Flag::bigLoss: return "loss";
        case Flag::none: break;
    }
    return "";
}

// What a column's function hands to cellHtml. hasKey is false where the text is no sortable value
// (NMF, NIL or the dash), and the cell then carries no data-v. A flag has an effect only together
// with looks.
struct Cell {
    std::string text;  // escaped
    bool hasKey = true;
    Flag flag = Flag::none;
    const Looks* looks = nullptr;
};

// An infinite or NaN value gets the text NMF from figure() and loses its sort key by the same
// test, so the two agree.
Cell number(float v, Flag flag = Flag::none, const Looks* looks = nullptr) {
    return Cell{figure(v), std::isfinite(v), flag, looks};
}

Cell signal(ind::Signal s) {
    std::string text(csv::signalWord(s));
    return text.empty() ? Cell{"\u2013", false} : Cell{text};
}

// Holds references into the SavedSet, so a Row must not outlive it. The flags are worked out
// beforehand because several columns read them.
struct Row {
    const StockRecord& s;
    const PortfolioHeader& h;
    StockFlags flags;
};

struct Column {
    const char* head;   // the screen's heading word
    const char* title;  // in words
    const char* field;  // the export's column of the same figure; none for a figure it derives elsewhere
    bool text;
    // Null only for the stock number, which portfolioTable writes itself because a Row does not
    // know its number. The lambdas below capture nothing, which is what lets them convert to this
    // plain function pointer.
    Cell (*cell)(const Row&);
};

// flagLegend spells this limit out as 0.01 in its own text, so a change here has to be made there
// too.
constexpr float noDividendUpTo = ind::dividendFloor;

// The order here is the order on the page, for headings and cells alike. Cur and Chg both take
// flags.price, so they carry the same mark. DYld tests the dividend before the yield: at or below
// the limit it shows NIL without a key, and otherwise the yield.
const Column columns[] = {
    {"No.", "Stock number", "stock", false, nullptr},
    {"Tick", "Ticker", "ticker", true, [](const Row& r) { return Cell{fileText(r.s.ticker)}; }},
    {"T", "Timeliness", "timeliness", false,
     [](const Row& r) { return number(r.s.timeliness, r.flags.timeliness, &trendLooks); }},
    {"Buy", "Buy price", "buyPrice", false, [](const Row& r) { return number(r.s.buyPrice); }},
    {"Cur", "Current price", "curPrice", false,
     [](const Row& r) { return number(r.s.curPrice, r.flags.price, &priceLooks); }},
    {"Chg", "Change on the day before", "", false,
     [](const Row& r) { return number(ind::dayChange(r.s), r.flags.price, &priceLooks); }},
    {"V00", "Today's volume, hundreds of shares", "todayVolume", false,
     [](const Row& r) { return number(r.s.todayVolume, r.flags.volume, &volumeLooks); }},
    {"PSR", "Price to sales", "psr", false, [](const Row& r) { return number(ind::psr(r.s), r.flags.psr, &ratioLooks); }},
    {"PE", "Price to earnings", "peRatio", false, [](const Row& r) { return number(ind::peRatio(r.s)); }},
    {"P/BV", "Price to book value", "priceToBook", false,
     [](const Row& r) { return number(ind::priceToBook(r.s), r.flags.priceToBook, &ratioLooks); }},
    {"EYld", "Earnings yield, %", "earnYield", false, [](const Row& r) { return number(ind::earnYield(r.s)); }},
    {"DYld", "Dividend yield, %", "divYield", false,
     [](const Row& r) { return r.s.divPerShare <= noDividendUpTo ? Cell{"NIL", false} : number(ind::divYield(r.s)); }},
    {"%Ch", "Change since buying, %", "pctSinceBuy", false,
     [](const Row& r) { return number(ind::pctSinceBuy(r.s), r.flags.sinceBuy, &sinceBuyLooks); }},
    {"Com", "Commission of the purchase and the sale", "", false,
     [](const Row& r) { return number(ind::roundTripCommission(r.s)); }},
    {"Brk=", "Break-even price", "breakEvenPrice", false, [](const Row& r) { return number(ind::breakEvenPrice(r.s)); }},
    {"Net", "Net result", "netResult", false,
     [](const Row& r) { return number(ind::netResult(r.s), r.flags.net, &netLooks); }},
    {"Value", "Current value of the holding", "currentWorth", false,
     [](const Row& r) { return number(ind::currentWorth(r.s)); }},
    {"BuyV", "Buy value", "buyValue", false, [](const Row& r) { return number(ind::buyValue(r.s)); }},
    {"Below", "Buy-below price", "buyBelow", false, [](const Row& r) { return number(ind::buyBelow(r.s, r.h)); }},
    {"SIG1", "Buy value signal", "buyValueSignal", true,
     [](const Row& r) { return signal(ind::buyValueSignal(ind::buyValue(r.s))); }},
    {"SIG2", "ROE/PE signal", "roePeSignal", true,
     [](const Row& r) { return signal(ind::roePeSignal(ind::roePe(r.s), r.h.marketRoePe)); }},
};

std::string cellHtml(const Column& c, const Cell& cell) {
    std::string cls = c.text ? "text" : "";
    // When looks is null the conditional yields a temporary Look, whose life the const reference
    // extends to the end of the function.
    const Look& look = cell.looks ? cell.looks->of(cell.flag) : Look{};
    if (look.mark) cls += (cls.empty() ? "" : " ") + std::string(flagClass(cell.flag));
    std::string out = "<td";
    if (!cls.empty()) out += " class=\"" + cls + "\"";
    // The key is the displayed text itself, so a script that sorts has to read numbers in the form
    // figure() writes.
    if (cell.hasKey) out += " data-v=\"" + cell.text + "\"";
    out += "><span class=\"n\">" + cell.text + "</span>";
    // The mark is hidden from screen readers and the words follow in a span of their own, so the
    // meaning rests neither on colour nor on the symbol.
    if (look.mark)
        out += std::string("<span class=\"f\" title=\"") + look.words + "\"><span aria-hidden=\"true\">" + look.mark +
               "</span><span class=\"vh\"> " + look.words + "</span></span>";
    return out + "</td>";
}

}  // namespace

std::string flagLegend() {
    std::string out = "<ul class=\"legend\" id=\"legend\">";
    for (const Looks* l : allLooks) {
        out += std::string("<li><b>") + l->columns + "</b>:";
        bool first = true;
        for (Flag f : {Flag::rise, Flag::strongRise, Flag::fall, Flag::strongFall, Flag::bigLoss}) {
            const Look& look = l->of(f);
            // Flags without a look leave no gap: volumeLooks gives four entries joined by
            // semicolons, trendLooks a single one.
            if (!look.mark) continue;
            out += std::string(first ? " " : "; ") + "<span class=\"" + flagClass(f) + "\">" + look.mark + "</span> " +
                   look.words;
            first = false;
        }
        out += "</li>";
    }
    out += "<li><b>DYld</b>: NIL where the dividend is 0.01 or less. <b>NMF</b>: no number (a zero divisor). "
           "<b>\u2013</b>: no signal.</li>";
    return out + "</ul>";
}

std::string portfolioTable(const SavedSet& set) {
    std::string out = "<div class=\"wrap\"><table id=\"stocks\"><caption>" + fileText(set.name) + ": " +
                      std::to_string(set.count) + (set.count == 1 ? " stock" : " stocks") +
                      "; a heading sorts the table by its column</caption><thead><tr>";
    for (const Column& c : columns) {
        out += std::string("<th scope=\"col\"") + (c.text ? " class=\"text\"" : "") + " title=\"" + c.title +
               "\" data-field=\"" + c.field + "\"";
        // The rows are written in stock order, so the stock number is announced as the column
        // sorted at the start.
        if (c.cell == nullptr) out += " aria-sort=\"ascending\"";
        out += std::string(">") + c.head + "</th>";
    }
    out += "</tr></thead><tbody>";
    // Stocks are numbered from 1 to count. With a count of 0 the table keeps its heading and has
    // an empty body.
    for (int n = 1; n <= set.count; ++n) {
        const Row row{set.stocks[n], set.header, flags::flagsOf(set.stocks[n])};
        const std::string number = std::to_string(n);
        out += "<tr data-n=\"" + number + "\">";
        // The stock number links to the id "s" plus the number, which stockChart gives its figure;
        // the two must keep the same form.
        for (const Column& c : columns)
            out += c.cell ? cellHtml(c, c.cell(row)) : "<td data-v=\"" + number + "\"><a href=\"#s" + number + "\">" +
                                                          number + "</a></td>";
        out += "</tr>";
    }
    return out + "</tbody></table></div>";
}

}  // namespace sevranto::html

/*
 * Prints a detailed block of sixteen lines for each selected stock, four blocks to a page, and
 * then returns to the overview. The selection is first reduced to valid stock numbers. Each block
 * is put together as lines of pieces, where a piece is a fixed text, a value with a template, or a
 * plain number, and print sends them to the printer in order. Some values are written back to the
 * stock record or the program state while the block is built.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "model/indicators.h"
#include "screens/reports/reports.h"

namespace sevranto {

namespace {

namespace ind = indicators;

// One item of a report line: a fixed text, a value through a template, or
// a value as plain number text.
struct Piece {
    // Decides how print reads the other two members: Text ignores the value, Plain ignores the
    // text, and Formatted needs both.
    enum class Kind { Text, Formatted, Plain };
    Kind kind;
    std::string text;  // the fixed text, or the template
    float value = 0;
};

Piece fixed(std::string text) { return {Piece::Kind::Text, std::move(text)}; }
Piece field(std::string templ, float value) { return {Piece::Kind::Formatted, std::move(templ), value}; }
Piece plain(float value) { return {Piece::Kind::Plain, {}, value}; }

using Line = std::vector<Piece>;

// An empty line prints nothing but its line end, which is how print(p, {}) makes a blank line.
void print(LinePrinter& p, const Line& line) {
    for (const Piece& piece : line) {
        switch (piece.kind) {
            case Piece::Kind::Text: p.text(piece.text); break;
            case Piece::Kind::Formatted: p.formatted(piece.text, piece.value); break;
            case Piece::Kind::Plain: p.number(piece.value); break;
        }
    }
    p.endLine();
}

// Every value gets the same template, so the columns of the price and week lines stand under each
// other.
Line repeated(std::string label, std::string templ, const std::vector<float>& values) {
    Line line{fixed(std::move(label))};
    for (float v : values) line.push_back(field(templ, v));
    return line;
}

// The sixteen lines of one stock; values are computed in the order their
// items are printed.
void printBlock(ProgramState& state, StockRecord& s, LinePrinter& p) {
    // The pieces are built in braced lists because C++ evaluates those from left to right.
    // Ordinary function arguments carry no such promise, so turning a list into a call could
    // change the order of the calculations.
    const PortfolioHeader& h = state.header;
    // Without a dividend, both dividend items print NIL. The NIL texts are 18 characters long like
    // the templates they replace, so the items to their right keep their column.
    const bool dividend = ind::hasDividend(s);

    print(p, {fixed(s.exchName), fixed("  "), fixed(s.ticker), fixed("  "), plain(s.numShares), fixed("@"),
              field("###.##", s.buyPrice), fixed("  "), field("Cost:  #####.##", ind::costBasis(s))});
    print(p, {field("CURPRICE: ####.##", s.curPrice), field("    DAYCHG:  ##.##", ind::dayChange(s)),
              field("    PSR:      #.##", ind::psr(s)), field("    SALE/SH:###.##", s.salesPerShare)});
    print(p, {field("CHG:      ####.##", ind::priceChange(s)), field("    DAYVOL:#####00", s.todayVolume),
              field("    PE:      ##.##", ind::peRatio(s)), field("    BV/SH:   ##.##", s.bookValPerShare)});
    print(p, {field("CURVAL:   ####.##", ind::currentWorth(s)), field("    WKCHG:   ##.##", ind::weekChange(s)),
              field("    P/BV:    ##.##", ind::priceToBook(s)), fixed("    TIME:    "), plain(s.timeliness)});
    print(p, {field("CHGVAL: ######.##", ind::valueChange(s)), field("    WKPCT: %###.##", ind::weekPctChange(s)),
              field("    EPS:     ##.##", s.earnPerShare), fixed("    SAFE:    "), plain(s.safety)});
    print(p, {field("PCTCHG:   %###.##", ind::pctChange(s)), field("    ROE:    ###.##", ind::roe(s)),
              dividend ? field("    D/SH:    ##.##", s.divPerShare) : fixed("    D/SH:      NIL"),
              field("    HIGH:    ##.##", s.yearHigh)});
    print(p, {field("BUYCOM:    ###.##", ind::buyCommission(s)), field("    ROE/PE: ###.##", ind::roePe(s)),
              field("    EARNYLD:%##.##", ind::earnYield(s)), field("    LOW:     ##.##", s.yearLow)});

    // Built in steps, unlike the lines above, so that the ten-week average is stored in the record
    // after the first three items are computed and before it is printed.
    Line line8{field("SELLCOM:   ###.##", ind::sellCommission(s)), field("    MKROE/PE:##.##", h.marketRoePe),
               dividend ? field("    DIVYLD: %##.##", ind::divYield(s)) : fixed("    DIVYLD:    NIL")};
    s.tenWeekAvg = ind::tenWeekAvg(s);
    line8.push_back(field("    10WKAVG: ##.##", s.tenWeekAvg));
    print(p, line8);

    Line line9{field("NETCHG:  #####.##", ind::netChange(s))};
    state.buyValue = ind::buyValue(s);
    line9.push_back(field("    BUYVAL: ###.##", state.buyValue));
    line9.push_back(field("    5YRPE:  ###.##", s.fiveYrAvgPE));
    // Both ratios are worked out ahead because they are used twice, for the change on this line
    // and on their own on the next.
    const float fivePeToDow = ind::fivePeToDow(s);
    const float curPeToDow = ind::curPeToDow(s, h);
    // The change is computed only when the five-year ratio is usable; otherwise NIL fills the same
    // 18 characters.
    line9.push_back(ind::fivePeToDowUsable(s) ? field("    CHGPE: %###.##", ind::chgRelPe(curPeToDow, fivePeToDow))
                                              : fixed("    CHGPE:     NIL"));
    print(p, line9);

    print(p, {field("5YRPE/DJ:  ###.##", fivePeToDow), field("    PE/DJPE:###.##", curPeToDow),
              field("    BUY AT: ###.##", ind::buyBelow(s, h))});
    print(p, {});
    // The entries are numbered from 1, not 0, in the prices, the volumes and the weekly closes
    // alike.
    print(p, repeated("4 PRICES:", "  ##.##", {s.lastPrices[1], s.lastPrices[2], s.lastPrices[3], s.lastPrices[4]}));
    print(p, repeated("4 VOLUME:", "#####00",
                      {s.lastVolumes[1], s.lastVolumes[2], s.lastVolumes[3], s.lastVolumes[4]}));
    Line weeks = repeated("10 WEEKS:", "  ##.##",
                          {s.weekCloses[1], s.weekCloses[2], s.weekCloses[3], s.weekCloses[4], s.weekCloses[5],
                           s.weekCloses[6], s.weekCloses[7], s.weekCloses[8], s.weekCloses[9], s.weekCloses[10]});
    // Brings the line to exactly 80 characters: 9 for the label, 10 times 7 for the closes, and
    // this blank. Changing the label or the template would upset the line count of the block.
    weeks.push_back(fixed(" "));
    // 80 characters: the printer ends the line itself, so this line end
    // leaves the empty fifteenth line.
    print(p, weeks);
    // The sixteenth and last line, which separates this block from the next.
    print(p, {});
}

// Four blocks of sixteen lines fill 64 lines. With five stocks, the form feed comes after the
// fourth and none follows the fifth.
bool endsPage(int k) { return k == 4 || k == 8 || k == 12 || k == 16; }

}  // namespace

Next printStockReport(ProgramState& state, Io& io) {
    Console& con = io.con;
    // Only stocks in use are printed, so a damaged selection cannot reach
    // past the table.
    const float inUse = static_cast<float>(std::clamp(state.stockCount(), 0, maxStocks));
    std::vector<int> picked;
    // The table size bounds the loop as well as the count, so an oversized selectedCount cannot
    // read past the selection.
    for (int k = 1; k <= maxStocks && static_cast<float>(k) <= state.selectedCount; ++k) {
        const float number = state.selectedStocks[k];
        // With five stocks in use, 3 is kept while 0 and 7 are dropped. The order of the selection
        // is kept, and a number selected twice is printed twice.
        if (number >= 1.0f && number <= inUse) picked.push_back(static_cast<int>(number));
    }

    con.clear();
    for (int i : picked) con.text(state.stock(i).exchName).endLine();
    con.at(2, 1).text("Reports going to printer.").endLine();

    // k counts printed blocks from 1, as endsPage expects, and not places in the selection, so
    // skipped entries do not disturb the page breaks.
    for (std::size_t k = 1; k <= picked.size(); ++k) {
        printBlock(state, state.stock(picked[k - 1]), io.printer);
        con.normal();
        if (endsPage(static_cast<int>(k))) io.printer.formFeed().endLine();
    }
    io.printer.flush();
    // The selection is left as it was, so the overview can draw the same stocks again.
    return Next::OverviewClear;
}

}  // namespace sevranto

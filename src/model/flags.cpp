#include "model/flags.h"

#include "model/indicators.h"

namespace sevranto::flags {

namespace {

using indicators::above;
using indicators::atLeast;
using indicators::atMost;
using indicators::below;

Flag againstDayBefore(float price, float dayBefore) {
    Flag f = Flag::none;
    if (above(price, dayBefore)) f = Flag::rise;
    if (below(price, dayBefore)) f = Flag::fall;
    if (above(price, dayBefore * priceUp)) f = Flag::strongRise;
    if (below(price, dayBefore * priceDown)) f = Flag::strongFall;
    return f;
}

Flag againstAverageVolume(float volume, float average) {
    Flag f = Flag::none;
    if (above(volume, average)) f = Flag::rise;
    if (above(volume, average * volumeUp)) f = Flag::strongRise;
    if (below(volume, average)) f = Flag::fall;
    if (below(volume, average * volumeDown)) f = Flag::strongFall;
    return f;
}

// A ratio below 1 is the good side.
Flag againstOne(float ratio) {
    Flag f = Flag::none;
    if (below(ratio, ratioBound)) f = Flag::strongRise;
    if (above(ratio, ratioBound)) f = Flag::fall;
    return f;
}

Flag sinceBuying(float pct) {
    Flag f = Flag::none;
    if (atMost(pct, loss)) f = Flag::bigLoss;
    if (atLeast(pct, gain)) f = Flag::strongRise;
    return f;
}

Flag againstBreakEven(float price, float breakEven) {
    Flag f = Flag::none;
    if (above(price, breakEven)) f = Flag::rise;
    if (above(price, breakEven * netUp)) f = Flag::strongRise;
    if (below(price, breakEven)) f = Flag::fall;
    if (below(price, breakEven * netDown)) f = Flag::bigLoss;
    return f;
}

Mark strongMove(float value, float upBound, float downBound) {
    if (atLeast(value, upBound)) return Mark::up;
    if (atMost(value, downBound)) return Mark::down;
    return Mark::none;
}

}  // namespace

StockFlags flagsOf(const StockRecord& s) {
    namespace ind = indicators;
    StockFlags f;
    if (below(ind::tenWeekAvg(s), s.curPrice)) f.timeliness = Flag::strongRise;
    f.price = againstDayBefore(s.curPrice, s.lastPrices[4]);
    f.volume = againstAverageVolume(s.todayVolume, ind::avgVolume(s));
    f.psr = againstOne(ind::psr(s));
    f.priceToBook = againstOne(ind::priceToBook(s));
    f.sinceBuy = sinceBuying(ind::pctSinceBuy(s));
    f.net = againstBreakEven(s.curPrice, ind::breakEvenPrice(s));
    return f;
}

PrintMarks printMarksOf(const StockRecord& s) {
    namespace ind = indicators;
    const float dayBefore = s.lastPrices[4];
    const float avgVolume = ind::avgVolume(s);
    const float breakEven = ind::breakEvenPrice(s);
    PrintMarks m;
    m.aboveTenWeekAverage = ind::tenWeekAvg(s) < s.curPrice;
    m.price = strongMove(s.curPrice, dayBefore * priceUp, dayBefore * priceDown);
    m.volume = strongMove(s.todayVolume, avgVolume * volumeUp, avgVolume * volumeDown);
    if (atMost(s.curPrice, breakEven * netDown)) m.breakEven = Mark::down;
    else if (atLeast(s.curPrice, breakEven * netUp)) m.breakEven = Mark::up;
    return m;
}

}  // namespace sevranto::flags

/*
 * Sorts a stock's figures into screen flags and printout marks by comparing them with reference
 * values the indicators work out afresh from the record. The flag helpers let a later test
 * overwrite an earlier one, while the mark helpers stop at the first that holds, so the order of
 * tests is part of the result in both. The record is only read.
 */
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
    // The strong bounds must come after the plain tests they override. With 50 the day before, 51
    // is a rise and 53, past about 52, a strong rise.
    if (above(price, dayBefore * priceUp)) f = Flag::strongRise;
    if (below(price, dayBefore * priceDown)) f = Flag::strongFall;
    return f;
}

// Up, strongly up, down, then far down: the volume against its average
// and the price against break-even.
Flag upThenDown(float value, float compared, float upFactor, float downFactor, Flag farDown) {
    // Against an average of 1000, a volume of 1200 gives rise, 1800 strongRise, 800 fall and 400
    // farDown, which the caller picks.
    Flag f = Flag::none;
    if (above(value, compared)) f = Flag::rise;
    if (above(value, compared * upFactor)) f = Flag::strongRise;
    if (below(value, compared)) f = Flag::fall;
    if (below(value, compared * downFactor)) f = farDown;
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
    // The percentage arrives already floored, so a drop of 14.5 % comes in as -15 and counts as
    // bigLoss, while a gain of 14.9 % comes in as 14 and gets no flag.
    Flag f = Flag::none;
    if (atMost(pct, loss)) f = Flag::bigLoss;
    if (atLeast(pct, gain)) f = Flag::strongRise;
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
    f.volume = upThenDown(s.todayVolume, ind::avgVolume(s), volumeUp, volumeDown, Flag::strongFall);
    f.psr = againstOne(ind::psr(s));
    f.priceToBook = againstOne(ind::priceToBook(s));
    f.sinceBuy = sinceBuying(ind::pctSinceBuy(s));
    // With no shares break-even is infinite, so every test fails and the flag stays none.
    f.net = upThenDown(s.curPrice, ind::breakEvenPrice(s), netUp, netDown, Flag::bigLoss);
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

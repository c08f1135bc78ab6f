/*
 * Sums worth, cost and round-trip commission over the stocks given to add, and derives the other
 * figures from those sums on each call. The sums are floats, so the order of adding can change the
 * last digits.
 */
#include "model/totals.h"

#include "model/indicators.h"

namespace sevranto {

namespace ind = indicators;

void Totals::add(const StockRecord& s) {
    value = value + ind::currentWorth(s);
    cost = cost + ind::costBasis(s);
    commission = commission + ind::roundTripCommission(s);
}

float Totals::change() const { return value - cost; }
float Totals::netValue() const { return value - commission; }
float Totals::netResult() const { return change() - commission; }
float Totals::pctChange() const { return ind::quotient(netValue() * ind::percent, cost) + ind::toChange; }

float shareOf(const StockRecord& s, const Totals& totals) {
    return ind::quotient(ind::currentWorth(s) * ind::percent, totals.value);
}

}  // namespace sevranto

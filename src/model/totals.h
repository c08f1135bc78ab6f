// The totals of a portfolio's holdings, added a stock at a time in the
// order the stocks are shown, and the figures the overview derives from
// them, each in the order it writes them.
#pragma once

#include "model/portfolio.h"

namespace sevranto {

struct Totals {
    float cost = 0;
    float value = 0;
    float commission = 0;  // of the purchases and the sales

    void add(const StockRecord& s);
    float change() const;     // value less cost
    float netValue() const;   // value less commission
    float netResult() const;  // change less commission
    float pctChange() const;  // of the net value against the cost
};

// A holding's share of the portfolio's value, in percent.
float shareOf(const StockRecord& s, const Totals& totals);

}  // namespace sevranto

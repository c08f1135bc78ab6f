// Matching the tickers of a file to the portfolio's, as files write them: a
// quote's ticker is a stock's when the two are equal without regard to case
// and spaces; failing that, when they are equal once class separators are
// taken alike ("BRK.B", "BRK-B", "BRK/B", "BRK B"); failing that, when they
// are equal once an exchange part is taken off one of them ("ALDN.US",
// "ALDN:US", "NYSE:ALDN", "ALDN.L"). A looser match is taken only when exactly one
// stock fits it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/portfolio.h"

namespace sevranto::csv {

// The ticker as the first comparison sees it: ASCII letters upper-case,
// spaces and tabs left out.
std::string tickerKey(std::string_view ticker);
// Class separators ". - / space" all written as one point.
std::string classKey(std::string_view ticker);
// The class keys the ticker may have without an exchange part: the part
// after a colon and the part before it, or the part before the last point.
std::vector<std::string> bareKeys(std::string_view ticker);

// The tickers of stocks 1 to the count, in UTF-8.
std::vector<std::string> tickerTexts(const OneBased<StockRecord, maxStocks>& stocks, int count);

struct TickerMatch {
    std::vector<int> stocks;  // the stocks matched, from 1; empty for none
    bool loose = false;       // by class or exchange, not by the ticker itself
};

class PortfolioTickers {
public:
    // Tickers in UTF-8, stocks 1 to the count.
    explicit PortfolioTickers(const std::vector<std::string>& tickers);
    TickerMatch match(std::string_view ticker) const;
    // True when the ticker is equal to a stock's without regard to case and spaces.
    bool exact(std::string_view ticker) const { return exact_.count(tickerKey(ticker)) > 0; }

private:
    std::vector<std::string> tickers_;
    std::unordered_map<std::string, std::vector<int>> exact_, class_, bare_;
};

}  // namespace sevranto::csv

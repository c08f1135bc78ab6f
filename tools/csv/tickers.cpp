/*
 * Matches a ticker from a file to stock numbers through three maps built once from the portfolio's
 * tickers: by exact key, by a key with the class separators made alike, and by a key without the
 * exchange part. match goes from strict to loose and stops at the first level that finds
 * something. Stock numbers start at 1, so the ticker of stock n stands at n - 1.
 */
#include "csv/tickers.h"

#include <algorithm>

#include "csv/csv_reader.h"
#include "model/cp437.h"

namespace sevranto::csv {

namespace {

bool isClassSeparator(char c) { return c == '.' || c == '-' || c == '/' || c == ' ' || c == '\t'; }

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The stocks under the key.
std::vector<int> single(const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::vector<int>{} : it->second;
}

}  // namespace

std::vector<std::string> tickerTexts(const OneBased<StockRecord, maxStocks>& stocks, int count) {
    std::vector<std::string> tickers;
    for (int n = 1; n <= count; ++n) tickers.push_back(cp437ToUtf8(stocks[n].ticker));
    return tickers;
}

// Spaces go wherever they stand: "brk b" and "BRKB" share the key BRKB.
std::string tickerKey(std::string_view ticker) {
    std::string key;
    for (char c : upper(std::string(ticker)))
        if (c != ' ' && c != '\t') key += c;
    return key;
}

std::string classKey(std::string_view ticker) {
    std::string key;
    for (char c : upper(trimmed(ticker))) {
        // A run of separators gives one point, and a leading one none: "BRK - B" and "brk/b" both
        // become BRK.B.
        if (!isClassSeparator(c)) key += c;
        else if (!key.empty() && key.back() != '.') key += '.';
    }
    return key;
}

std::vector<std::string> bareKeys(std::string_view ticker) {
    std::string t = upper(trimmed(ticker));
    // NYSE:GE gives GE and NYSE, GE.N gives GE; a ticker with neither mark gives its whole class
    // key.
    if (std::size_t colon = t.find(':'); colon != std::string::npos)
        return {classKey(t.substr(colon + 1)), classKey(t.substr(0, colon))};
    if (std::size_t point = t.rfind('.'); point != std::string::npos && point > 0) return {classKey(t.substr(0, point))};
    return {classKey(t)};
}

PortfolioTickers::PortfolioTickers(const std::vector<std::string>& tickers) : tickers_(tickers) {
    for (std::size_t i = 0; i < tickers.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        exact_[tickerKey(tickers[i])].push_back(n);
        class_[classKey(tickers[i])].push_back(n);
        for (const std::string& key : bareKeys(tickers[i])) bare_[key].push_back(n);
    }
}

TickerMatch PortfolioTickers::match(std::string_view ticker) const {
    const std::string key = tickerKey(ticker);
    if (key.empty()) return {};
    if (std::vector<int> stocks = single(exact_, key); !stocks.empty()) return {stocks, false};
    // Each looser level is taken only when one ticker of the portfolio fits.
    auto one = [&](std::vector<int> fit) -> TickerMatch {
        // A stock found by two routes counts once. Several stocks stay only if their exact keys
        // are equal; otherwise the ticker is ambiguous and no stock is given.
        std::sort(fit.begin(), fit.end());
        fit.erase(std::unique(fit.begin(), fit.end()), fit.end());
        for (int n : fit)
            if (tickerKey(tickers_[static_cast<std::size_t>(n) - 1]) != tickerKey(tickers_[static_cast<std::size_t>(fit[0]) - 1]))
                return {{}, true};
        return {fit, true};
    };
    // A ticker without a separator of its own is a stock's only by the
    // stock's exchange part.
    if (trimmed(ticker).find_first_of(".-/: \t") == std::string_view::npos) return one(single(bare_, key));
    if (std::vector<int> fit = single(class_, classKey(ticker)); !fit.empty()) return one(fit);
    // The exchange part is taken off one side only, "BRK.A" is not "BRK.B";
    // of "NYSE:GE" either side may be the exchange.
    std::vector<int> fit;
    // Here the file's ticker loses its exchange: GE.N finds a stock GE.
    for (const std::string& k : bareKeys(ticker))
        for (int n : single(class_, k)) fit.push_back(n);
    // The other way round, the file's ticker stays whole and the portfolio's side is bare: BRK/B
    // finds NYSE:BRK.B.
    for (int n : single(bare_, classKey(ticker))) fit.push_back(n);
    return one(fit);
}

}  // namespace sevranto::csv

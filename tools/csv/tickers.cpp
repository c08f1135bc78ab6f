#include "csv/tickers.h"

namespace sevranto::csv {

namespace {

bool isClassSeparator(char c) { return c == '.' || c == '-' || c == '/' || c == ' ' || c == '\t'; }

std::string trimmed(std::string_view s) {
    std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The stocks under the key; none when different tickers give it.
std::vector<int> single(const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::vector<int>{} : it->second;
}

}  // namespace

std::string tickerKey(std::string_view ticker) {
    std::string key;
    for (char c : upper(std::string(ticker)))
        if (c != ' ' && c != '\t') key += c;
    return key;
}

std::string classKey(std::string_view ticker) {
    std::string key;
    for (char c : upper(trimmed(ticker))) {
        if (!isClassSeparator(c)) key += c;
        else if (!key.empty() && key.back() != '.') key += '.';
    }
    return key;
}

std::string bareKey(std::string_view ticker) {
    std::string t = upper(trimmed(ticker));
    if (std::size_t colon = t.find(':'); colon != std::string::npos) {
        std::string before = t.substr(0, colon), after = t.substr(colon + 1);
        // "NYSE:ALDN" names the exchange first, "ALDN:US" last: the longer part is the ticker.
        t = after.size() >= before.size() ? after : before;
    } else if (std::size_t point = t.rfind('.'); point != std::string::npos && point > 0) {
        t = t.substr(0, point);
    }
    return classKey(t);
}

PortfolioTickers::PortfolioTickers(const std::vector<std::string>& tickers) {
    for (std::size_t i = 0; i < tickers.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        exact_[tickerKey(tickers[i])].push_back(n);
        class_[classKey(tickers[i])].push_back(n);
        bare_[bareKey(tickers[i])].push_back(n);
    }
    // A loose key that more than one ticker gives matches none of them.
    for (auto* map : {&class_, &bare_})
        for (auto& [key, stocks] : *map) {
            std::string first;
            for (int n : stocks) {
                const std::string k = tickerKey(tickers[static_cast<std::size_t>(n) - 1]);
                if (first.empty()) first = k;
                else if (k != first) stocks.clear();
                if (stocks.empty()) break;
            }
        }
}

TickerMatch PortfolioTickers::match(std::string_view ticker) const {
    const std::string key = tickerKey(ticker);
    if (key.empty()) return {};
    if (std::vector<int> stocks = single(exact_, key); !stocks.empty()) return {stocks, false};
    // The exchange part is taken off one side only: "BRK.A" is not "BRK.B".
    for (const auto& [map, key] : {std::pair{&class_, classKey(ticker)}, std::pair{&class_, bareKey(ticker)},
                                   std::pair{&bare_, classKey(ticker)}})
        if (std::vector<int> stocks = single(*map, key); !stocks.empty()) return {stocks, true};
    return {};
}

}  // namespace sevranto::csv

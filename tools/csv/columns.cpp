/*
 * Matches the headings of a CSV row to the column names the tool knows. Headings are reduced by
 * normalizedName and then compared for equality with the lists in names, which must be spelled in
 * that reduced form to match. findColumn turns a list into a Column, and cell uses that Column to
 * fetch text from later rows. Nothing is cached: each lookup normalizes the row again.
 */
#include "csv/columns.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sevranto::csv {

namespace {

// Currency words and signs a heading may end with, as normalizedName leaves them.
constexpr std::array<std::string_view, 14> currencyEnds = {
    "(usd)", "(eur)", "(gbp)", "($)", "(\xE2\x82\xAC)", "(\xC2\xA3)", "usd", "eur", "gbp",
    "$",     "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5", "(\xC2\xA5)"};

// The row's cells as normalizedName leaves them, each once.
std::vector<std::string> normalizedNames(const Row& row) {
    std::vector<std::string> out;
    out.reserve(row.fields.size());
    for (const std::string& field : row.fields) out.push_back(normalizedName(field));
    return out;
}

}  // namespace

// "Last Price (USD)" becomes "lastprice(usd)" and then "lastprice"; "Qty (Quantity)" becomes
// "qty". A heading that consists of nothing but a currency or a parenthesis is kept, so it does
// not shrink to an empty name.
std::string normalizedName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '.' || c == '\t') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // "Qty (Quantity)": a trailing explanation in parentheses.
    if (std::size_t open = out.rfind('('); open != std::string::npos && open > 0 && out.back() == ')' &&
        std::find(currencyEnds.begin(), currencyEnds.end(), std::string_view(out).substr(open)) == currencyEnds.end())
        out.resize(open);
    for (std::string_view end : currencyEnds) {
        if (out.size() > end.size() && out.ends_with(end)) {
            out.resize(out.size() - end.size());
            break;
        }
    }
    return out;
}

int tickerColumnOf(const Row& header) { return findColumn(header, names::ticker).index; }

// Needs the raw heading, since normalizedName would already have removed the parentheses. A digit
// inside is enough, as in "(000s)"; otherwise the letters must spell a listed unit, so "(USD)" is
// false.
bool countsInUnits(std::string_view heading) {
    const std::size_t open = heading.rfind('(');
    const std::size_t close = heading.find_last_not_of(" \t");
    if (open == std::string_view::npos || close == std::string_view::npos || heading[close] != ')') return false;
    std::string unit;
    for (char c : heading.substr(open + 1, close - open - 1)) {
        if (c >= '0' && c <= '9') return true;
        if (c >= 'A' && c <= 'Z') unit += static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z') unit += c;
    }
    for (std::string_view u : {"k", "m", "mm", "b", "bn", "mil", "mln", "mio", "thousand", "thousands", "million",
                               "millions", "hundred", "hundreds", "lot", "lots"})
        if (unit == u) return true;
    return false;
}

// Names form the outer loop, so preference beats position: in "Close,Price" the price list finds
// "Price" at index 1, because "price" is listed before "close".
Column findColumn(const Row& header, std::initializer_list<std::string_view> wanted) {
    const std::vector<std::string> headings = normalizedNames(header);
    for (std::string_view name : wanted)
        for (std::size_t i = 0; i < headings.size(); ++i)
            if (headings[i] == name) return Column{static_cast<int>(i), header.fields[i]};
    return Column{};
}

int knownHeadings(const Row& row) {
    const std::vector<std::string> headings = normalizedNames(row);
    int known = 0;
    for (auto list : {names::ticker, names::price, names::volume, names::quantity, names::buyPrice, names::totalCost,
                      names::earnings, names::pe, names::dividend, names::high, names::low})
        for (const std::string& heading : headings)
            for (std::string_view name : list)
                if (heading == name) ++known;
    return known;
}

// The view points into the row's own field, so it is valid only while the row is neither changed
// nor destroyed.
std::string_view cell(const Row& row, const Column& column) {
    if (!column.found() || static_cast<std::size_t>(column.index) >= row.fields.size()) return {};
    return trimmed(row.fields[static_cast<std::size_t>(column.index)]);
}

}  // namespace sevranto::csv

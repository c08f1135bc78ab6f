/*
 * Builds the document as one string, from the head with its policy down to the script. The totals
 * are worked out once and shared by the facts and the shares chart. The title and the file's texts
 * are escaped before they are joined, while the parts made by the table and chart functions go in
 * as finished markup.
 */
#include "html/page.h"

#include <utility>
#include <vector>

#include "html/assets.h"
#include "html/escape.h"
#include "html/portfolio_charts.h"
#include "html/portfolio_table.h"
#include "html/stock_chart.h"
#include "html/svg_parts.h"

namespace sevranto::html {

namespace {

// The figures at the top, in the overview's words where it has them.
std::string facts(const SavedSet& set, const Totals& t) {
    // Market rows count from 1, oldest first, so this is the latest day.
    const MarketRow& lastDay = set.market[marketDays];
    const std::vector<std::pair<std::string, std::string>> items{
        {"Stocks", std::to_string(set.count)},
        {"Market ROE/PE", figure(set.header.marketRoePe)},
        {"Market P/E", figure(set.header.marketPe)},
        {"Dow close" + (lastDay.mktDate.empty() ? std::string() : " " + fileText(lastDay.mktDate)),
         figure(lastDay.dowClose)},
        {"Cost", figure(t.cost)},
        {"Current value", figure(t.value)},
        {"Commissions in and out", figure(t.commission)},
        {"Net result", figure(t.netResult())},
        {"Change since buying, %", figure(t.pctChange())},
    };
    std::string out = "<dl class=\"facts\" id=\"facts\">";
    // Names and values are joined as they are, so a new item must bring text that is already
    // escaped, as the date does through fileText.
    for (const auto& [name, value] : items) out += "<div><dt>" + name + "</dt><dd>" + value + "</dd></div>";
    return out + "</dl>";
}

}  // namespace

std::string portfolioPage(const SavedSet& set, const std::string& title) {
    const Totals totals = totalsOf(set);
    // Escaped once here for both the title element and the h1; escaping again at either place
    // would show the character references as text.
    const std::string heading = title.empty() ? "Portfolio " + fileText(set.name) : escaped(title);
    // A policy in a meta element governs only what comes after it, so it stands before the style
    // sheet.
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                      contentSecurityPolicy() +
                      "\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      "<meta name=\"referrer\" content=\"no-referrer\"><title>" +
                      heading + "</title><style>" + std::string(styleSheet()) + "</style></head>\n<body>";
    out += "<header><h1>" + heading + "</h1><p>Portfolio <b>" + fileText(set.name) + "</b>, saved " +
           fileText(set.header.portfolioDate) + "</p>" + facts(set, totals) + "</header>\n<main>";
    out += "<section aria-labelledby=\"h-table\"><h2 id=\"h-table\">Stocks</h2>" + flagLegend() +
           portfolioTable(set) + "</section>\n";
    out += "<section aria-labelledby=\"h-whole\"><h2 id=\"h-whole\">The portfolio and the market</h2><div class=\"charts\">" +
           sharesChart(set, totals) + marketChart(set) + "</div></section>\n";
    out += "<section aria-labelledby=\"h-charts\"><h2 id=\"h-charts\">Each stock</h2><div class=\"charts\">";
    for (int n = 1; n <= set.count; ++n) out += stockChart(n, set.stocks[n], set.header) + "\n";
    // The script runs as soon as it is parsed and looks the table up by its id, so it must come
    // after the table; in the head it would find none and stop.
    out += "</div></section></main>\n<script>" + std::string(sortScript()) + "</script></body></html>\n";
    return out;
}

}  // namespace sevranto::html

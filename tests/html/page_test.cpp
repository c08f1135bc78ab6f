// The page as text: escaping of every text from the files, the policy that
// allows exactly its own style and script, the table's flags as marks with
// words, and what a chart says of prices it cannot draw.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "fixtures.h"
#include "html/assets.h"
#include "html/escape.h"
#include "html/page.h"
#include "html/portfolio_charts.h"
#include "html/portfolio_table.h"
#include "html/stock_chart.h"

namespace sevranto::html {
namespace {

// The search goes on one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Builds a set in memory, with no files read. Stocks are numbered from 1, so stocks[0] lands in
// set.stocks[1]. Each market day gets a close, from 1271 for MAR1 upwards, so a test of a missing
// day must clear it.
SavedSet setOf(std::vector<StockRecord> stocks) {
    SavedSet set;
    set.name = "SEVRANTO";
    set.header.portfolioDate = "03-07-1985 17:42:10";
    set.header.marketRoePe = 1;
    set.header.marketPe = 13.8f;
    set.count = static_cast<int>(stocks.size());
    for (int n = 1; n <= set.count; ++n) set.stocks[n] = stocks[static_cast<std::size_t>(n - 1)];
    for (int d = 1; d <= marketDays; ++d) {
        set.market[d].mktDate = "MAR" + std::to_string(d);
        set.market[d].dowClose = 1270.0f + static_cast<float>(d);
        set.market[d].nyseVolume = 100;
    }
    return set;
}

TEST(HtmlEscape, EveryCharacterThatEndsATextOrAnAttributeIsAReference) {
    EXPECT_EQ(escaped("<script>alert(1)</script>"), "&lt;script&gt;alert(1)&lt;/script&gt;");
    EXPECT_EQ(escaped("\" onmouseover='x' & </svg>"), "&quot; onmouseover=&#39;x&#39; &amp; &lt;/svg&gt;");
    // The literal is split because \x01b would be read as the single character 0x1B.
    EXPECT_EQ(escaped("a\x01" "b\x7f"), "a\uFFFDb\uFFFD");
    EXPECT_EQ(fileText("P\x84per & Co"), "P\u00E4per &amp; Co");  // code page 437 to UTF-8 first
}

TEST(HtmlPage, HostileTextsFromTheFilesAndTheCommandLineAreTextOnly) {
    // Holds what would break out of each context: a script element, a double quote with an event
    // attribute, a single quote, closing tags of a chart, and a reference already escaped, which
    // has to be escaped again.
    const std::string hostile = "<script>alert(1)</script>\" onmouseover=\"alert(2)\" '</svg></text>&amp;";
    StockRecord s = fixtures::acme();
    s.ticker = hostile;
    s.exchName = hostile;
    SavedSet set = setOf({s});
    set.name = "<b>\"&'";
    set.header.portfolioDate = hostile;
    set.market[10].mktDate = hostile;
    const std::string page = portfolioPage(set, hostile);

    // The single script element is the page's own. The checks for absence would also pass if the
    // texts were dropped, so the counts at the end show that they are still there, escaped.
    EXPECT_EQ(occurrences(page, "<script"), 1);
    EXPECT_EQ(occurrences(page, "</script>"), 1);
    EXPECT_EQ(page.find("onmouseover=\""), std::string::npos);
    EXPECT_EQ(page.find("'</svg>"), std::string::npos);
    EXPECT_EQ(page.find("<b>\""), std::string::npos);
    EXPECT_EQ(page.find("&amp;;"), std::string::npos);
    // Ticker and exchange in the table, the charts' captions, titles and descriptions, the stamp, the day, the title.
    EXPECT_GE(occurrences(page, escaped(hostile)), 8);
    EXPECT_GE(occurrences(page, "&lt;b&gt;&quot;&amp;&#39;"), 2);
}

TEST(HtmlPage, ThePolicyAllowsExactlyTheInlineStyleAndScriptByTheirHashes) {
    const std::string page = portfolioPage(setOf({fixtures::acme()}), "");
    std::smatch m;
    // [^] matches line ends too, which a dot does not, and *? stops at the first closing tag. The
    // match refers into page, so page has to outlive m, and each part is copied before the next
    // search overwrites m.
    ASSERT_TRUE(std::regex_search(page, m, std::regex("<style>([^]*?)</style>")));
    const std::string style = m[1];
    ASSERT_TRUE(std::regex_search(page, m, std::regex("<script>([^]*?)</script>")));
    const std::string script = m[1];
    ASSERT_TRUE(std::regex_search(page, m, std::regex("http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\"")));
    const std::string policy = m[1];
    EXPECT_EQ(policy, contentSecurityPolicy());
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    // The hash is taken from the text in the finished page, as a browser does it, so one added
    // blank between the tags fails here. With the directive's name before it and the semicolon
    // behind, it is the only source allowed. Both sides use hashSource, which is why the digest of
    // "abc" is checked on its own.
    EXPECT_NE(policy.find("style-src " + hashSource(style) + ";"), std::string::npos);
    EXPECT_NE(policy.find("script-src " + hashSource(script) + ";"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe"), std::string::npos);
    // The known digest of a known text: the hash is SHA-256 in base64.
    EXPECT_EQ(hashSource("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
    // Nothing is fetched: no source, link or style attribute anywhere.
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    // The hash covers the style element, not style attributes, which a browser would refuse under
    // this policy.
    EXPECT_EQ(page.find(" style="), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    EXPECT_EQ(page.find("@import"), std::string::npos);
}

TEST(HtmlTable, AFlagIsAMarkWithWordsAndTheLegendNamesEveryMark) {
    StockRecord s = fixtures::acme();
    s.lastPrices[4] = 20;  // 25 after 20: more than 4 % up
    std::string table = portfolioTable(setOf({s}));
    EXPECT_NE(table.find("class=\"rise2\" data-v=\"25\"><span class=\"n\">25</span><span class=\"f\" "
                         "title=\"up more than 4 % on the day before\"><span aria-hidden=\"true\">\u25B2\u25B2</span>"),
              std::string::npos);
    // (17 - 20) / 20 is exactly -15 %, and the bound itself counts as a loss.
    s.curPrice = 17;  // 15 % down since buying
    table = portfolioTable(setOf({s}));
    EXPECT_NE(table.find("class=\"loss\" data-v=\"-15\"><span class=\"n\">-15</span><span class=\"f\" "
                         "title=\"down 15 % or more since buying\">"),
              std::string::npos);
    // The legend has to use the same words as the titles in the table, or a reader cannot look up
    // a mark.
    const std::string legend = flagLegend();
    for (const char* words : {"up more than 4 % on the day before", "less than half the average volume", "below 1",
                              "down 15 % or more since buying", "price more than 15 % below break-even", "NIL"})
        EXPECT_NE(legend.find(words), std::string::npos) << words;
}

TEST(HtmlTable, NoNumberAndNoDividendHaveNoSortKey) {
    StockRecord s = fixtures::acme();
    s.earnPerShare = 0;
    // At a price of 25 this is a yield of 0.04 %, expected as NIL and not as a small number.
    s.divPerShare = 0.01f;
    const std::string table = portfolioTable(setOf({s}));
    // The bare td is the point: a data-v on the cell would break the match.
    EXPECT_NE(table.find("<td><span class=\"n\">NIL</span></td>"), std::string::npos);
    EXPECT_NE(table.find("<td><span class=\"n\">NMF</span></td>"), std::string::npos);  // PE with no earnings
}

TEST(HtmlCharts, AStockWithoutWeeklyClosesShowsWhatItHasAndSaysWhatIsMissing) {
    StockRecord s = fixtures::acme();
    // A zero price means not entered. Of the 15 places (ten weeks, four days and today) eleven are
    // now empty; days 2 to 4 and the current price remain.
    for (int i = 1; i <= 10; ++i) s.weekCloses[i] = 0;
    s.lastPrices[1] = 0;
    const std::string chart = stockChart(3, s, setOf({}).header);
    EXPECT_NE(chart.find("data-points=\"4\""), std::string::npos);
    EXPECT_EQ(occurrences(chart, "<circle"), 4);
    EXPECT_NE(chart.find("4 of 15 prices drawn: no price yet for week 1, week 2, week 3, week 4, week 5, week 6, "
                         "week 7, week 8, week 9, week 10 and day 1."),
              std::string::npos);
    EXPECT_EQ(occurrences(chart, "<path"), 1);
    // Places without a price stay in the list, so its length does not shrink with the gaps.
    EXPECT_EQ(pricesInTimeOrder(s).size(), static_cast<std::size_t>(pricePoints));

    s.bookValPerShare = 0;  // buy-below has no number
    EXPECT_NE(stockChart(3, s, setOf({}).header).find("Buy below price: NMF (no number), no line."), std::string::npos);
}

TEST(HtmlCharts, SharesAreLargestFirstAndAPortfolioWorthNothingHasNone) {
    StockRecord small = fixtures::acme(), big = fixtures::acme(), mid = fixtures::acme();
    small.numShares = 10;
    big.numShares = 1000;
    SavedSet set = setOf({small, big, mid});
    // At 25 each the holdings are worth 250, 25000 and 2500. The result lists stock numbers
    // counted from 1, not vector positions.
    EXPECT_EQ(byShare(set, totalsOf(set)), (std::vector<int>{2, 3, 1}));
    // With every price 0 the total is 0, and a share would be 0 / 0.
    for (int n = 1; n <= 3; ++n) set.stocks[n].curPrice = 0;
    EXPECT_NE(sharesChart(set, totalsOf(set)).find("No share has a number"), std::string::npos);
}

TEST(HtmlCharts, MarketDaysNotEnteredAreSaidNotDrawn) {
    SavedSet set = setOf({});
    // A default row counts as not entered; clearing days 1 and 2 leaves 8 closes, and the last day
    // keeps its label.
    set.market[1] = MarketRow{};
    set.market[2] = MarketRow{};
    const std::string chart = marketChart(set);
    EXPECT_NE(chart.find("8 of 10 market days have a Dow close."), std::string::npos);
    EXPECT_EQ(occurrences(chart, "<circle"), 8);
    EXPECT_NE(chart.find(">MAR10</text>"), std::string::npos);
}

}  // namespace
}  // namespace sevranto::html

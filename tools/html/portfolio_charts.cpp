/*
 * Draws the charts of the whole portfolio: the holdings' shares as bars to the right, and the
 * market's days as a Dow line above volume bars. Each function builds a series, has the geometry
 * functions place it, and joins the SVG text, in which later parts are painted over earlier ones.
 * A bar's or point's index is a place in that series, not a stock number, so the shares chart
 * finds its tickers through the order it built the series from. The same figures also go into a
 * description in words.
 */
#include "html/portfolio_charts.h"

#include <algorithm>
#include <cmath>

#include "html/chart_geometry.h"
#include "html/escape.h"
#include "html/svg_parts.h"

namespace sevranto::html {

namespace {

constexpr float chartWidth = 620;
constexpr float rowHeight = 18;
constexpr float sharesTop = 8;
constexpr float sharesLeft = 90;
constexpr float sharesWidth = 440;
// Both boxes have the same left edge and width, so that a day's point, bar and date stand in one
// column. The Dow box ends at 164, which leaves 20 pixels for the volume chart's heading.
constexpr Box dowBox{70, 14, 480, 150};
constexpr Box mktVolumeBox{70, 184, 480, 60};
constexpr float marketHeight = 300;

// A date or a close is enough. A day with a date but no close keeps its volume bar and is left out
// of the Dow line only.
bool dayEntered(const MarketRow& row) { return !row.mktDate.empty() || row.dowClose != 0.0f; }

}  // namespace

std::vector<int> byShare(const SavedSet& set, const Totals& totals) {
    std::vector<int> order;
    for (int n = 1; n <= set.count; ++n) order.push_back(n);
    // The stable sort keeps holdings of equal share in the portfolio's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const float x = shareOf(set.stocks[a], totals), y = shareOf(set.stocks[b], totals);
        // Shares that are not finite go last and are equal among themselves. With the plain
        // comparison alone a NaN would seem equal to every number, which breaks the consistent
        // order the sort requires.
        if (!std::isfinite(x) || !std::isfinite(y)) return std::isfinite(x) && !std::isfinite(y);
        return x > y;
    });
    return order;
}

std::string sharesChart(const SavedSet& set, const Totals& totals) {
    const std::vector<int> order = byShare(set, totals);
    std::vector<float> shares;
    for (int n : order) shares.push_back(shareOf(set.stocks[n], totals));
    // One row a holding, and one row for none, so that the box keeps a height. Three holdings make
    // a box of 54 pixels and a drawing of 8 + 54 + 40 = 102; the 40 hold the axis marks and the
    // caption.
    const Box box{sharesLeft, sharesTop, sharesWidth, rowHeight * static_cast<float>(std::max<std::size_t>(order.size(), 1))};
    const float height = box.top + box.height + 40;
    const BarGeometry g = barGeometry(shares, {}, box, Direction::rightwards);

    std::string desc = "Share of the portfolio's value, largest first:";
    for (std::size_t i = 0; i < order.size(); ++i)
        desc += std::string(i == 0 ? " " : "; ") + fileText(set.stocks[order[i]].ticker) + " " + figure(shares[i]) + " %";
    desc += ".";
    std::string out = "<figure class=\"chart\" id=\"shares\"><figcaption>Share of the portfolio's value</figcaption>";
    out += svgOpen("sh", chartWidth, height, "Share of each holding in the portfolio's value", desc);
    out += horizontalAxis(g.scale, box);
    out += svgText(box.left + box.width / 2, box.top + box.height + 32, "% of the portfolio's current value", "middle");
    // The tickers follow the order and not the bars, so a holding without a bar still has its
    // label. The first row's middle is 8 + 9 = 17, and its text stands 4 lower because y is the
    // baseline.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const float middle = box.top + (static_cast<float>(i) + 0.5f) * rowHeight;
        out += svgText(box.left - 6, middle + 4, fileText(set.stocks[order[i]].ticker), "end");
    }
    for (const Bar& b : g.bars) {
        out += svgRect(b.rect, "share");
        // Bars leave out missing places, so the share is found by the bar's index and not by its
        // position among the bars.
        out += svgText(b.rect.left + b.rect.width + 4, b.rect.top + b.rect.height - 2,
                       figure(shares[static_cast<std::size_t>(b.index)]));
    }
    // Drawn after the bars, so that they do not cover the zero line.
    out += svgLine(g.scale.at(0), box.top, g.scale.at(0), box.top + box.height, "axis");
    out += "</svg>";
    if (!g.missing.empty()) out += "<p class=\"note\">No share has a number: the portfolio's value is 0.</p>";
    return out + "</figure>";
}

std::string marketChart(const SavedSet& set) {
    std::vector<float> closes, volumes;
    std::vector<int> notEntered;
    for (int d = 1; d <= marketDays; ++d) {
        const MarketRow& row = set.market[d];
        const bool entered = dayEntered(row);
        if (!entered) notEntered.push_back(d);
        // NAN makes the day missing in both charts. A volume left at 0 would count as a value and
        // get a bar of no height with a label in the axis range.
        closes.push_back(entered ? row.dowClose : NAN);
        volumes.push_back(entered ? row.nyseVolume : NAN);
    }
    // A zero close on an entered day is missing too: the line breaks there, and the axis is not
    // stretched down to 0.
    const LineGeometry dow = lineGeometry(closes, {}, dowBox, Missing::zeroToo);
    const BarGeometry vol = barGeometry(volumes, {}, mktVolumeBox, Direction::upwards);
    const float slot = dowBox.width / marketDays;

    std::string desc = "The market's last ten days, oldest first:";
    for (int d = 1; d <= marketDays; ++d) {
        const MarketRow& row = set.market[d];
        desc += std::string(d == 1 ? " " : "; ") +
                (dayEntered(row) ? fileText(row.mktDate) + " Dow " + figure(row.dowClose) + ", volume " +
                                       figure(row.nyseVolume)
                                 : std::string("not entered"));
    }
    desc += ".";
    std::string out = "<figure class=\"chart\" id=\"market\"><figcaption>The market, last ten days</figcaption>";
    out += svgOpen("mk", chartWidth, marketHeight, "Dow Jones close and NYSE volume", desc);
    out += verticalAxis(dow.scale, dowBox);
    out += svgText(dowBox.left + 4, dowBox.top - 3, "Dow close");
    // Without any close the path is empty, and no element is written.
    if (!dow.path.empty()) out += "<path class=\"dow\" d=\"" + dow.path + "\"/>";
    for (const Point& p : dow.points)
        out += "<circle class=\"pt\" cx=\"" + pixels(p.x) + "\" cy=\"" + pixels(p.y) + "\" r=\"3\"/>";
    out += verticalAxis(vol.scale, mktVolumeBox);
    out += svgText(mktVolumeBox.left + 4, mktVolumeBox.top - 3, "NYSE volume (millions of shares)");
    for (const Bar& b : vol.bars)
        out += svgRect(b.rect, "bar");
    const float zero = vol.scale.at(0);
    out += svgLine(mktVolumeBox.left, zero, mktVolumeBox.left + mktVolumeBox.width, zero, "axis");
    for (int d = 1; d <= marketDays; ++d) {
        // The middle of the day's slot, the same x as lineGeometry gives its point. The day counts
        // from 1 and the series from 0, hence minus a half: with ten days a slot is 48 wide and
        // day 1 stands at 70 + 24 = 94.
        const float x = dowBox.left + (static_cast<float>(d) - 0.5f) * slot;
        const MarketRow& row = set.market[d];
        out += svgText(x, mktVolumeBox.top + mktVolumeBox.height + 16,
                       dayEntered(row) ? fileText(row.mktDate) : std::string("\u2013"), "middle");
    }
    out += svgText(dowBox.left + dowBox.width / 2, mktVolumeBox.top + mktVolumeBox.height + 36, "Market day, oldest first",
                   "middle");
    out += "</svg>";
    if (!notEntered.empty() || !dow.missing.empty())
        out += "<p class=\"note\">" + std::to_string(dow.points.size()) + " of 10 market days have a Dow close.</p>";
    return out + "</figure>";
}

}  // namespace sevranto::html

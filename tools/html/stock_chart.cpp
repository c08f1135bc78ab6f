/*
 * Draws one stock's chart as an HTML figure holding an SVG and notes. stockChart puts the fifteen
 * prices in time order, has lineGeometry place them and the three level prices in the price box,
 * and adds the volumes of the last five days below. A price's position in the vector is its slot
 * number, which the labels, the notes and the horizontal placing all rely on. What cannot be drawn
 * is told in a note below the drawing, and the description repeats the figures in words.
 */
#include "html/stock_chart.h"

#include <algorithm>
#include <array>

#include "html/chart_geometry.h"
#include "html/escape.h"
#include "html/svg_parts.h"
#include "model/indicators.h"

namespace sevranto::html {

namespace {

namespace ind = indicators;

constexpr float chartWidth = 620;
constexpr float chartHeight = 318;
constexpr Box priceBox{64, 14, 400, 170};
// The width of one price's place: 400 / 15, about 26.7 pixels.
constexpr float slot = priceBox.width / pricePoints;
constexpr int weeks = 10;
// Starts where the daily slots of the price box start (64 + 10 * 26.7, about 330.7) and is five
// slots wide, so each volume bar stands under the price of its day.
constexpr Box volumeBox{priceBox.left + weeks * slot, 234, (pricePoints - weeks) * slot, 56};
constexpr float levelLabelX = priceBox.left + priceBox.width + 6;
constexpr float levelLabelGap = 13;
constexpr float pointRadius = 3.5f;

struct Level {
    const char* name;
    const char* cls;
};
// The order must match levelValues in stockChart, since names, classes, heights and values are
// paired by index.
constexpr std::array<Level, 3> levels{{{"Buy", "buy"}, {"Break-even", "even"}, {"Buy below", "below"}}};

// Slots 0 to 9 are weeks 1 to 10, slots 10 to 13 are days 1 to 4, and slot 14 is the current
// price. slotLabel follows the same rule in short form.
std::string slotName(int i) {
    if (i < weeks) return "week " + std::to_string(i + 1);
    if (i == pricePoints - 1) return "current price";
    return "day " + std::to_string(i - weeks + 1);
}

std::string slotLabel(int i) {
    if (i < weeks) return "W" + std::to_string(i + 1);
    if (i == pricePoints - 1) return "Cur";
    return "D" + std::to_string(i - weeks + 1);
}

// Slots 0, 1 and 12 give "week 1, week 2 and day 3".
std::string joinedNames(const std::vector<int>& places) {
    std::string out;
    for (std::size_t i = 0; i < places.size(); ++i)
        out += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + slotName(places[i]);
    return out;
}

// Labels of the level lines at the right, pushed apart so that none covers another.
std::string levelLabels(const std::vector<std::optional<float>>& ys, const std::array<float, 3>& values) {
    std::vector<std::pair<float, int>> placed;
    for (int i = 0; i < 3; ++i)
        if (ys[static_cast<std::size_t>(i)]) placed.emplace_back(*ys[static_cast<std::size_t>(i)], i);
    // Sorted by height, with the level's index carried along, so that one pass downwards is enough
    // to separate the labels.
    std::sort(placed.begin(), placed.end());
    // Compares with the neighbour's height after its own move: labels at 50, 55 and 60 end at 50,
    // 63 and 76. Only the labels move, the lines stay at their values.
    for (std::size_t i = 1; i < placed.size(); ++i)
        placed[i].first = std::max(placed[i].first, placed[i - 1].first + levelLabelGap);
    std::string out;
    for (auto [y, i] : placed) {
        const Level& l = levels[static_cast<std::size_t>(i)];
        out += svgText(levelLabelX, y + 4, std::string(l.name) + " " + figure(values[static_cast<std::size_t>(i)]),
                       "start", std::string("lbl ") + l.cls);
    }
    return out;
}

std::string priceSeriesWords(const std::vector<float>& prices) {
    std::string weekly, daily;
    for (int i = 0; i < pricePoints; ++i) {
        const float v = prices[static_cast<std::size_t>(i)];
        // Zero stands for a price not entered and is read out as "none"; an infinite or NaN price
        // becomes NMF through figure().
        std::string word = v == 0.0f ? std::string("none") : figure(v);
        std::string& to = i < weeks ? weekly : daily;
        to += (to.empty() ? "" : ", ") + word;
    }
    return "Weekly closes, oldest first: " + weekly + ". Daily prices, the current one last: " + daily + ".";
}

std::string priceLine(const LineGeometry& g) {
    std::string out;
    for (const Point& p : g.points) {
        out += svgText(p.x, priceBox.top + priceBox.height + 14, slotLabel(p.index), "middle");
    }
    for (int i : g.missing) {
        // A missing price is known only by its slot, so the middle of the slot is worked out here:
        // slot 0 gives 64 + 13.3, about 77.3.
        const float x = priceBox.left + (static_cast<float>(i) + 0.5f) * slot;
        out += svgText(x, priceBox.top + priceBox.height + 14, slotLabel(i), "middle", "missing");
    }
    if (!g.path.empty()) out += "<path class=\"price\" d=\"" + g.path + "\"/>";
    // SVG paints in document order, so the circles come after the path to lie on top of it.
    for (const Point& p : g.points)
        out += std::string("<circle class=\"pt") + (p.index >= weeks ? " day" : "") + "\" cx=\"" + pixels(p.x) +
               "\" cy=\"" + pixels(p.y) + "\" r=\"" + pixels(pointRadius) + "\"/>";
    return out;
}

std::string volumeBars(const StockRecord& s) {
    const float average = ind::avgVolume(s);
    // Today's volume must stay last: index 4 selects the "bar today" class below, and the labels
    // under the bars run D1 to D4 and then Cur.
    const std::array<float, 5> volumes{s.lastVolumes[1], s.lastVolumes[2], s.lastVolumes[3], s.lastVolumes[4],
                                       s.todayVolume};
    const std::array<float, 1> level{average};
    BarGeometry g = barGeometry(volumes, level, volumeBox, Direction::upwards);
    std::string out = verticalAxis(g.scale, volumeBox);
    for (const Bar& b : g.bars)
        out += svgRect(b.rect, b.index == 4 ? "bar today" : "bar");
    // The average has no height when it cannot be drawn; line and label are then both left out.
    if (g.levels[0]) {
        out += svgLine(volumeBox.left, *g.levels[0], volumeBox.left + volumeBox.width, *g.levels[0], "avg");
        out += svgText(levelLabelX, *g.levels[0] + 4, "Average " + figure(average), "start", "lbl");
    }
    const float zero = g.scale.at(0);
    out += svgLine(volumeBox.left, zero, volumeBox.left + volumeBox.width, zero, "axis");
    for (int i = 0; i < 5; ++i)
        out += svgText(volumeBox.left + (static_cast<float>(i) + 0.5f) * slot, volumeBox.top + volumeBox.height + 14,
                       slotLabel(weeks + i), "middle");
    out += svgText(volumeBox.left - 44, volumeBox.top + 10, "Volume", "end");
    out += svgText(volumeBox.left - 44, volumeBox.top + 24, "(hundreds", "end");
    out += svgText(volumeBox.left - 44, volumeBox.top + 38, "of shares)", "end");
    return out;
}

}  // namespace

std::vector<float> pricesInTimeOrder(const StockRecord& s) {
    std::vector<float> prices;
    for (int i = 1; i <= weeks; ++i) prices.push_back(s.weekCloses[i]);
    for (int i = 1; i <= 4; ++i) prices.push_back(s.lastPrices[i]);
    prices.push_back(s.curPrice);
    return prices;
}

std::string stockChart(int number, const StockRecord& s, const PortfolioHeader& h) {
    const std::vector<float> prices = pricesInTimeOrder(s);
    // Same order as levels: buy, break-even, buy below.
    const std::array<float, 3> levelValues{s.buyPrice, ind::breakEvenPrice(s), ind::buyBelow(s, h)};
    // With zeroToo a price of zero counts as missing, so a day not entered does not pull the line
    // to the bottom.
    const LineGeometry g = lineGeometry(prices, levelValues, priceBox, Missing::zeroToo);
    // The target of the stock number's link in the portfolio table. svgOpen derives the ids of the
    // title and description from it.
    const std::string id = "s" + std::to_string(number);
    const std::string name = fileText(s.ticker);

    std::string desc = priceSeriesWords(prices);
    for (std::size_t i = 0; i < levels.size(); ++i)
        desc += std::string(" ") + levels[i].name + " price " + figure(levelValues[i]) + ".";
    desc += " Volumes, hundreds of shares, today last: " + figure(s.lastVolumes[1]) + ", " + figure(s.lastVolumes[2]) +
            ", " + figure(s.lastVolumes[3]) + ", " + figure(s.lastVolumes[4]) + ", " + figure(s.todayVolume) +
            "; average " + figure(ind::avgVolume(s)) + ".";

    std::string out = "<figure class=\"chart\" id=\"" + id + "\" data-points=\"" + std::to_string(g.points.size()) +
                      "\"><figcaption>" + std::to_string(number) + ". " + name + " <small>" + fileText(s.exchName) +
                      "</small></figcaption>";
    out += svgOpen(id, chartWidth, chartHeight, name + ": prices and volumes", desc);
    out += verticalAxis(g.scale, priceBox);
    const float split = priceBox.left + weeks * slot;
    out += svgLine(split, priceBox.top, split, priceBox.top + priceBox.height, "sep");
    out += svgText(priceBox.left + weeks * slot / 2, priceBox.top + priceBox.height + 28, "Weekly closes, oldest first",
                   "middle");
    out += svgText(split + (pricePoints - weeks) * slot / 2, priceBox.top + priceBox.height + 28, "Daily prices",
                   "middle");
    // Level lines go in before the price line, so the prices are painted over them.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (g.levels[i])
            out += svgLine(priceBox.left, *g.levels[i], priceBox.left + priceBox.width, *g.levels[i],
                           std::string("ref ") + levels[i].cls);
    out += levelLabels(g.levels, levelValues);
    out += priceLine(g);
    out += volumeBars(s);
    out += "</svg>";

    std::vector<std::string> notes;
    // The 15 in the text is written out and has to follow pricePoints.
    if (!g.missing.empty())
        notes.push_back(std::to_string(g.points.size()) + " of 15 prices drawn: no price yet for " +
                        joinedNames(g.missing) + ".");
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!g.levels[i]) notes.push_back(std::string(levels[i].name) + " price: NMF (no number), no line.");
    for (const std::string& n : notes) out += "<p class=\"note\">" + n + "</p>";
    return out + "</figure>";
}

}  // namespace sevranto::html

// The geometry of the page's charts and the round values of their axes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "html/axis.h"
#include "html/chart_geometry.h"
#include "html/svg_parts.h"

namespace sevranto::html {
namespace {

// Not a number compares unequal even to itself, so the tests ask isfinite instead of comparing.
const float nmf = NAN;
const float inf = INFINITY;
constexpr Box box{50, 20, 300, 100};

// Marks are compared as the text a reader of the chart would see, so the tiny rounding errors of a
// float such as .15 don't matter.
std::vector<std::string> labels(const Axis& a) {
    std::vector<std::string> out;
    for (float t : a.ticks) out.push_back(figure(t));
    return out;
}

// Adds 1 for each match, since a comparison that holds counts as 1.
int count(const std::string& text, char c) {
    int n = 0;
    for (char x : text) n += x == c;
    return n;
}

struct LineCase {
    const char* name;
    std::vector<float> values;
    std::vector<float> levels;
    Missing missing;
    std::vector<int> drawn;  // the places that get a point
    int pieces;              // separate runs of the line
};

// Whether a zero is a value or a gap depends on the case: four zeros draw nothing under zeroToo,
// three zeros draw a line under onlyNoNumber. Zeros among prices leave places 2, 4 and 5, which
// make two runs, 2 alone and 4 to 5. In the huge range the difference between the extremes is
// greater than a float can hold.
const LineCase lineCases[] = {
    {"ordinary", {10, 12, 11, 15}, {9}, Missing::zeroToo, {0, 1, 2, 3}, 1},
    {"flat", {5, 5, 5}, {}, Missing::zeroToo, {0, 1, 2}, 1},
    {"all zero, not entered", {0, 0, 0, 0}, {}, Missing::zeroToo, {}, 0},
    {"all zero, values", {0, 0, 0}, {}, Missing::onlyNoNumber, {0, 1, 2}, 1},
    {"one point", {7}, {}, Missing::zeroToo, {0}, 1},
    {"negative", {-3, -1, -2, -8}, {2}, Missing::zeroToo, {0, 1, 2, 3}, 1},
    {"huge range", {-3e38f, 3e38f, FLT_MAX, -FLT_MAX}, {}, Missing::zeroToo, {0, 1, 2, 3}, 1},
    {"tiny range", {1e-40f, 2e-40f}, {}, Missing::zeroToo, {0, 1}, 1},
    {"no number", {1, nmf, inf, -inf, 2}, {nmf}, Missing::zeroToo, {0, 4}, 2},
    {"zeros among prices", {0, 0, 30, 0, 31, 32}, {}, Missing::zeroToo, {2, 4, 5}, 2},
};

TEST(HtmlLineGeometry, PointsStayInTheBoxInOrderAndGapsAreNeverBridgedOrDrawnAtZero) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.name);
        const LineGeometry g = lineGeometry(c.values, c.levels, box, c.missing);
        std::vector<int> drawn;
        for (const Point& p : g.points) drawn.push_back(p.index);
        EXPECT_EQ(drawn, c.drawn);
        // Each value ends up either as a point or as missing, so none is lost or counted twice.
        EXPECT_EQ(g.points.size() + g.missing.size(), c.values.size());
        EXPECT_EQ(count(g.path, 'M'), c.pieces) << g.path;
        // A run begins with one M and every further point adds one L. Three points in two runs
        // therefore give a single L.
        EXPECT_EQ(count(g.path, 'L'), static_cast<int>(g.points.size()) - c.pieces) << g.path;
        // The path uses capital M and L, so a small n or i could only come from a number printed
        // as nan or inf.
        EXPECT_EQ(g.path.find_first_of("ni"), std::string::npos) << g.path;  // no nan, no inf
        // The width is shared among all values, missing ones included, so a gap keeps its room.
        // Each point stands in the middle of its slot: the first of four lies an eighth of the
        // width from the left.
        const float slot = box.width / static_cast<float>(c.values.size());
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            const Point& p = g.points[i];
            EXPECT_FLOAT_EQ(p.x, box.left + (static_cast<float>(p.index) + 0.5f) * slot);
            EXPECT_TRUE(std::isfinite(p.y));
            EXPECT_GE(p.y, box.top);
            EXPECT_LE(p.y, box.top + box.height);
            // A greater value is drawn higher, an equal one at the same height.
            for (std::size_t j = 0; j < i; ++j) {
                // Points leave out the missing values, so the way back to a value goes through the
                // point's index and not its position in the list.
                const float a = c.values[static_cast<std::size_t>(g.points[j].index)];
                const float b = c.values[static_cast<std::size_t>(p.index)];
                if (a < b) {
                    // Heights are measured downwards from the top, so the smaller value has the
                    // greater y.
                    EXPECT_GT(g.points[j].y, p.y);
                }
                if (a == b) {
                    EXPECT_FLOAT_EQ(g.points[j].y, p.y);
                }
            }
        }
        ASSERT_EQ(g.levels.size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // A level that is no finite number stays in the list as an empty place, which keeps
            // the others lined up with the levels passed in.
            EXPECT_EQ(g.levels[i].has_value(), std::isfinite(c.levels[i]));
            if (g.levels[i]) {
                EXPECT_TRUE(*g.levels[i] >= box.top && *g.levels[i] <= box.top + box.height);
            }
        }
    }
}

TEST(HtmlLineGeometry, AFlatOrSinglePriceIsDrawnInsideTheBoxAndTheLevelsFitWithThePrices) {
    // Equal prices span no range at all, which would mean a division by zero if the axis were not
    // widened. The strict comparisons show that the line doesn't lie on an edge.
    const float flat[] = {5, 5, 5};
    LineGeometry g = lineGeometry(flat, {}, box, Missing::zeroToo);
    EXPECT_GT(g.points[0].y, box.top);
    EXPECT_LT(g.points[0].y, box.top + box.height);

    const float prices[] = {20, 21};
    const float levels[] = {40, 10};  // far from the prices: the axis reaches them
    g = lineGeometry(prices, levels, box, Missing::zeroToo);
    EXPECT_LE(g.scale.axis.low, 10);
    EXPECT_GE(g.scale.axis.high, 40);
    // The level 40 lies above the price 21 and so has the smaller y; the level 10 lies below the
    // price 20.
    EXPECT_LT(*g.levels[0], g.points[1].y);
    EXPECT_GT(*g.levels[1], g.points[0].y);
}

TEST(HtmlBarGeometry, BarsStandOnZeroUpwardsOrRightwardsAndNoNumberIsMissing) {
    // A zero is a bar without height, while the value that is no number gets no bar. The bars
    // after it move up one place, so bars[2] is -50 and bars[3] is 300.
    const float values[] = {100, 0, nmf, -50, 300};
    const float average[] = {70};
    BarGeometry up = barGeometry(values, average, box, Direction::upwards);
    ASSERT_EQ(up.bars.size(), 4u);
    EXPECT_EQ(up.missing, std::vector<int>{2});
    const float zero = up.scale.at(0);
    // A rectangle is given by its top edge, so a bar above zero ends on the zero line and one
    // below zero begins there.
    EXPECT_FLOAT_EQ(up.bars[0].rect.top + up.bars[0].rect.height, zero);  // above zero
    EXPECT_FLOAT_EQ(up.bars[1].rect.height, 0);
    EXPECT_FLOAT_EQ(up.bars[2].rect.top, zero);  // -50 hangs below zero
    // 300 against 100 makes three times the height; 2.9 leaves room for rounding.
    EXPECT_GT(up.bars[3].rect.height, up.bars[0].rect.height * 2.9f);
    // Worked out independently from the axis: the share of the range that lies below 300, measured
    // upwards from the bottom of the box.
    EXPECT_FLOAT_EQ(up.bars[3].rect.top, box.top + box.height - (300 - up.scale.axis.low) / (up.scale.axis.high - up.scale.axis.low) * box.height);
    EXPECT_LT(*up.levels[0], zero);
    for (const Bar& b : up.bars) {
        EXPECT_GE(b.rect.left, box.left);
        EXPECT_LE(b.rect.left + b.rect.width, box.left + box.width);
        // The small margin allows for rounding when a top and a height are added.
        EXPECT_GE(b.rect.top, box.top - 0.01f);
        EXPECT_LE(b.rect.top + b.rect.height, box.top + box.height + 0.01f);
    }

    const float shares[] = {60, 30, 10};
    BarGeometry right = barGeometry(shares, {}, box, Direction::rightwards);
    ASSERT_EQ(right.bars.size(), 3u);
    EXPECT_FLOAT_EQ(right.bars[0].rect.left, box.left);
    // Widths start at zero, so 60 is drawn twice as wide as 30. The bars run downwards in the
    // order of the values.
    EXPECT_FLOAT_EQ(right.bars[0].rect.width, right.bars[1].rect.width * 2);
    EXPECT_LT(right.bars[0].rect.top, right.bars[1].rect.top);
    EXPECT_LE(right.bars[2].rect.top + right.bars[2].rect.height, box.top + box.height);

    // With no usable value there is still a result: no bars, and both places reported as missing.
    const float none[] = {nmf, nmf};
    BarGeometry empty = barGeometry(none, {}, box, Direction::upwards);
    EXPECT_TRUE(empty.bars.empty());
    EXPECT_EQ(empty.missing.size(), 2u);
}

struct AxisCase {
    const char* name;
    std::vector<float> values;
    std::vector<std::string> labels;
};

// The ends are rounded outwards to whole steps: 37.625 to 42.19 with a step of 1 runs from 37 to
// 43, and 1271.52 to 1299.36 with a step of 10 from 1270 to 1300. A single value gets a range
// around it, 4.4 to 5.6 for 5, and without any finite value the axis runs from 0 to 1.
const AxisCase axisCases[] = {
    {"whole numbers", {0, 10}, {"0", "2", "4", "6", "8", "10"}},
    {"prices", {37.625f, 42.19f}, {"37", "38", "39", "40", "41", "42", "43"}},
    {"hundredths", {0.1f, 0.35f}, {".1", ".15", ".2", ".25", ".3", ".35"}},
    {"negative", {-3, -1}, {"-3", "-2.5", "-2", "-1.5", "-1"}},
    {"across zero", {-8, 2}, {"-8", "-6", "-4", "-2", "0", "2"}},
    {"a Dow", {1271.52f, 1299.36f}, {"1270", "1280", "1290", "1300"}},
    {"one value", {5}, {"4.4", "4.6", "4.8", "5", "5.2", "5.4", "5.6"}},
    {"zero alone", {0}, {"0", ".2", ".4", ".6", ".8", "1"}},
    {"no number at all", {nmf, inf}, {"0", "1"}},
    {"nothing", {}, {"0", "1"}},
    {"millions", {0, 6370000}, {"0", "2000000", "4000000", "6000000", "8000000"}},
};

TEST(HtmlAxis, RoundValuesOneTwoOrFiveTimesAPowerOfTenCoverTheValues) {
    for (const AxisCase& c : axisCases) {
        SCOPED_TRACE(c.name);
        const Axis a = roundAxis(c.values);
        EXPECT_EQ(labels(a), c.labels);
        for (float v : c.values) {
            // Values that are no finite number have no place on the axis, and comparing with them
            // would fail.
            if (!std::isfinite(v)) continue;
            EXPECT_LE(a.low, v);
            EXPECT_GE(a.high, v);
        }
        // The axis ends exactly on its outer marks, so no piece of it is left without a label.
        EXPECT_FLOAT_EQ(a.low, a.ticks.front());
        EXPECT_FLOAT_EQ(a.high, a.ticks.back());
    }
}

TEST(HtmlAxis, ARangeWiderThanAnyFloatAndATinyOneStillGiveFiniteRisingMarks) {
    // FLT_MAX minus -FLT_MAX overflows a float, and 1e-40 is below the smallest normal one, so a
    // step worked out carelessly would become infinite or zero.
    for (const std::vector<float>& values :
         {std::vector<float>{-FLT_MAX, FLT_MAX}, std::vector<float>{FLT_MAX}, std::vector<float>{1e-40f, 2e-40f}}) {
        const Axis a = roundAxis(values);
        ASSERT_GE(a.ticks.size(), 2u);
        EXPECT_LT(a.ticks.size(), 9u);
        for (std::size_t i = 0; i < a.ticks.size(); ++i) {
            EXPECT_TRUE(std::isfinite(a.ticks[i]));
            if (i > 0) {
                // A step too small to change a large value would give the same mark twice, which
                // this catches.
                EXPECT_LT(a.ticks[i - 1], a.ticks[i]);
            }
        }
        EXPECT_TRUE(std::isfinite(a.low) && std::isfinite(a.high));
        // Each list is written in rising order, so its front and back are the least and the
        // greatest value.
        EXPECT_LE(a.low, values.front());
        EXPECT_GE(a.high, values.back());
    }
}

TEST(HtmlAxis, PixelsAreWrittenToATenthWithoutATrailingPoint) {
    EXPECT_EQ(pixels(12), "12");
    EXPECT_EQ(pixels(12.34f), "12.3");
    // A small negative number rounds to 0 without keeping its sign.
    EXPECT_EQ(pixels(-0.01f), "0");
    // Even a value that is no number is written as a digit, since nan is not a valid length in an
    // SVG.
    EXPECT_EQ(pixels(nmf), "0");
}

}  // namespace
}  // namespace sevranto::html

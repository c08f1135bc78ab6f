/*
 * Turns a series of values into pixel positions, as a line or as bars. Both ways collect the
 * numbers that count, let roundAxis choose the axis, lay it along the box as a Scale, and place
 * each value in its own slot. A value without a place still uses up its slot, so indices and
 * spacing stay those of the series.
 */
#include "html/chart_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sevranto::html {

namespace {

constexpr float barShare = 0.6f;  // of its slot; the rest is space on either side
constexpr float barInset = (1.0f - barShare) * 0.5f;

bool present(float v, Missing missing) { return std::isfinite(v) && !(missing == Missing::zeroToo && v == 0.0f); }

std::vector<float> axisValues(std::span<const float> values, std::span<const float> levels, Missing missing) {
    std::vector<float> all;
    for (float v : values)
        if (present(v, missing)) all.push_back(v);
    for (float v : levels)
        if (std::isfinite(v)) all.push_back(v);
    return all;
}

std::vector<std::optional<float>> levelPixels(const Scale& scale, std::span<const float> levels) {
    std::vector<std::optional<float>> out;
    for (float v : levels) out.push_back(std::isfinite(v) ? std::optional<float>(scale.at(v)) : std::nullopt);
    return out;
}

// At least one slot, so that an empty series does not divide the box by 0.
float slotCount(std::size_t n) { return static_cast<float>(std::max<std::size_t>(n, 1)); }

}  // namespace

// Halves are subtracted so that an axis wider than the greatest float does not overflow; they
// cancel in the quotient. With an axis from 0 to 10, start 164 and length -150, the value 5 gives
// 0.5 and so pixel 89. An axis without a span puts every value in the middle.
float Scale::at(float value) const {
    const float span = axis.high * 0.5f - axis.low * 0.5f;
    const float fraction = span > 0.0f ? (value * 0.5f - axis.low * 0.5f) / span : 0.5f;
    return start + fraction * length;
}

LineGeometry lineGeometry(std::span<const float> values, std::span<const float> levels, const Box& box,
                          Missing missing) {
    LineGeometry g;
    g.scale = Scale{roundAxis(axisValues(values, levels, missing)), box.top + box.height, -box.height};
    const float slot = box.width / slotCount(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!present(values[i], missing)) {
            g.missing.push_back(index);
            continue;
        }
        // Only a value whose direct neighbour before it is present continues the line: places 0, 1
        // and 3 give M, L, M.
        const bool joined = !g.points.empty() && g.points.back().index == index - 1;
        Point p{index, box.left + (static_cast<float>(i) + 0.5f) * slot, g.scale.at(values[i])};
        g.path += (g.path.empty() ? "" : " ") + std::string(joined ? "L" : "M") + pixels(p.x) + " " + pixels(p.y);
        g.points.push_back(p);
    }
    g.levels = levelPixels(g.scale, levels);
    return g;
}

BarGeometry barGeometry(std::span<const float> values, std::span<const float> levels, const Box& box,
                        Direction direction) {
    BarGeometry g;
    std::vector<float> onAxis = axisValues(values, levels, Missing::onlyNoNumber);
    // Zero joins the values because each bar starts from its pixel, which must lie in the box.
    onAxis.push_back(0);
    const bool up = direction == Direction::upwards;
    g.scale = up ? Scale{roundAxis(onAxis), box.top + box.height, -box.height} : Scale{roundAxis(onAxis), box.left, box.width};
    const float slot = (up ? box.width : box.height) / slotCount(values.size());
    const float zero = g.scale.at(0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!std::isfinite(values[i])) {
            g.missing.push_back(index);
            continue;
        }
        const float end = g.scale.at(values[i]);
        const float across = (up ? box.left : box.top) + (static_cast<float>(i) + barInset) * slot;
        // An SVG rectangle has no negative size, so it starts at the smaller pixel: upwards, that
        // is the value's end when positive and zero when negative.
        const float from = std::min(zero, end), size = std::fabs(end - zero);
        if (up) g.bars.push_back(Bar{index, Box{across, from, slot * barShare, size}});
        else g.bars.push_back(Bar{index, Box{from, across, size, slot * barShare}});
    }
    g.levels = levelPixels(g.scale, levels);
    return g;
}

// 12.04 gives 12 and 12.06 gives 12.1. -0.04 rounds to -0.0, loses its ".0", and then its sign.
std::string pixels(float v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::round(v * 10.0f) / 10.0f),
                             std::chars_format::fixed, 1);
    std::string s(buf, res.ptr);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

}  // namespace sevranto::html

/*
 * Turns numbers, boxes and scales into SVG text for the charts. The axis functions walk the
 * scale's ticks and build on svgLine, svgText and figure. Texts and class names are inserted as
 * given, so callers must escape them first.
 */
#include "html/svg_parts.h"

#include <cmath>

#include "model/number_text.h"

namespace sevranto::html {

namespace {

constexpr float labelGap = 5;
constexpr float baselineShift = 4;  // a text's baseline below the middle of an 11 px line
constexpr float labelDepth = 14;

}  // namespace

// The test comes first, so plainNumberText is never asked to write an infinity or NaN, such as a
// division by zero yields.
std::string figure(float value) { return std::isfinite(value) ? plainNumberText(value, true) : std::string("NMF"); }

std::string svgText(float x, float y, std::string_view content, std::string_view anchor, std::string_view cls) {
    std::string out = "<text x=\"" + pixels(x) + "\" y=\"" + pixels(y) + "\"";
    // "start" is SVG's default anchor, so the attribute is left out for it.
    if (anchor != "start") out += " text-anchor=\"" + std::string(anchor) + "\"";
    if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
    return out + ">" + std::string(content) + "</text>";
}

std::string svgLine(float x1, float y1, float x2, float y2, std::string_view cls) {
    return "<line x1=\"" + pixels(x1) + "\" y1=\"" + pixels(y1) + "\" x2=\"" + pixels(x2) + "\" y2=\"" + pixels(y2) +
           "\" class=\"" + std::string(cls) + "\"/>";
}

std::string svgRect(const Box& rect, std::string_view cls) {
    return "<rect class=\"" + std::string(cls) + "\" x=\"" + pixels(rect.left) + "\" y=\"" + pixels(rect.top) +
           "\" width=\"" + pixels(rect.width) + "\" height=\"" + pixels(rect.height) + "\"/>";
}

std::string verticalAxis(const Scale& scale, const Box& box) {
    std::string out;
    for (float v : scale.axis.ticks) {
        const float y = scale.at(v);
        out += svgLine(box.left, y, box.left + box.width, y, "grid");
        // Anchored at its end, so figures of different lengths line up just left of the box.
        out += svgText(box.left - labelGap, y + baselineShift, figure(v), "end");
    }
    // Drawn after the grid, so that the axis lies over the ends of its lines. horizontalAxis draws
    // no such line.
    out += svgLine(box.left, box.top, box.left, box.top + box.height, "axis");
    return out;
}

std::string horizontalAxis(const Scale& scale, const Box& box) {
    std::string out;
    for (float v : scale.axis.ticks) {
        const float x = scale.at(v);
        out += svgLine(x, box.top, x, box.top + box.height, "grid");
        out += svgText(x, box.top + box.height + labelDepth, figure(v), "middle");
    }
    return out;
}

std::string svgOpen(std::string_view id, float width, float height, std::string_view title, std::string_view desc) {
    const std::string ids(id);
    // Leaves the svg element open; the caller appends the content and the closing tag. The id must
    // be unique on the page, as aria-labelledby finds the title and description through it.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" viewBox=\"0 0 " + pixels(width) + " " +
           pixels(height) + "\" width=\"" + pixels(width) + "\" height=\"" + pixels(height) +
           "\" aria-labelledby=\"" + ids + "-t " + ids + "-d\"><title id=\"" + ids + "-t\">" + std::string(title) +
           "</title><desc id=\"" + ids + "-d\">" + std::string(desc) + "</desc>";
}

}  // namespace sevranto::html

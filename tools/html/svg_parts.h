// Pieces of SVG the charts share: texts, lines and the value axes.
#pragma once

#include <string>
#include <string_view>

#include "html/chart_geometry.h"

namespace sevranto::html {

// A number as the program writes it in its files, or "NMF" where it has none.
std::string figure(float value);

// `content` is HTML already escaped.
std::string svgText(float x, float y, std::string_view content, std::string_view anchor = "start",
                    std::string_view cls = "");
std::string svgLine(float x1, float y1, float x2, float y2, std::string_view cls);
std::string svgRect(const Box& rect, std::string_view cls);

// Marks of a vertical value axis: a grid line across the box and the value
// at its left for each round value.
std::string verticalAxis(const Scale& scale, const Box& box);
// Marks of a horizontal value axis, the values under the box.
std::string horizontalAxis(const Scale& scale, const Box& box);

// The opening tag of a chart with its title and description for screen
// readers (both escaped already), under ids made from `id`.
std::string svgOpen(std::string_view id, float width, float height, std::string_view title, std::string_view desc);

}  // namespace sevranto::html

// Where a chart's points, bars and lines fall in its drawing box, in pixels
// (y grows downwards). Values that are not finite have no place; they are
// listed as missing, as are zeros where a zero means "not entered yet".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "html/axis.h"

namespace sevranto::html {

struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// A value axis laid along one side of the box.
struct Scale {
    Axis axis;
    float start = 0;   // pixel of axis.low
    float length = 0;  // pixels from axis.low to axis.high, negative upwards
    float at(float value) const;
};

struct Point {
    int index = 0;  // the value's place in the series
    float x = 0;
    float y = 0;
};

struct LineGeometry {
    Scale scale;
    std::vector<Point> points;                 // the values that have one, in series order
    std::vector<int> missing;                  // the places without a value
    std::vector<std::optional<float>> levels;  // y of each reference line; none when not finite
    std::string path;                          // SVG path data; a gap is not bridged
};

enum class Missing { onlyNoNumber, zeroToo };

// The series spread evenly over the box's width, a slot a value, its y on a
// round axis that covers the values and the finite reference levels.
LineGeometry lineGeometry(std::span<const float> values, std::span<const float> levels, const Box& box,
                          Missing missing);

struct Bar {
    int index = 0;
    Box rect;
};

struct BarGeometry {
    Scale scale;
    std::vector<Bar> bars;
    std::vector<int> missing;
    std::vector<std::optional<float>> levels;
};

enum class Direction { upwards, rightwards };

// A bar a value from zero (the axis always holds it): upwards, a slot of
// the box's width each, or rightwards, a slot of its height each.
BarGeometry barGeometry(std::span<const float> values, std::span<const float> levels, const Box& box,
                        Direction direction);

// Pixels as SVG attribute text, to a tenth.
std::string pixels(float v);

}  // namespace sevranto::html

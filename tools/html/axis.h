// The values written along a chart's axis: a few round numbers.
#pragma once

#include <span>
#include <vector>

namespace sevranto::html {

// An axis from `low` to `high` with its marks, each 1, 2 or 5 times a power
// of ten times a whole number, evenly spaced, in rising order.
struct Axis {
    float low = 0;
    float high = 1;
    std::vector<float> ticks;
};

// The axis for the finite values given (the others are ignored): it reaches
// from the round value at or below the least to the one at or above the
// greatest, with at most `most` + 2 marks. No finite value gives 0 to 1;
// equal values are given room around them. Where a round value beyond the
// greatest would not be a float, the axis ends at the value itself.
Axis roundAxis(std::span<const float> values, int most = 5);

}  // namespace sevranto::html

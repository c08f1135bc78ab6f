#include "html/axis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace sevranto::html {

namespace {

constexpr float roomAroundEqualValues = 0.1f;
constexpr int smallestPower = -30;
constexpr int greatestPower = 38;
constexpr float factors[] = {1, 2, 5, 10};

float clampedToFloat(float v) { return std::isfinite(v) ? v : std::copysign(FLT_MAX, v); }

float powerOfTen(int power) {
    float p = 1;
    for (int i = 0; i < std::abs(power); ++i) p = p * 10.0f;
    return p;
}

// k times factor times ten to the power, rounded once: a mark of a negative
// power is a whole number divided by a power of ten, so that 0.3 is the
// float nearest 0.3 and not 3 times 0.1.
float mark(float k, float factor, int power) {
    if (power < 0) return k * factor / powerOfTen(power);
    return k * factor * powerOfTen(power);
}

}  // namespace

Axis roundAxis(std::span<const float> values, int most) {
    most = std::max(most, 1);
    bool any = false;
    float lo = 0, hi = 0;
    for (float v : values) {
        if (!std::isfinite(v)) continue;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    if (!any) return Axis{0, 1, {0, 1}};
    if (lo == hi) {
        if (lo == 0.0f) {
            hi = 1;
        } else {
            const float room = std::fabs(lo) * roomAroundEqualValues;
            lo = clampedToFloat(lo - room);
            hi = clampedToFloat(hi + room);
        }
    }
    // Half the span, so that a span wider than any float is not an infinity.
    const float halfSpan = hi * 0.5f - lo * 0.5f;
    const float rough = halfSpan / (static_cast<float>(most) * 0.5f);
    const float power = std::floor(std::log10(rough));
    if (!(rough > 0.0f) || !(power >= smallestPower) || power > greatestPower) return Axis{lo, hi, {lo, hi}};
    int p = static_cast<int>(power);
    float factor = factors[0];
    for (float f : factors) {
        factor = f;
        if (mark(1, f, p) >= rough) break;
    }
    if (factor == 10.0f) {
        factor = 1;
        p = p + 1;
    }
    const float step = mark(1, factor, p);
    if (!std::isfinite(step)) return Axis{lo, hi, {lo, hi}};
    const float kLow = std::floor(lo / step);
    const float kHigh = std::ceil(hi / step);
    Axis axis{lo, hi, {}};
    for (float k = kLow; k <= kHigh && axis.ticks.size() < static_cast<std::size_t>(most) + 2; k = k + 1) {
        const float v = mark(k, factor, p);
        if (std::isfinite(v)) axis.ticks.push_back(v);
    }
    if (!axis.ticks.empty()) {
        axis.low = std::min(lo, axis.ticks.front());
        axis.high = std::max(hi, axis.ticks.back());
    }
    return axis;
}

}  // namespace sevranto::html

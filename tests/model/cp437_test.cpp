/*
 * Checks the code page 437 mapping both ways; three fixed characters anchor it, as a consistently
 * wrong table would still round-trip.
 */
#include "model/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sevranto {
namespace {

TEST(Cp437, RoundTripsEveryGraphicCharacter) {
    EXPECT_EQ(cp437ToUnicode(205), U'\u2550');
    EXPECT_EQ(cp437ToUnicode(196), U'\u2500');
    EXPECT_EQ(cp437ToUnicode(254), U'\u25A0');
    for (int c = 32; c < 256; ++c) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), c == 255 ? 255 : c);
}

}  // namespace
}  // namespace sevranto

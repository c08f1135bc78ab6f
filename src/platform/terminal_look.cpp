// A PC colour on a terminal: its tier, pair, curses colour and stand-in attributes.
#include "platform/terminal_look.h"

namespace sevranto {

// Both limits must hold: 256 colours with only 64 pairs give Dark, since 16 foregrounds on 8
// backgrounds need 16 * 8 = 128 pairs.
ColourTier colourTier(int colours, int pairs) {
    if (colours >= 16 && pairs >= 128) return ColourTier::Full;
    if (colours >= 8 && pairs >= 64) return ColourTier::Dark;
    return ColourTier::None;
}

int foregroundCount(ColourTier tier) { return tier == ColourTier::Full ? 16 : 8; }

// Curses keeps pair 0 for the terminal's default, so the normal 7 on 0, index 56, trades places
// with 0 on 0. The swap keeps the numbering one to one: no two combinations share a pair.
short colourPair(int fg, int bg) {
    int index = fg * 8 + bg;
    constexpr int normal = 7 * 8 + 0;
    if (index == normal) return 0;
    if (index == 0) return normal;
    return static_cast<short>(index);
}

PenColours penColours(Colour colour, ColourTier tier) {
    switch (tier) {
        case ColourTier::Full: return {colour.fg, colour.bg};
        case ColourTier::Dark: return {static_cast<short>(colour.fg & 7), colour.bg};
        case ColourTier::None: break;
    }
    return {};
}

// On Dark, foreground 12 is drawn as 4 in bold. The pair comes from the reduced pen, so it stays
// below 64.
CellLook cellLook(Colour colour, bool blank, ColourTier tier) {
    CellLook look;
    int fg = colour.fg, bg = colour.bg;
    if (tier == ColourTier::None) {
        look.bold = fg >= 8;
        look.reverse = bg != 0;
        look.underline = !blank && bg == 0 && fg >= 1 && fg <= 6;
        return look;
    }
    PenColours pen = penColours(colour, tier);
    look.pair = colourPair(pen.fg, pen.bg);
    look.bold = tier == ColourTier::Dark && fg >= 8;
    return look;
}

CellLook cellLook(Colour colour, bool blank, int colours, int pairs) {
    return cellLook(colour, blank, colourTier(colours, pairs));
}

// Bright colours reuse the dark table shifted by 8: PC 1 gives 4, and PC 9 gives dark[1] + 8 = 12.
short cursesColour(int pc) {
    // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
    constexpr short dark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<short>(pc < 8 ? dark[pc] : dark[pc - 8] + 8);
}

}  // namespace sevranto

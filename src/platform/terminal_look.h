// How a PC colour looks on a terminal: the colour tier a terminal's colours
// and pairs allow, decided once, the colour pair of a foreground on a
// background, curses' colour numbers, and the attributes that stand in for
// colours a terminal lacks. Pure: no terminal is needed.
#pragma once

#include "model/screen.h"

namespace sevranto {

// What a terminal can show of the 16 foregrounds on 8 backgrounds.
enum class ColourTier {
    Full,   // 16 colours and 128 pairs: every colour as itself
    Dark,   // 8 colours and 64 pairs: a bright foreground is its dark colour in bold
    None,   // monochrome: attributes only
};
ColourTier colourTier(int colours, int pairs);

// The foregrounds a terminal of the tier is given pairs for: 16 or 8.
int foregroundCount(ColourTier tier);

// How a PC colour is drawn on a terminal with `colours` colours and `pairs`
// colour pairs (0 colours: monochrome). The normal 7 on 0 is pair 0. Where
// colours are missing, attributes keep every mark visible: a bright
// foreground is bold, a non-black background is reverse video, and on a
// monochrome terminal a coloured foreground on black is underlined (blanks
// excepted).
struct CellLook {
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const CellLook&) const = default;
};
CellLook cellLook(Colour colour, bool blank, ColourTier tier);
CellLook cellLook(Colour colour, bool blank, int colours, int pairs);

// The PC colours a terminal of the tier is sent for a cell's colour, -1 for
// none (monochrome).
struct PenColours {
    short fg = -1, bg = -1;
};
PenColours penColours(Colour colour, ColourTier tier);

// The colour pair of fg on bg (PC numbers): 7 on 0 is pair 0, and the 128
// combinations of 16 foregrounds and 8 backgrounds fill pairs 0 to 127, the
// 64 of the 8 dark foregrounds pairs 0 to 63.
short colourPair(int fg, int bg);

// The curses colour of a PC colour (0-15): blue and red, cyan and yellow
// swap places.
short cursesColour(int pc);

}  // namespace sevranto

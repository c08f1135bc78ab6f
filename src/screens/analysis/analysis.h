// The analysis screens: the Port list, the individual stock screen, the
// Select menu, and the portfolio table line they share with the overview.
#pragma once

#include <string_view>

#include "model/totals.h"
#include "screens/next.h"

namespace sevranto {

// Draws stock lineStock on row tableRow, stores its derived fields and adds
// the holding into the running totals.
void drawTableLine(ProgramState& state, Io& io);
// The running totals the table lines add into, as one value.
Totals runningTotals(const ProgramState& state);

// The column heading the screens write on row 4 above the table lines.
inline constexpr std::string_view tableHeader =
    "Tick  T  Buy   Cur   Chg    V00 PSR  PE P/BV EYld DYld %Ch Com  Brk=      Net ";

Next showPortList(ProgramState& state, Io& io);
// The Port list's page head on a cleared screen, and its pause at a full
// page, which reports whether the user asked to quit.
void drawPortPageHead(ProgramState& state, Io& io);
bool portPagePause(ProgramState& state, Io& io);
Next showStockScreen(ProgramState& state, Io& io);
Next selectMenu(ProgramState& state, Io& io);

}  // namespace sevranto

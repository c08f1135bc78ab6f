// Where control goes next. Each screen returns one of these and one loop
// dispatches, so no chain of screens grows the stack.
#pragma once

#include "platform/disk.h"
#include "shell/console.h"
#include "shell/line_printer.h"
#include "shell/program_clock.h"
#include "storage/portfolio.h"

namespace sevranto {

enum class Next {
    TitleScreen,
    MainMenu,
    DatePrompts,      // the date and time prompts, then the main menu
    LoadMenu,
    OverviewClear,    // the inner menu: clear, overview, command line
    OverviewNoClear,  // the inner menu: overview over the screen, command line
    CommandLine,      // the inner menu's command line alone
    PortList,
    StockScreen,
    SelectMenu,
    StockReport,
    ChangeMenu,
    AddStock,         // the inner menu's A: clear, then the entry of a new stock
    WeeklyRoll,
    DailyImport,
    ExtraImport,
    End,
};

// The devices every screen uses, passed by reference with the program state.
struct Io {
    Console& con;
    LinePrinter& printer;
    ProgramClock& clock;
    Disk& disk;
};

// Runs screens from `start` until the program ends (Quit confirmed, or
// Control-C at a line prompt, which throws Break out of here).
void runProgram(ProgramState& state, Io& io, Next start = Next::TitleScreen);

// One step: runs the screen `at` and returns where control goes next.
// A Failure escaping a screen is reported here and control goes on where
// that screen's operation was started from.
Next runScreen(Next at, ProgramState& state, Io& io);

}  // namespace sevranto

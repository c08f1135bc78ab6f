// Where control goes next. Each screen returns one of these and one loop
// dispatches, so no chain of screens grows the stack.
#pragma once

#include "console/console.h"
#include "console/line_printer.h"
#include "console/program_clock.h"
#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

enum class Next {
    TitleScreen,
    MainMenu,
    MainMenuKeyWait,  // back from the load menu: a key typed ahead first, then the menu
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

}  // namespace sevranto

/*
 * Runs the program as a loop over screens: each one returns a Next value, and that value picks the
 * screen to run after it. Screens share data only through the ProgramState and Io passed to them.
 * Errors are caught around a single screen, so a failed operation costs the user that operation
 * and not the portfolio in memory.
 */
#include "screens/program/flow.h"

#include <exception>

#include "model/failure.h"
#include "screens/analysis/analysis.h"
#include "screens/imports/imports.h"
#include "screens/maintenance/stock_entry.h"
#include "screens/maintenance/weekly_update.h"
#include "screens/menus/inner_menu.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/portfolio_dialogs.h"
#include "screens/reports/reports.h"

namespace sevranto {

namespace {

// The switch has no default, which lets a compiler warn when a new Next value has no case here.
// End runs nothing and gives End again.
Next dispatch(Next at, ProgramState& s, Io& io) {
    switch (at) {
        case Next::TitleScreen: return titleScreen(s, io);
        case Next::MainMenu: return mainMenu(s, io);
        case Next::MainMenuKeyWait: return mainMenu(s, io, true);
        case Next::DatePrompts: return dateTimePrompts(s, io);
        case Next::LoadMenu: return loadMenu(s, io);
        case Next::OverviewClear: return overview(s, io, true);
        case Next::OverviewNoClear: return overview(s, io, false);
        case Next::CommandLine: return commandLine(s, io);
        case Next::PortList: return showPortList(s, io);
        case Next::StockScreen: return showStockScreen(s, io);
        case Next::SelectMenu: return selectMenu(s, io);
        case Next::StockReport: return printStockReport(s, io);
        case Next::ChangeMenu: return changeStocks(s, io);
        case Next::AddStock: return addStockFromInnerMenu(s, io);
        case Next::WeeklyRoll: return rollWeekCloses(s, io);
        case Next::DailyImport: return dailyImport(s, io);
        case Next::ExtraImport: return extraImport(s, io);
        case Next::End: break;
    }
    return Next::End;
}

// Where an abandoned operation leaves the user: the menu it was started from.
Next afterFailure(Next at) {
    // A failure in LoadMenu leads back to the main menu, one in StockReport to the command line. A
    // new screen falls under the default, so one started from the main menu needs its own case
    // here.
    switch (at) {
        case Next::TitleScreen:
        case Next::MainMenu:
        case Next::MainMenuKeyWait:
        case Next::DatePrompts:
        case Next::LoadMenu: return Next::MainMenu;
        default: return Next::CommandLine;
    }
}

}  // namespace

Next runScreen(Next at, ProgramState& state, Io& io) {
    try {
        // Break must pass both handlers below to end the program, so it cannot derive from Failure
        // or std::exception.
        return dispatch(at, state, io);
    } catch (const Failure& f) {
        // The failed screen may have stopped in the middle of coloured text, so the colours are
        // reset before the report.
        io.con.normal();
        io.con.errorReport(f.message, f.location);
        // Waits here because the next screen may clear or overwrite the report.
        io.con.pause();
        return afterFailure(at);
    } catch (const std::exception& e) {
        // A fault of the program's own: the operation is abandoned, and the
        // portfolio in memory and the program go on.
        io.con.normal();
        io.con.errorReport(message::illegalFunctionCall, reportLocation(e.what()));
        io.con.pause();
        return afterFailure(at);
    }
}

void runProgram(ProgramState& state, Io& io, Next start) {
    Next at = start;
    while (at != Next::End) at = runScreen(at, state, io);
}

}  // namespace sevranto

/*
 * Loads a portfolio by its default or a typed name, and saves the one in memory under its own name
 * or a new one. The load menu loops until a load is done or Quit is pressed. The save dialog
 * changes the name and date in the state before it writes, so it keeps the old values and puts
 * them back when the save is refused or fails.
 */
#include "screens/menus/portfolio_dialogs.h"

#include "console/listing.h"
#include "model/failure.h"
#include "storage/portfolio_set.h"

namespace sevranto {

namespace {

constexpr const char* defaultPortfolio = "SEVRANTO";

}  // namespace

Next loadMenu(ProgramState& state, Io& io) {
    Console& con = io.con;
    for (;;) {
        con.clearPromptLine().text("Sevranto Other Files Quit ").endLine();
        Key key = con.waitKey();
        if (key.is('s')) {
            con.clearPromptLine().text("Loading...").endLine();
            loadPortfolio(state, io.disk, defaultPortfolio);
            return Next::CommandLine;
        }
        // Takes the key-wait entry of the main menu, so a key typed ahead is handled before the
        // menu line is drawn.
        if (key.is('q')) return Next::MainMenuKeyWait;
        if (key.is('f')) {
            con.clear();
            showDirectoryListing(con, io.disk);
        } else if (key.is('o')) {
            con.clearPromptLine();
            state.enteredName = con.readText("Portfolio name [no ext, .POR assumed] RTN aborts: ");
            // An empty name returns to the load menu before anything is loaded, so the portfolio
            // in memory stays as it was.
            if (state.enteredName.empty()) continue;
            con.clearPromptLine().text("Loading...");
            loadPortfolio(state, io.disk, state.enteredName);
            return Next::CommandLine;
        }
    }
}

void saveDialog(ProgramState& state, Io& io) {
    Console& con = io.con;
    const std::string oldName = state.portfolioName;
    const std::string oldDate = state.header.portfolioDate;
    bool sameName = false;
    if (state.portfolioName.empty()) {
        state.menuKey.assign(1, 'n');  // not = "n": GCC 12 warns falsely of an overlap there
        con.clearPromptLine();
    } else {
        con.clearPromptLine().text("Save as ").text(state.portfolioName).text(" (Y/N): ").endLine();
        Key key = con.waitKey();
        state.menuKey = key.text();
        state.header.portfolioDate = io.clock.read().stamp();
        sameName = key.is('y');
    }
    // Any key but Y asks for a new name, and so does a portfolio that has no name yet, for which
    // the Y/N question is skipped.
    if (!sameName) {
        con.at(promptLine, 1);
        state.enteredName = con.readText("Enter new name.  RTN aborts: ");
        if (state.enteredName.empty()) return;
        state.portfolioName = state.enteredName;
    }
    auto restore = [&] {
        state.portfolioName = oldName;
        state.header.portfolioDate = oldDate;
    };
    try {
        // Another copy may have saved the set since this one loaded or saved
        // it: only Y replaces that copy's work.
        while (std::optional<SetVersion> changed = savePortfolio(state, io.disk)) {
            con.clearPromptLine().text(state.portfolioName).text(" changed on disk since loaded. Replace (Y/N): ").endLine();
            if (!con.waitKey().is('y')) {
                restore();
                return;
            }
            // Takes the version just found as the known one, then the loop saves again. If the set
            // has changed once more by then, the question comes back with the newer version.
            acceptSetVersion(state, *changed);
        }
    } catch (const Failure&) {
        // The state must be put back before the rethrow, because runScreen reports the failure and
        // the program goes on with this state.
        restore();
        throw;
    }
}

}  // namespace sevranto

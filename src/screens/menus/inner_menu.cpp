/*
 * Shows the inner menu's command line and turns one key into either an action done on the spot or
 * the next screen. The file listing, the market data and the printout run inside the loop and come
 * back to a freshly drawn line. The other commands return a Next value, so the dispatch loop
 * starts their screen after this one has ended. The last key pressed stays in state.menuKey, even
 * when it is no command.
 */
#include "screens/menus/inner_menu.h"

#include <algorithm>

#include "console/listing.h"
#include "screens/maintenance/market_data.h"
#include "screens/reports/reports.h"

namespace sevranto {

namespace {

// A new value needs both a key in the table below and a case in commandLine; without the case its
// key would only redraw the line.
enum class Command { Files, Port, Market, Print, Add, Change, Week, NewData, Select, Quit, Individual, Extra };

// The command keys, in the order they are compared.
struct CommandKey {
    char key;
    Command command;
};
constexpr CommandKey commands[] = {
    {'f', Command::Files},  {'p', Command::Port},    {'m', Command::Market},  {'l', Command::Print},
    {'a', Command::Add},    {'c', Command::Change},  {'w', Command::Week},    {'n', Command::NewData},
    {'s', Command::Select}, {'q', Command::Quit},    {'i', Command::Individual}, {'x', Command::Extra},
};

void drawCommandLine(Io& io) {
    io.con.clearPromptLine();
    io.con.at(2, 1).text("Add Chg LPrint Week Individual NewDat XtraStoks Port Select Mkt Files Quit ").endLine();
    io.con.repeat(205, 74).endLine();
}

}  // namespace

Next commandLine(ProgramState& state, Io& io) {
    for (;;) {
        drawCommandLine(io);
        Key key = io.con.waitKey();
        state.menuKey = key.text();
        auto it = std::find_if(std::begin(commands), std::end(commands), [&](const CommandKey& c) { return key.is(c.key); });
        // An unlisted key draws the command line again and waits.
        if (it == std::end(commands)) continue;
        switch (it->command) {
            case Command::Files:
                // The listing starts on row 4, which leaves the rows of the command line free.
                io.con.clear().at(4, 1);
                showDirectoryListing(io.con, io.disk);
                break;
            case Command::Port: return Next::PortList;
            case Command::Market: marketData(state, io); break;
            case Command::Print: printPortfolio(state, io); break;
            case Command::Add: return Next::AddStock;  // refused there when the table is full
            case Command::Change: return Next::ChangeMenu;
            case Command::Week: return Next::WeeklyRoll;
            case Command::NewData: return Next::DailyImport;
            case Command::Select: return Next::SelectMenu;
            case Command::Quit: return Next::TitleScreen;
            case Command::Individual: return Next::StockScreen;
            case Command::Extra: return Next::ExtraImport;
        }
    }
}

}  // namespace sevranto

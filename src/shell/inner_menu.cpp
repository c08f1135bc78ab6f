/*
 * Draws the command line, waits for a key and looks it up in a table. A few commands do their work
 * in place and the loop draws the line again; the others return the screen to run next. The file
 * listing relies on the console's cursor column to decide where its lines break.
 */
#include "shell/inner_menu.h"

#include <algorithm>

#include "maintenance/maintenance.h"
#include "reports/reports.h"
#include "shell/failure.h"

namespace sevranto {

namespace {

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
    // Byte 205 is the double line of code page 437; 74 of them run as wide as the words above
    // without their trailing space.
    io.con.repeat(205, 74).endLine();
}

// An entry of the listing: base name cut to 8 and padded, ".", extension cut
// to 3 and padded; a space in place of the point when there is no extension.
std::string listingEntry(const std::string& name) {
    // The search starts at the second character, so a leading point belongs to the base: ".abc"
    // has no extension.
    auto dot = name.find('.', 1);
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto printable = [](std::string s, std::size_t width) {
        s = s.substr(0, width);
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
        // Padding makes each entry 8 + 1 + 3 = 12 characters wide, the width the line break test
        // counts on.
        s.resize(width, ' ');
        return s;
    };
    return printable(base, 8) + (dot == std::string::npos ? " " : ".") + printable(ext, 3);
}

}  // namespace

void showDirectoryListing(Io& io) {
    std::vector<std::string> names = io.disk.listFiles();
    // Not caught in this file, so the failure also ends the command line loop.
    if (names.empty()) throw Failure("File not found");
    std::sort(names.begin(), names.end());
    Console& con = io.con;
    for (std::size_t i = 0; i < names.size(); ++i) {
        con.text(listingEntry(names[i]));
        if (i + 1 == names.size()) break;
        // From column 1 the fifth entry ends at column 65, and 65 + 12 is below 80; the sixth ends
        // at 78, so six go on a line.
        if (con.screen().col() + 12 < 80) con.text(" ");
        else con.endLine();
    }
    if (con.screen().col() != 1) con.endLine();
}

Next commandLine(ProgramState& state, Io& io) {
    for (;;) {
        drawCommandLine(io);
        Key key = io.con.waitKey();
        // Stored before the lookup, so a key that matches no command is kept too.
        state.menuKey = key.text();
        auto it = std::find_if(std::begin(commands), std::end(commands), [&](const CommandKey& c) { return key.is(c.key); });
        if (it == std::end(commands)) continue;
        switch (it->command) {
            case Command::Files:
                io.con.clear().at(4, 1);
                showDirectoryListing(io);
                // This leaves only the switch; the loop then draws the command line again under
                // the listing.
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

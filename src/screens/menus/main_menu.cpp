#include "screens/menus/main_menu.h"

#include <string_view>
#include <vector>

#include "model/failure.h"
#include "screens/menus/portfolio_dialogs.h"

namespace sevranto {

namespace {

constexpr std::uint8_t doubleLine = 205;
constexpr std::uint8_t singleLine = 196;
constexpr std::uint8_t block = 254;

// The maker's lines of the title screen.
struct TitleLine {
    int row, col;
    const char* text;
};
constexpr TitleLine makerLines[] = {
    {6, 31, "HALVARD & QUIST"},
    {5, 49, "(R)"},
    {7, 29, "Portfolio Systems Ltd."},
    {13, 31, "14 Larchmont Row"},
    {14, 29, "Brookfield, VT 05036"},
};

void drawMenuLine(Io& io) {
    std::string words = "Load Save InnerMenu ChgDate Quit";
    words.resize(60, ' ');
    io.con.at(2, 1).text(words).text(io.clock.read().stamp()).endLine();
}

constexpr std::string_view unsavedNote = "The portfolio in memory has changes that are not saved.";
constexpr int unsavedNoteCol = 25;  // the note ends in column 79, under the clock

// Asks "Are you sure?" with, under it, the note when the portfolio has
// changed since it was loaded or saved. Whatever the note covered is put
// back after any answer but Y. Returns true on Y.
bool quitConfirmed(ProgramState& state, Io& io) {
    Console& con = io.con;
    std::vector<Cell> covered;
    if (state.unsavedChanges) {
        for (int c = 0; c < static_cast<int>(unsavedNote.size()); ++c)
            covered.push_back(con.screen().cell(3, unsavedNoteCol + c));
        con.normal().at(3, unsavedNoteCol).text(unsavedNote);
    }
    for (;;) {
        con.at(2, 45).text("Are you sure?");
        auto answer = con.waitKeyFor(io.clock.msUntilNextTick());
        if (!answer) continue;
        state.answerKey = answer->text();
        if (answer->is('y')) return true;
        for (int c = 0; c < static_cast<int>(covered.size()); ++c)
            con.at(3, unsavedNoteCol + c).colour(covered[c].colour).text(std::string(1, static_cast<char>(covered[c].ch)));
        con.normal();
        return false;
    }
}

// Two spaces over a field of the date shown on row 2, then the typed field.
std::string readField(Io& io, int col) {
    io.con.at(2, col).text("  ").at(2, col);
    return io.con.readText("");
}

}  // namespace

Next titleScreen(ProgramState&, Io& io) {
    Console& con = io.con;
    con.normal().clear().normal();
    con.at(3, 1).repeat(doubleLine, 79);
    for (int i = 0; i < 3; ++i) con.at(makerLines[i].row, makerLines[i].col).text(makerLines[i].text);
    con.at(8, 29).repeat(singleLine, 22).endLine();
    con.at(9, 32).colour(0, 5).repeat(block, 2).text(" ").text("Sevranto").text(" ").repeat(block, 2).normal();
    for (int i = 3; i < 5; ++i) con.at(makerLines[i].row, makerLines[i].col).text(makerLines[i].text);
    con.at(20, 8).repeat(doubleLine, 64);
    con.at(21, 34).text("(c) 1985  Return at the month keeps the date");
    con.at(20, 35).text(" Rev: 3.1 ");

    const ClockReading clock = io.clock.read();
    if (clock.date.substr(clock.date.size() - 2) == "85") return Next::MainMenu;
    con.at(2, 61).text(clock.stamp());
    return Next::DatePrompts;
}

Next dateTimePrompts(ProgramState& state, Io& io) {
    state.menuKey = readField(io, 61);
    if (state.menuKey.empty()) return Next::MainMenu;
    std::string day = readField(io, 64);
    io.clock.setDate(state.menuKey + "-" + day + "-85");
    std::string hour = readField(io, 72);
    if (hour.empty()) return Next::MainMenu;
    std::string minutes = readField(io, 75);
    io.clock.setTime(hour + ":" + minutes);
    return Next::MainMenu;
}

Next mainMenu(ProgramState& state, Io& io, bool keyWaiting) {
    for (;;) {
        std::optional<Key> key;
        if (keyWaiting) key = io.con.pollKey();
        keyWaiting = false;
        if (!key) {
            drawMenuLine(io);
            key = io.con.waitKeyFor(io.clock.msUntilNextTick());
        }
        // No key: the line and its clock are drawn again. Between ticks of
        // the clock the wait sleeps; after a key, the first empty poll redraws.
        for (; key; key = io.con.pollKey()) {
            state.menuKey = key->text();
            if (key->is('q')) {
                if (quitConfirmed(state, io)) {
                    io.con.clear().endLine();
                    return Next::End;
                }
            } else if (key->is('l')) {
                io.con.normal();
                return Next::LoadMenu;
            } else if (key->is('s')) {
                saveDialog(state, io);
            } else if (key->is('i')) {
                io.con.clear();
                return Next::OverviewClear;
            } else if (key->is('c')) {
                return Next::DatePrompts;
            }
        }
    }
}

}  // namespace sevranto

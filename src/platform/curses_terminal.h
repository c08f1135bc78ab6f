// The real terminal, through ncursesw: code page 437 shown as Unicode, the
// PC colours (or attributes where there are none), raw keys, and the
// terminal restored on every way out.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/screen.h"
#include "platform/terminal.h"

struct screen;  // curses' SCREEN

namespace sevranto {

class TerminalRenderer;

// Curses sets the terminal up, keeps its modes and reads the keys; the screen
// model is drawn by a TerminalRenderer of our own, whose bytes go straight to
// the terminal. Curses draws only while the model is not shown (the message
// of a window too small) and is handed the terminal back in the state it
// left it.
class CursesTerminal : public Terminal {
public:
    CursesTerminal();
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;
    ~CursesTerminal() override;

    // Takes the terminal on standard input and output. When that cannot be
    // done (standard input or output not a terminal, TERM unset, unknown or
    // unable to place the cursor) nothing is touched and the result is one
    // line naming the problem; nothing is returned when the terminal is ours.
    std::optional<std::string> start();
    // Gives the terminal back as it was found.
    void stop();

    // Asked when the user leaves at the message of a window too small: while
    // it answers true (a portfolio is in memory) the program asks first.
    void setWorkInMemory(std::function<bool()> workInMemory) { workInMemory_ = std::move(workInMemory); }

    void show(const Screen& screen, bool cursorVisible) override;
    std::optional<Key> readKey(int timeoutMs) override;
    void beep() override;
    void pause(const Screen& screen, int ms) override;

private:
    struct SavedDispositions;
    bool tooSmall() const;
    void waitForSize();
    void drawSizeMessage(bool asking);
    // Sends what brings the terminal to the model.
    void paint(const Screen& screen, bool cursorVisible);
    // Puts the terminal in the state curses left it in, before curses writes.
    void release();
    void redrawAll();
    // Handles what the signal handlers passed on: a stop, a continue, a resize.
    void serviceSignals();
    void suspend();
    // Takes one key curses already has or can read at once.
    std::optional<Key> takeKey();
    // Blocks until input, a signal or the deadline (-1: none). Throws
    // SessionEnded when the terminal is gone.
    void waitForInput(int timeoutMs, bool keys = true);
    [[noreturn]] void leave();

    ::screen* screen_ = nullptr;
    bool started_ = false;
    int colours_ = 0;
    int pairs_ = 0;
    std::unique_ptr<TerminalRenderer> renderer_;
    bool cursorVisible_ = false;
    Screen last_;  // the model last asked for, painted again after a resize or a stop
    int emptyReads_ = 0;
    std::function<bool()> workInMemory_;
    std::unique_ptr<SavedDispositions> saved_;
};

// Decodes one key as curses delivers it (get_wch's result and value).
// Returns no key for what is not a key of the program (a resize).
std::optional<Key> decodeCursesKey(int status, unsigned value);

// Why TERM cannot be used, as one line naming it and a value that works, or
// nothing when it can: unset, unknown, or a terminal that cannot place the
// cursor (dumb, hardcopy).
std::optional<std::string> terminalTypeProblem(const char* term);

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
CellLook cellLook(Colour colour, bool blank, int colours, int pairs);

// The colour pair of fg on bg (PC numbers): 7 on 0 is pair 0, and the 128
// combinations of 16 foregrounds and 8 backgrounds fill pairs 0 to 127, the
// 64 of the 8 dark foregrounds pairs 0 to 63.
short colourPair(int fg, int bg);

// The message shown while the window is smaller than 80 x 25.
std::string sizeMessage(int cols, int rows);

// Words of a text in lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrapWords(const std::string& text, int width);

}  // namespace sevranto

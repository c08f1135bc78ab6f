// The terminal's description from its terminfo entry and the environment:
// whether TERM names a terminal the program can draw on, the capabilities the
// renderer and the restore on the way out need, read once into one value,
// whether colours are wanted and whether the window can be asked to grow.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sevranto {

// What a terminal can do, as the strings it takes (padding removed). A
// parameterised capability is a function of its arguments; an empty string
// or function is one the terminal lacks. Rows and columns count from 0;
// colours are curses' colour numbers.
struct TerminalCapabilities {
    int colours = 0;  // 0: monochrome
    int pairs = 0;
    bool autoMargin = false;  // am: writing the last column moves on
    bool eatNewline = false;  // xenl: ... but not before the next character
    bool moveInAttributes = false;  // msgr: the cursor may move with attributes on
    bool backColourErase = false;   // bce: a clear paints the current background
    std::function<std::string(int row, int col)> cup;
    std::function<std::string(int n)> cuf, cub, cuu, cud, hpa, vpa;
    std::function<std::string(int colour)> setaf, setab;
    // The colour arguments are PC colour numbers (setf, setb) rather than
    // curses' (setaf, setab).
    bool pcColourArguments = false;
    std::string cr, cuf1, cub1, cuu1, cud1;
    std::string sgr0, bold, reverse, underline;
    std::string hideCursor, showCursor;
    std::string clearScreen;  // clear: blanks the screen and homes the cursor
    // The bytes that reset the colours, show the cursor, take the keypad out
    // of application mode and leave the alternate screen: what a terminating
    // signal sends before the process dies.
    std::string restore;
};

// The capabilities of the terminal curses has set up (its current terminfo
// entry), with the colours and pairs curses found. A line feed moves down
// only when the terminal on `fd` does not turn it into a new line.
TerminalCapabilities readCapabilities(int colours, int pairs, int fd);

// Why TERM cannot be used, as one line naming it and a value that works, or
// nothing when it can: unset, unknown, or a terminal that cannot place the
// cursor (dumb, hardcopy).
std::optional<std::string> terminalTypeProblem(const char* term);

// Whether the user asked for no colours (NO_COLOR set to any text).
bool noColourAsked();

// Whether the terminal takes the xterm request to set the window's size in
// characters: the xterm family does; tmux and screen ignore it and are
// never sent it.
bool takesWindowSizeRequest(const char* term);

}  // namespace sevranto

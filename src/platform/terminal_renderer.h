// The bytes that bring a terminal from the screen it shows to the next one:
// only the cells that changed, each reached the cheapest way the terminal
// offers, and a colour or attribute sent only when it changes. It knows the
// terminal only through its capabilities, so it runs without one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/screen.h"
#include "platform/terminal_look.h"
#include "platform/terminfo.h"

namespace sevranto {

class TerminalRenderer {
public:
    explicit TerminalRenderer(const TerminalCapabilities& caps);

    // The bytes that make the terminal show `screen`, with the cursor at the
    // screen's cursor, visible or not. They start with an absolute move, and
    // a screen cleared since the last drawing clears the terminal. After
    // forget() (and at first) every cell is written, over whatever the
    // terminal shows.
    std::string draw(const Screen& screen, bool cursorVisible);

    // The bytes that leave the terminal as curses last left it before it
    // takes over again (a message of its own, a stop, the end): no
    // attributes, the normal 7 on 0 and the cursor hidden. Then forgets.
    std::string release();

    // The terminal's content, cursor and look are no longer known: the next
    // draw paints every cell.
    void forget();

private:
    struct Look {
        bool known = false;
        short fg = -1, bg = -1;  // -1: no colour (monochrome)
        bool bold = false, reverse = false, underline = false;
        bool operator==(const Look&) const = default;
    };
    Look lookOf(const Cell& cell) const;
    std::string lookChange(const Look& from, const Look& to) const;
    // Appends the cheapest way from the current position to (row, col).
    void moveTo(std::string& out, const Screen& screen, int row, int col);
    // The cheapest way along row `row` from column `from` to `to`; `from` -1
    // means the column is unknown. False when there is none.
    bool horizontal(const Screen& screen, int row, int from, int to, std::string& best) const;
    // The cells row, from..to-1 written again, when they are all in the
    // current look and take fewer than `limit` bytes.
    bool rewrite(const Screen& screen, int row, int from, int to, std::size_t limit, std::string& text) const;
    void put(std::string& out, const Cell& cell);
    // Appends a real clear of the terminal, after which it shows blanks.
    void clearTerminal(std::string& out);

    TerminalCapabilities caps_;
    ColourTier tier_;
    std::array<std::string, Screen::rows * Screen::cols> cup_;
    std::array<std::string, Screen::cols + 1> cuf_, cub_, hpa_;
    std::array<std::string, Screen::rows + 1> cuu_, cud_, vpa_;
    std::array<std::string, 16> setaf_, setab_;
    std::array<std::string, 256> glyph_;

    Screen shown_;
    bool shownValid_ = false;
    Look look_;
    int row_ = -1, col_ = -1;  // -1: unknown
    enum class Cursor { Unknown, Hidden, Shown } cursor_ = Cursor::Unknown;
};

}  // namespace sevranto

/*
 * Turns the difference between the shown screen and the next one into terminal bytes. The
 * constructor expands the parameterised capabilities into tables, so drawing looks strings up and
 * compares their lengths. A draw walks the cells in reading order; for a changed one it takes the
 * shortest way there, then sends the look change and the glyph. The tracked position and look
 * follow the bytes appended, so those bytes must reach the terminal whole and in order. When they
 * do not, or something else has drawn, forget() must come before the next draw.
 */
#include "platform/terminal_renderer.h"

#include <algorithm>
#include <cstdint>

#include "model/cp437.h"

namespace sevranto {

namespace {

constexpr int lastRow = Screen::rows - 1;
constexpr int lastCol = Screen::cols - 1;

// Calling an empty std::function throws, so a capability the terminal lacks becomes an empty
// string, which the move code reads as no way.
std::string call(const std::function<std::string(int)>& f, int n) { return f ? f(n) : std::string(); }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The shorter of two ways; an empty candidate is no way at all.
void keepShorter(std::string& best, bool& found, std::string candidate) {
    if (!found || candidate.size() < best.size()) {
        best = std::move(candidate);
        found = true;
    }
}

}  // namespace

TerminalRenderer::TerminalRenderer(const TerminalCapabilities& caps)
    : caps_(caps), tier_(colourTier(caps.colours, caps.pairs)) {
    for (int r = 0; r < Screen::rows; ++r)
        for (int c = 0; c < Screen::cols; ++c)
            if (caps_.cup) cup_[static_cast<std::size_t>(r * Screen::cols + c)] = caps_.cup(r, c);
    // Relative moves have no entry for 0, as a zero count is never looked up and many terminals
    // take it as 1. The absolute hpa and vpa do need 0, the first column or row, and stop one
    // short of the size.
    for (int n = 0; n <= Screen::cols; ++n) {
        auto i = static_cast<std::size_t>(n);
        if (n > 0) cuf_[i] = call(caps_.cuf, n), cub_[i] = call(caps_.cub, n);
        if (n < Screen::cols) hpa_[i] = call(caps_.hpa, n);
    }
    for (int n = 0; n <= Screen::rows; ++n) {
        auto i = static_cast<std::size_t>(n);
        if (n > 0) cuu_[i] = call(caps_.cuu, n), cud_[i] = call(caps_.cud, n);
        if (n < Screen::rows) vpa_[i] = call(caps_.vpa, n);
    }
    int colours = tier_ == ColourTier::None ? 0 : foregroundCount(tier_);
    for (int pc = 0; pc < colours; ++pc) {
        int arg = caps_.pcColourArguments && pc < 8 ? pc : cursesColour(pc);
        setaf_[static_cast<std::size_t>(pc)] = call(caps_.setaf, arg);
        setab_[static_cast<std::size_t>(pc)] = call(caps_.setab, arg);
    }
    for (int ch = 0; ch < 256; ++ch) glyph_[static_cast<std::size_t>(ch)] = utf8FromCodePoint(cp437ToUnicode(static_cast<std::uint8_t>(ch)));
}

// The default Look is not known, which makes the next look change start with a reset.
void TerminalRenderer::forget() {
    shownValid_ = false;
    look_ = Look{};
    row_ = col_ = -1;
    cursor_ = Cursor::Unknown;
}

// Blanks are told apart because an underline would show on them as a line; codes 0, 32 and 255
// count as blank.
TerminalRenderer::Look TerminalRenderer::lookOf(const Cell& cell) const {
    CellLook cl = cellLook(cell.colour, cell.ch == ' ' || cell.ch == 0 || cell.ch == 255, tier_);
    PenColours pen = penColours(cell.colour, tier_);
    Look look;
    look.known = true;
    look.bold = cl.bold;
    look.reverse = cl.reverse;
    look.underline = cl.underline;
    look.fg = pen.fg;
    look.bg = pen.bg;
    return look;
}

// Attributes are only added one by one; dropping any of them takes sgr0, which drops the others
// and the colours too. So after a reset the comparison starts from an empty look and the colours
// go out again: from bold 4 on 0 to plain 4 on 0 sends sgr0, setaf and setab, though neither
// colour changed.
std::string TerminalRenderer::lookChange(const Look& from, const Look& to) const {
    if (from == to) return {};
    std::string out;
    bool reset = !from.known || (from.bold && !to.bold) || (from.reverse && !to.reverse) ||
                 (from.underline && !to.underline);
    Look now = from;
    if (reset) {
        out += caps_.sgr0;
        now = Look{};
    }
    if (to.bold && !now.bold) out += caps_.bold;
    if (to.reverse && !now.reverse) out += caps_.reverse;
    if (to.underline && !now.underline) out += caps_.underline;
    if (to.fg >= 0 && to.fg != now.fg) out += setaf_[static_cast<std::size_t>(to.fg)];
    if (to.bg >= 0 && to.bg != now.bg) out += setab_[static_cast<std::size_t>(to.bg)];
    return out;
}

// Moves right by writing the cells in between again. This changes nothing on the terminal, because
// draw goes from left to right and those cells already show the new screen. Reaching `limit` gives
// up, so a tie keeps the way already found. Glyphs are UTF-8: two box-drawing characters take 6
// bytes, more than a typical 4-byte cuf.
bool TerminalRenderer::rewrite(const Screen& screen, int row, int from, int to, std::size_t limit,
                               std::string& text) const {
    text.clear();
    if (!look_.known) return false;
    for (int c = from; c < to; ++c) {
        const Cell& cell = screen.cell(row + 1, c + 1);
        if (!(lookOf(cell) == look_)) return false;
        text += glyph_[cell.ch];
        if (text.size() >= limit) return false;
    }
    return true;
}

// Tries each way in turn and keeps the shortest, the earlier one on a tie. With `from` at -1 only
// hpa and the ways through a carriage return remain, as the others need a known start.
bool TerminalRenderer::horizontal(const Screen& screen, int row, int from, int to, std::string& best) const {
    bool found = false;
    std::string text;
    if (from == to) {
        best.clear();
        return true;
    }
    if (from >= 0 && to > from) {
        int n = to - from;
        if (n == 1 && !caps_.cuf1.empty()) keepShorter(best, found, caps_.cuf1);
        if (!cuf_[static_cast<std::size_t>(n)].empty()) keepShorter(best, found, cuf_[static_cast<std::size_t>(n)]);
        if (rewrite(screen, row, from, to, found ? best.size() : SIZE_MAX, text)) keepShorter(best, found, text);
    }
    if (from >= 0 && to < from) {
        int n = from - to;
        // With a one-byte cub1, three columns left cost 3 bytes, less than a typical 4-byte cub
        // with its count.
        if (!caps_.cub1.empty()) keepShorter(best, found, repeat(caps_.cub1, n));
        if (!cub_[static_cast<std::size_t>(n)].empty()) keepShorter(best, found, cub_[static_cast<std::size_t>(n)]);
    }
    if (!hpa_[static_cast<std::size_t>(to)].empty()) keepShorter(best, found, hpa_[static_cast<std::size_t>(to)]);
    if (!caps_.cr.empty()) {
        if (to == 0) keepShorter(best, found, caps_.cr);
        else {
            if (to == 1 && !caps_.cuf1.empty()) keepShorter(best, found, caps_.cr + caps_.cuf1);
            if (!cuf_[static_cast<std::size_t>(to)].empty())
                keepShorter(best, found, caps_.cr + cuf_[static_cast<std::size_t>(to)]);
            // The carriage return counts towards the length: with a best of 4 bytes and a 1-byte
            // cr, the text must stay under 3. When best is shorter than cr this unsigned
            // subtraction wraps round, so the next line puts 0 in its place.
            std::size_t limit = found ? best.size() - caps_.cr.size() : SIZE_MAX;
            if (found && best.size() <= caps_.cr.size()) limit = 0;
            if (limit > 0 && rewrite(screen, row, 0, to, limit, text)) keepShorter(best, found, caps_.cr + text);
        }
    }
    return found;
}

void TerminalRenderer::moveTo(std::string& out, const Screen& screen, int row, int col) {
    if (row == row_ && col == col_) return;
    // A terminal without msgr may smear attributes while the cursor moves, so they are switched
    // off first. The look is then known but has no colours, and the next put sends them again.
    if (!caps_.moveInAttributes && look_.known && (look_.bold || look_.reverse || look_.underline)) {
        out += caps_.sgr0;
        look_ = Look{};
        look_.known = true;
    }
    std::string best;
    bool found = false;
    const std::string& cup = cup_[static_cast<std::size_t>(row * Screen::cols + col)];
    if (!cup.empty()) keepShorter(best, found, cup);
    // A relative way is possible only from a known row. It is a vertical part, empty on the same
    // row, followed by a horizontal one.
    if (row_ >= 0) {
        std::string vertical;
        bool canVertical = true;
        int n = row - row_;
        if (n < 0) {
            bool any = false;
            if (!caps_.cuu1.empty()) keepShorter(vertical, any, repeat(caps_.cuu1, -n));
            if (!cuu_[static_cast<std::size_t>(-n)].empty()) keepShorter(vertical, any, cuu_[static_cast<std::size_t>(-n)]);
            if (!vpa_[static_cast<std::size_t>(row)].empty()) keepShorter(vertical, any, vpa_[static_cast<std::size_t>(row)]);
            canVertical = any;
        } else if (n > 0) {
            bool any = false;
            if (!caps_.cud1.empty()) keepShorter(vertical, any, repeat(caps_.cud1, n));
            if (!cud_[static_cast<std::size_t>(n)].empty()) keepShorter(vertical, any, cud_[static_cast<std::size_t>(n)]);
            if (!vpa_[static_cast<std::size_t>(row)].empty()) keepShorter(vertical, any, vpa_[static_cast<std::size_t>(row)]);
            canVertical = any;
        }
        // With the column unknown (a wrap pending after the last column) a
        // carriage return makes it known first.
        std::string prefix;
        int start = col_;
        if (start < 0 && !caps_.cr.empty()) prefix = caps_.cr, start = 0;
        std::string across;
        // The horizontal search is skipped when the vertical part alone is already as long as the
        // best way. It starts from column 0 when a carriage return goes first.
        if (canVertical && (!found || prefix.size() + vertical.size() < best.size()) &&
            horizontal(screen, row, start, col, across))
            keepShorter(best, found, prefix + vertical + across);
    }
    out += best;
    row_ = row;
    col_ = col;
}

// Expects the cursor on the cell already, so moveTo must come before it.
void TerminalRenderer::put(std::string& out, const Cell& cell) {
    out += lookChange(look_, lookOf(cell));
    look_ = lookOf(cell);
    out += glyph_[cell.ch];
    // After the last column the cursor stays there (no automatic margin), or
    // waits to wrap (xenl), or has wrapped; in a window wider than the
    // screen it is one column further. Only the row of the first two is sure.
    if (col_ < lastCol) ++col_;
    else if (!caps_.autoMargin) col_ = -1;
    else if (caps_.eatNewline) col_ = -1;
    else row_ = col_ = -1;
}

std::string TerminalRenderer::draw(const Screen& screen, bool cursorVisible) {
    std::string out;
    // Bytes from outside (a background job, `write`) may have moved the
    // cursor since the last drawing: the first move is an absolute one.
    row_ = col_ = -1;
    if (shownValid_ && screen.clears() != shown_.clears() && !caps_.clearScreen.empty()) clearTerminal(out);
    // Read after the clear, which may have made the shown content invalid and so force a full
    // repaint.
    bool all = !shownValid_;
    // Hidden before the first cell and shown only after the last move, so that a hidden cursor
    // does not flicker across the screen while it is painted.
    if (!cursorVisible && cursor_ != Cursor::Hidden) {
        out += caps_.hideCursor;
        cursor_ = Cursor::Hidden;
    }
    for (int r = 0; r < Screen::rows; ++r) {
        for (int c = 0; c < Screen::cols; ++c) {
            const Cell& cell = screen.cell(r + 1, c + 1);
            if (!all && shown_.cell(r + 1, c + 1) == cell) continue;
            // The last cell of a terminal that wraps at once would scroll it.
            if (r == lastRow && c == lastCol && caps_.autoMargin && !caps_.eatNewline) continue;
            moveTo(out, screen, r, c);
            put(out, cell);
        }
    }
    // The model counts from 1 and the renderer from 0. Clamping keeps a cursor beyond the edge
    // inside the tables: a column of cols + 1 becomes lastCol.
    int row = std::clamp(screen.row(), 1, Screen::rows) - 1, col = std::clamp(screen.col(), 1, Screen::cols) - 1;
    moveTo(out, screen, row, col);
    if (cursorVisible && cursor_ != Cursor::Shown) {
        out += caps_.showCursor;
        cursor_ = Cursor::Shown;
    }
    shown_ = screen;
    shownValid_ = true;
    return out;
}

// The normal look has to go out before the clear, or a terminal with bce would fill the screen
// with the last cell's background.
void TerminalRenderer::clearTerminal(std::string& out) {
    // A terminal that clears to the current background is left blank in the
    // normal look; on any other, the cells' colours are painted anew.
    Look normal = lookOf(Cell{});
    out += lookChange(look_, normal);
    look_ = normal;
    out += caps_.clearScreen;
    row_ = col_ = 0;
    // With shown_ blank, only the cells that differ from a blank screen are sent after the clear.
    if (caps_.backColourErase) shown_ = Screen();
    else shownValid_ = false;
}

// An unknown cursor state is hidden too, as only a known Hidden makes the bytes needless. The
// bytes are built before forget(), which wipes the look they start from.
std::string TerminalRenderer::release() {
    Look normal = lookOf(Cell{});
    std::string out = lookChange(look_, normal);
    if (cursor_ != Cursor::Hidden) out += caps_.hideCursor;
    forget();
    return out;
}

}  // namespace sevranto

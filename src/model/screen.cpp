/*
 * Keeps a grid of coloured character cells that text is written into at a cursor, and turns the
 * grid back into plain text or a dump. item and tab only decide whether a line end comes first and
 * then write through put, which wraps after column 80 by way of lineEnd. The cursor therefore
 * always stands on a cell of the grid.
 */
#include "model/screen.h"

#include <algorithm>

namespace sevranto {

void Screen::clear() {
    cells_.fill(Cell{' ', colour_});
    row_ = 1;
    col_ = 1;
    ++clears_;
}

void Screen::setColour(int fg, int bg) {
    colour_ = Colour{static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7)};
}

void Screen::move(int row, int col) {
    row_ = std::clamp(row, 1, rows);
    col_ = std::clamp(col, 1, cols);
}

// The copy runs forward, which suits an overlap whose target lies before its source. Row 25 is
// left out of both ranges.
void Screen::scroll() {
    std::copy(cells_.begin() + cols, cells_.begin() + 24 * cols, cells_.begin());
    std::fill(cells_.begin() + 23 * cols, cells_.begin() + 24 * cols, Cell{' ', colour_});
}

void Screen::lineEnd() {
    col_ = 1;
    if (row_ >= 24) {
        scroll();
        row_ = 24;
    } else {
        ++row_;
    }
}

void Screen::put(std::string_view cp437) {
    for (char c : cp437) {
        cells_[index(row_, col_)] = Cell{static_cast<std::uint8_t>(c), colour_};
        if (col_ == cols) lineEnd();
        else ++col_;
    }
}

void Screen::item(std::string_view cp437) {
    if (itemStartsNewLine(cp437.size(), col_, cols)) lineEnd();
    put(cp437);
}

void Screen::tab(int col) {
    col = std::clamp(col, 1, cols);
    // Spaces go no further than column 79, so a tab to column 80 never wraps.
    if (col_ > col) lineEnd();
    while (col_ < col) put(" ");
}

void Screen::rubOut() {
    // From column 1 it steps back to column 80 of the row above, undoing the wrap in put; at the
    // top left it does nothing.
    if (col_ > 1) {
        --col_;
    } else if (row_ > 1) {
        --row_;
        col_ = cols;
    } else {
        return;
    }
    cells_[index(row_, col_)] = Cell{' ', colour_};
}

std::string Screen::rowText(int r) const {
    std::string s;
    s.reserve(cols);
    for (int c = 1; c <= cols; ++c) s += static_cast<char>(cell(r, c).ch);
    return s;
}

std::string Screen::text() const {
    std::string out;
    for (int r = 1; r <= rows; ++r) out += cp437ToUtf8(rowText(r)) + "\n";
    return out;
}

std::string Screen::dump() const {
    static const char hex[] = "0123456789abcdef";
    std::string out = text() + "--\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            out += hex[cell(r, c).colour.fg & 15];
            out += hex[cell(r, c).colour.bg & 7];
        }
        out += '\n';
    }
    out += "cursor " + std::to_string(row_) + " " + std::to_string(col_) + "\n";
    return out;
}

}  // namespace sevranto

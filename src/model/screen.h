// The screen as a plain value: 25 rows by 80 columns of code page 437
// characters with colour pairs, a cursor and a current colour pair.
//
// Coordinates: rows 1 (top) to 25, columns 1 (left) to 80, as every screen
// of the program counts them. The cursor may stand on any cell. A character
// written in column 80 moves the cursor to column 1 of the next row; a line
// end on row 24 or 25 scrolls rows 1 to 24 up by one and leaves the cursor at
// column 1 of row 24. Row 25 never scrolls and is reached only by moving.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/cp437.h"

namespace sevranto {

struct Colour {
    std::uint8_t fg = 7;  // 0-15
    std::uint8_t bg = 0;  // 0-7
    bool operator==(const Colour&) const = default;
};

// The colour pairs the screens use.
namespace palette {
constexpr Colour normal{7, 0};
constexpr Colour inverse{0, 7};      // headings and labels
constexpr Colour onMagenta{0, 5};    // highlighted: the product name, marked values, picks
constexpr Colour onBlue{0, 1};
constexpr Colour onGreen{0, 2};
constexpr Colour onCyan{0, 3};
constexpr Colour onRed{0, 4};
constexpr Colour yellow{14, 0};
constexpr Colour cyan{3, 0};
constexpr Colour whiteOnGreen{7, 2};
}  // namespace palette

struct Cell {
    std::uint8_t ch = ' ';
    Colour colour;
    bool operator==(const Cell&) const = default;
};

// The item placement rule of the screen and of the printer: on a line of
// `width` columns, with the cursor at column `col`, an item longer than the
// room left starts on a new line, unless the cursor is in column 1 already.
constexpr bool itemStartsNewLine(std::size_t itemLength, int col, int width) {
    return static_cast<long long>(itemLength) > width - (col - 1) && col != 1;
}

class Screen {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
    int row() const { return row_; }
    int col() const { return col_; }
    Colour colour() const { return colour_; }
    // How many times the screen was cleared: a terminal showing it is
    // cleared as often, whatever stands on it.
    unsigned clears() const { return clears_; }

    void clear();
    void setColour(int fg, int bg);
    void move(int row, int col);
    // Writes characters at the cursor with no placement rule.
    void put(std::string_view cp437);
    void lineEnd();
    // An item: a line end first where itemStartsNewLine says so, then the item.
    void item(std::string_view cp437);
    // Spaces up to the column; a line end first when the cursor is past it.
    void tab(int col);
    // Writes a space over the character left of the cursor and steps back
    // onto it (line editing).
    void rubOut();

    // Row r (1-25) as 80 characters of code page 437.
    std::string rowText(int r) const;
    // The dump of the replay tool: 25 lines of text as UTF-8, "--", 25 lines
    // of colour digits, "cursor ROW COL".
    std::string dump() const;
    // The 25 text lines as UTF-8, each with its trailing blanks.
    std::string text() const;

private:
    static std::size_t index(int row, int col) { return static_cast<std::size_t>((row - 1) * cols + (col - 1)); }
    void scroll();

    std::array<Cell, rows * cols> cells_{};
    int row_ = 1;
    int col_ = 1;
    Colour colour_;
    unsigned clears_ = 0;
};

}  // namespace sevranto

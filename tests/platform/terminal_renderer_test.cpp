/*
 * Checks the bytes TerminalRenderer sends, in two ways. Tables compare the exact bytes for small
 * changes, where the shortest form matters, and Emulator plays the bytes on a grid of cells that
 * expectShows compares with the Screen model. The renderer remembers what it drew, so each test
 * draws a first screen before a change means anything, and bytes must reach the emulator in the
 * order they were made. ansi() supplies the terminal's abilities, and the tests vary colours,
 * wrapping and clearing from there.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/cp437.h"
#include "platform/terminal_look.h"
#include "platform/terminal_renderer.h"

namespace sevranto {
namespace {

std::string csi(int n, char final) { return "\x1b[" + std::to_string(n) + final; }

// An ANSI terminal as the terminfo entries of tmux and xterm describe it;
// `colours` 0 is one without colours.
TerminalCapabilities ansi(int colours, bool eatNewline = true) {
    TerminalCapabilities caps;
    caps.colours = colours;
    // From 16 colours up there are pairs enough for each combination, with 8 there are 8 x 8 = 64,
    // and without colours none.
    caps.pairs = colours >= 16 ? 65536 : colours >= 8 ? 64 : 0;
    caps.autoMargin = true;
    caps.eatNewline = eatNewline;
    caps.moveInAttributes = true;
    // Rows and columns come in counted from 0 while the sequence counts from 1: cup(4, 9) gives
    // ESC[5;10H. hpa and vpa add 1 for the same reason; the relative moves take a plain distance.
    caps.cup = [](int r, int c) { return "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H"; };
    caps.cuf = [](int n) { return csi(n, 'C'); };
    caps.cub = [](int n) { return csi(n, 'D'); };
    caps.cuu = [](int n) { return csi(n, 'A'); };
    caps.cud = [](int n) { return csi(n, 'B'); };
    caps.hpa = [](int n) { return csi(n + 1, 'G'); };
    caps.vpa = [](int n) { return csi(n + 1, 'd'); };
    // Without colours setaf and setab stay empty, so they must not be called.
    if (colours > 0) {
        // Colours 8 to 15 use the bright codes: 11 gives 90 + 11 - 8 = 93, and 3 gives 33.
        caps.setaf = [](int c) { return csi(c < 8 ? 30 + c : 90 + c - 8, 'm'); };
        caps.setab = [](int c) { return csi(c < 8 ? 40 + c : 100 + c - 8, 'm'); };
    }
    caps.cr = "\r";
    caps.cuf1 = "\x1b[C";
    caps.cub1 = "\b";
    caps.cuu1 = "\x1bM";
    caps.sgr0 = "\x1b[m";
    caps.bold = "\x1b[1m";
    caps.reverse = "\x1b[7m";
    caps.underline = "\x1b[4m";
    caps.hideCursor = "\x1b[?25l";
    caps.showCursor = "\x1b[?25h";
    return caps;
}

// The part of such a terminal the renderer may use: the cell grid with its
// SGR state, the cursor with a wrap pending after the last column (or at
// once, without xenl), and the cursor's visibility. Anything else fails.
struct Emulator {
    struct Shown {
        // Starts as a visible character, so a cell that the first draw skips shows up as wrong.
        char32_t ch = U'?';
        int fg = -1, bg = -1;  // -1: the terminal's default
        bool bold = false, reverse = false, underline = false;
        bool operator==(const Shown&) const = default;
    };
    explicit Emulator(bool eatNewline, bool backColourErase = false)
        : eatNewline(eatNewline), backColourErase(backColourErase) {}
    bool eatNewline;
    bool backColourErase;
    Shown grid[Screen::rows][Screen::cols];
    Shown pen{U' '};
    // Starts somewhere in the middle, so a renderer that took the cursor to be at the top left
    // would write in the wrong place.
    int row = 7, col = 33;
    bool pending = false, visible = true;
    std::string fault;

    void feed(const std::string& bytes) {
        std::size_t i = 0;
        // Stops at the first faulty step and ignores later bytes, so the message is about the
        // cause and not about what followed from it. A line feed or any other control byte except
        // carriage return and backspace is a fault.
        while (i < bytes.size() && fault.empty()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) i = escape(bytes, i + 1);
            else if (b == '\r') col = 0, pending = false, ++i;
            else if (b == '\b') col = col > 0 ? col - 1 : 0, pending = false, ++i;
            else if (b < 0x20) fault = "control byte " + std::to_string(b), ++i;
            else i = glyph(bytes, i);
        }
    }
    // Decodes one UTF-8 character and returns the index after it; a character must not be split
    // between two feeds. The first byte gives the length n, and 0x7F >> n keeps its data bits, to
    // which each further byte adds six. E2 95 90 has n = 3 and goes through 2 and 0x95 to U+2550.
    std::size_t glyph(const std::string& bytes, std::size_t i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        // The wrap put off at the last column happens only now, when another character arrives. On
        // the bottom row it would scroll the screen, which a renderer must never cause.
        if (pending) {
            if (row == Screen::rows - 1) fault = "the screen scrolled";
            row++, col = 0, pending = false;
        }
        Shown cell = pen;
        cell.ch = u;
        grid[row][col] = cell;
        // With eatNewline the cursor waits in the last column. Without it the cursor wraps at
        // once, so writing the bottom right cell scrolls and counts as a fault.
        if (col < Screen::cols - 1) ++col;
        else if (eatNewline) pending = true;
        else if (row == Screen::rows - 1) fault = "the screen scrolled";
        else ++row, col = 0;
        return i + static_cast<std::size_t>(n);
    }
    // Takes the index just after the ESC byte and returns the one after the sequence.
    std::size_t escape(const std::string& bytes, std::size_t i) {
        if (i < bytes.size() && bytes[i] == 'M') {
            if (row == 0) fault = "reverse index at the top";
            row = row > 0 ? row - 1 : 0;
            pending = false;
            return i + 1;
        }
        if (i >= bytes.size() || bytes[i] != '[') {
            fault = "unknown escape";
            return bytes.size();
        }
        ++i;
        bool privateMode = i < bytes.size() && bytes[i] == '?';
        if (privateMode) ++i;
        // An omitted number is kept as 0: ESC[m gives {0} and ESC[5;10H gives {5, 10}. The list
        // therefore never is empty and args[0] can be read below.
        std::vector<int> args;
        std::string number;
        while (i < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
            if (bytes[i] == ';') args.push_back(number.empty() ? 0 : std::stoi(number)), number.clear();
            else number += bytes[i];
            ++i;
        }
        args.push_back(number.empty() ? 0 : std::stoi(number));
        if (i >= bytes.size()) {
            fault = "cut-off escape";
            return i;
        }
        char f = bytes[i];
        // In a move, 0 or nothing means 1. Erase and SGR read args directly, because there 0 has a
        // meaning of its own.
        int n = args[0] == 0 ? 1 : args[0];
        if (privateMode) {
            if (args[0] != 25 || (f != 'h' && f != 'l')) fault = "unknown mode";
            visible = f == 'h';
            return i + 1;
        }
        // A cursor move cancels a waiting wrap, but a change of colour does not, so the character
        // after it still goes to the next row.
        if (f != 'm') pending = false;
        switch (f) {
            case 'H': row = n - 1, col = (args.size() > 1 && args[1] > 0 ? args[1] : 1) - 1; break;
            case 'A': row -= n; break;
            case 'B': row += n; break;
            case 'C': col += n; break;
            case 'D': col -= n; break;
            case 'G': col = n - 1; break;
            case 'd': row = n - 1; break;
            case 'J':
                // Only an erase of the whole screen is accepted: mode 2, or mode 0 from the top
                // left corner, where "from the cursor to the end" is the same thing.
                if (args[0] != 2 && !(args[0] == 0 && row == 0 && col == 0)) fault = "a part of the screen erased";
                // With back colour erase the cleared cells take the pen's colours, without it the
                // terminal's default. A renderer that mistakes one for the other leaves cells in
                // the wrong colour.
                for (auto& line : grid)
                    for (auto& cell : line) cell = backColourErase ? Shown{U' ', pen.fg, pen.bg} : Shown{U' '};
                break;
            case 'm':
                // One sequence may carry several codes, applied in order. Codes outside those
                // listed are faults, even ones that real terminals know, such as 39 for the
                // default foreground.
                for (int a : args) {
                    if (a == 0) pen = Shown{U' '};
                    else if (a == 1) pen.bold = true;
                    else if (a == 4) pen.underline = true;
                    else if (a == 7) pen.reverse = true;
                    else if (a >= 30 && a <= 37) pen.fg = a - 30;
                    else if (a >= 90 && a <= 97) pen.fg = a - 90 + 8;
                    else if (a >= 40 && a <= 47) pen.bg = a - 40;
                    else fault = "unknown SGR " + std::to_string(a);
                }
                break;
            default: fault = std::string("unknown final ") + f;
        }
        // Checked after each move, so that feed stops before a character could be written outside
        // the grid.
        if (row < 0 || row >= Screen::rows || col < 0 || col >= Screen::cols) fault = "cursor off the screen";
        return i + 1;
    }
};

// What a cell of the model must look like on the emulated terminal.
Emulator::Shown expected(const Cell& cell, const TerminalCapabilities& caps) {
    Emulator::Shown want;
    want.ch = cp437ToUnicode(cell.ch);
    // Codes 0 and 255 show as blanks just like the space, so they must not be underlined either.
    CellLook look = cellLook(cell.colour, cell.ch == ' ' || cell.ch == 0 || cell.ch == 255, caps.colours, caps.pairs);
    want.bold = look.bold;
    want.reverse = look.reverse;
    want.underline = look.underline;
    // With 8 colours only the low three bits choose the foreground, 14 & 7 = 6, and brightness
    // comes from bold. Without colours both stay at -1, so any colour code sent would show as a
    // difference.
    if (caps.colours >= 16) want.fg = cursesColour(cell.colour.fg), want.bg = cursesColour(cell.colour.bg);
    else if (caps.colours >= 8) want.fg = cursesColour(cell.colour.fg & 7), want.bg = cursesColour(cell.colour.bg);
    return want;
}

void expectShows(const Emulator& term, const Screen& screen, bool cursorVisible, const TerminalCapabilities& caps,
                 const std::string& what) {
    ASSERT_EQ(term.fault, "") << what;
    // Only the first three wrong cells are reported, since one misplaced move can spoil the whole
    // screen.
    int wrong = 0;
    for (int r = 0; r < Screen::rows; ++r)
        for (int c = 0; c < Screen::cols; ++c) {
            // Without eatNewline, writing this cell would scroll the screen, so its content is not
            // compared.
            if (r == Screen::rows - 1 && c == Screen::cols - 1 && !caps.eatNewline) continue;
            if (!(term.grid[r][c] == expected(screen.cell(r + 1, c + 1), caps)) && ++wrong <= 3)
                ADD_FAILURE() << what << ": row " << r + 1 << " col " << c + 1 << " shows U+" << std::hex
                              << static_cast<unsigned>(term.grid[r][c].ch) << std::dec << " fg " << term.grid[r][c].fg
                              << " bg " << term.grid[r][c].bg;
        }
    EXPECT_EQ(term.row + 1, screen.row()) << what;
    EXPECT_EQ(term.col + 1, screen.col()) << what;
    // A wrap still pending would send the next character to another row, although row and column
    // look right.
    EXPECT_FALSE(term.pending) << what;
    EXPECT_EQ(term.visible, cursorVisible) << what;
}

// A screen of the kind the program draws: text in a few colours, with a
// cursor somewhere.
Screen sampleScreen() {
    // Has a full-width bar, code page 437 line characters and text near the bottom right. The last
    // text fills columns 70 to 79 of row 25 and so stays clear of the final cell.
    Screen s;
    s.clear();
    s.setColour(0, 7);
    s.move(1, 1);
    s.put(std::string(80, ' '));
    s.setColour(14, 0);
    s.move(4, 3);
    s.put("Stock \xcd\xcd value");
    s.setColour(0, 5);
    s.move(25, 70);
    s.put("Brk=Quit  ");
    s.move(1, 1);
    return s;
}

// Puts the cursor back, by default to the top left, so that a test changes one cell and nothing
// else unless it asks for it.
void setCell(Screen& s, int row, int col, char ch, Colour colour, int cursorRow = 1, int cursorCol = 1) {
    s.setColour(colour.fg, colour.bg);
    s.move(row, col);
    s.put(std::string(1, ch));
    s.move(cursorRow, cursorCol);
}

TEST(TerminalRenderer, SendsOnlyWhatChangedTheShortestWay) {
    struct Case {
        const char* what;
        int colours;  // -1: none, and no move with attributes on
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Screen&);
        bool cursorVisible;
        std::string expect;
    };
    // Each expectation starts with an absolute move, since the real cursor is not taken to be
    // where the last draw left it. In the first case, writing X at row 5, column 10 leaves the
    // cursor in column 11; four rows up and a carriage return lead to row 1, column 1.
    const Case cases[] = {
        {"a changed cell: placed, written, the cursor back with a relative move", 16,
         [](Screen& s) { setCell(s, 5, 10, 'X', palette::normal); }, false, "\x1b[5;10HX\x1b[4A\r"},
        {"a colour run: the colour once, then the characters", 16,
         [](Screen& s) {
             // After E the cursor is in row 3, column 6. Two ESC M take 4 bytes, no more than
             // ESC[2A, and the carriage return sets the column.
             for (int c = 1; c <= 5; ++c) setCell(s, 3, c, static_cast<char>('A' + c - 1), palette::yellow);
             s.move(1, 1);
         },
         false, "\x1b[3;1H\x1b[93mABCDE\x1bM\x1bM\r"},
        {"a background alone changes only the background", 16,
         [](Screen& s) { setCell(s, 1, 1, 'Z', Colour{7, 4}); }, false, "\x1b[1;1H\x1b[41mZ\b"},
        {"a cursor-only move, shown at a prompt", 16, [](Screen& s) { s.move(10, 20); }, true,
         "\x1b[10;20H\x1b[?25h"},
        {"an unchanged cell between two is written again, shorter than a move", 16,
         [](Screen& s) {
             // The space in column 2 costs one byte, while even the shortest move to the right
             // takes three.
             setCell(s, 1, 1, 'a', palette::normal);
             setCell(s, 1, 3, 'b', palette::normal);
         },
         false, "\x1b[1;1Ha b\r"},
        {"a character echoed at the cursor", 16, [](Screen& s) { setCell(s, 1, 1, 'q', palette::normal, 1, 2); },
         false, "\x1b[1;1Hq"},
        {"8 colours: a bright colour is bold, and bold off takes a reset and the colours", 8,
         [](Screen& s) {
             // There is no code here that turns off bold alone. The reset also drops the colours,
             // so foreground and background are both sent again, even though the background stays
             // black.
             setCell(s, 1, 1, 'Y', palette::yellow);
             setCell(s, 1, 2, 'c', palette::cyan);
         },
         false, "\x1b[1;1H\x1b[1m\x1b[33mY\x1b[m\x1b[36m\x1b[40mc\r"},
        {"monochrome: bold, underline, reverse, each off by a reset", 0,
         [](Screen& s) {
             // Cyan is underlined on a letter but not on a blank, so the fourth cell needs only
             // the reset and a space.
             setCell(s, 1, 1, 'Y', palette::yellow);
             setCell(s, 1, 2, 'c', palette::cyan);
             setCell(s, 1, 3, 'R', palette::inverse);
             setCell(s, 1, 4, ' ', palette::cyan);
         },
         false, "\x1b[1;1H\x1b[1mY\x1b[m\x1b[4mc\x1b[m\x1b[7mR\x1b[m \r"},
        {"monochrome that cannot move with attributes on: a reset before each move", -1,
         [](Screen& s) {
             // Columns 2 to 4 are passed by writing their three blanks, which need the normal
             // look. Bold is therefore dropped and set again, and dropped once more before the
             // carriage return.
             setCell(s, 1, 1, 'Y', palette::yellow);
             setCell(s, 1, 5, 'Z', palette::yellow);
         },
         false, "\x1b[1;1H\x1b[1mY\x1b[m   \x1b[1mZ\x1b[m\r"},
    };
    for (const Case& c : cases) {
        // -1 stands for no colours and differs from 0 only in the flag set on the next line.
        TerminalCapabilities caps = ansi(c.colours < 0 ? 0 : c.colours);
        caps.moveInAttributes = c.colours >= 0;
        TerminalRenderer renderer(caps);
        Screen before;
        before.clear();
        // The bytes are not needed: this draw only gives the renderer a known screen to compare
        // the change with.
        renderer.draw(before, false);
        Screen after = before;
        c.change(after);
        EXPECT_EQ(renderer.draw(after, c.cursorVisible), c.expect) << c.what;
        // Drawn again: nothing but the absolute move to the cursor.
        std::string again = "\x1b[" + std::to_string(after.row()) + ";" + std::to_string(after.col()) + "H";
        EXPECT_EQ(renderer.draw(after, c.cursorVisible), again) << c.what << ": drawn again";
    }
}

TEST(TerminalRenderer, FirstDrawResetsTheLookAndWritesEveryCellOverWhatWasThere) {
    for (int colours : {256, 16, 8, 0}) {
        TerminalCapabilities caps = ansi(colours);
        TerminalRenderer renderer(caps);
        Emulator term(true);
        term.pen = {U' ', 2, 5, true, true, true};  // a look left behind by someone else
        Screen screen = sampleScreen();
        std::string bytes = renderer.draw(screen, false);
        // The order counts: the cursor is hidden before it travels, and the reset comes before any
        // cell, so a look left by someone else cannot colour the first ones.
        EXPECT_EQ(bytes.rfind("\x1b[?25l\x1b[1;1H\x1b[m", 0), 0u) << colours << " colours";
        term.feed(bytes);
        expectShows(term, screen, false, caps, std::to_string(colours) + " colours");
    }
}

TEST(TerminalRenderer, AnySequenceOfScreensLeavesTheTerminalShowingTheModel) {
    for (int colours : {16, 8, 0})
        for (bool eatNewline : {true, false}) {
            TerminalCapabilities caps = ansi(colours, eatNewline);
            caps.moveInAttributes = colours > 0;
            TerminalRenderer renderer(caps);
            Emulator term(eatNewline);
            // The seed is fixed, so a failing step fails again in the next run and can be studied.
            std::mt19937 random(1985 + colours);
            Screen screen = sampleScreen();
            std::string what = std::to_string(colours) + " colours, xenl " + std::to_string(eatNewline);
            term.feed(renderer.draw(screen, false));
            expectShows(term, screen, false, caps, what + ", first");
            // Stops after the first failing step, because later ones would only repeat the same
            // damage.
            for (int step = 0; step < 60 && !HasFailure(); ++step) {
                // Runs of changed cells, some colours, whole rows now and then.
                int runs = static_cast<int>(random() % 12);
                for (int k = 0; k < runs; ++k) {
                    int row = 1 + static_cast<int>(random() % Screen::rows);
                    int col = 1 + static_cast<int>(random() % Screen::cols);
                    // Each tenth step rewrites whole rows from column 1, which reaches the last
                    // column and its wrap; the other steps change 1 to 9 cells.
                    int len = step % 10 == 0 ? Screen::cols : 1 + static_cast<int>(random() % 9);
                    screen.setColour(static_cast<int>(random() % 16), static_cast<int>(random() % 8));
                    screen.move(row, step % 10 == 0 ? 1 : col);
                    std::string text;
                    // Ends the text at the last column, so a run never goes on into the next row.
                    // From column 76 at most 5 characters fit. A good quarter of them are spaces,
                    // so blanks turn up within coloured runs.
                    for (int i = 0; i < len && screen.col() + i <= Screen::cols; ++i)
                        text += static_cast<char>(random() % 4 == 0 ? ' ' : random() % 256);
                    screen.put(text);
                }
                screen.move(1 + static_cast<int>(random() % Screen::rows), 1 + static_cast<int>(random() % Screen::cols));
                bool visible = random() % 3 == 0;
                term.feed(renderer.draw(screen, visible));
                expectShows(term, screen, visible, caps, what + ", step " + std::to_string(step));
            }
            // Forgotten (curses drew meanwhile): everything again.
            for (auto& row : term.grid)
                for (auto& cell : row) cell = Emulator::Shown{U'#', 3, 3};
            // The emulator must see the release bytes too, or its pen and cursor would differ from
            // a real terminal's. The cells were just overwritten with '#', so any that the draw
            // after forget leaves out is noticed.
            term.feed(renderer.release());
            renderer.forget();
            term.feed(renderer.draw(screen, true));
            expectShows(term, screen, true, caps, what + ", after forget");
        }
}

TEST(TerminalRenderer, BytesFromOutsideNeitherSurviveAClearNorMisplaceWhatComesNext) {
    for (bool bce : {true, false}) {
        TerminalCapabilities caps = ansi(16);
        // Set for renderer and emulator alike. Were they to disagree, cleared cells would differ
        // from what the renderer believes is there.
        caps.backColourErase = bce;
        // ansi() leaves this one empty, so only this test lets the renderer clear the screen in
        // one step.
        caps.clearScreen = "\x1b[H\x1b[2J";
        TerminalRenderer renderer(caps);
        Emulator term(true, bce);
        Screen screen = sampleScreen();
        term.feed(renderer.draw(screen, false));
        std::string what = bce ? "a terminal that clears to the background" : "a terminal that clears to its default";
        // A line from a background job, and a cursor left elsewhere.
        term.feed("\x1b[12;1Hmessage from outside\x1b[20;5H");
        // The outside bytes left the cursor in row 20, column 5. A move relative to the remembered
        // position would miss row 2, while an absolute one lands there.
        setCell(screen, 2, 1, 'X', palette::yellow, 1, 1);
        term.feed(renderer.draw(screen, false));
        ASSERT_EQ(term.fault, "") << what;
        EXPECT_EQ(term.grid[1][0].ch, U'X') << what << ": a change placed by an absolute move";
        // The model has not changed in row 12, so the renderer has no reason to write there.
        EXPECT_EQ(term.grid[11][0].ch, U'm') << what << ": what was not redrawn stays until a clear";
        screen.setColour(7, 0);
        screen.clear();
        screen.put("Inner menu");
        std::string bytes = renderer.draw(screen, false);
        // The renderer cannot know about the outside text, so comparing cells would leave parts of
        // it standing. Only a real clear removes it.
        EXPECT_NE(bytes.find(caps.clearScreen), std::string::npos) << what;
        term.feed(bytes);
        expectShows(term, screen, false, caps, what + ", after the clear");
    }
}

TEST(TerminalRenderer, ReleaseLeavesNoAttributeTheNormalColoursAndTheCursorHidden) {
    struct Case {
        int colours;
        Colour last;
        std::string expect;
    };
    // Only what differs from normal is sent. After yellow at 16 colours the background is already
    // black, so 37 is enough; magenta needs 40 as well. With 8 colours yellow was bold, and the
    // reset that ends bold loses both colours, so both are set again. Without colours the reset
    // alone will do.
    const Case cases[] = {
        {16, palette::yellow, "\x1b[37m\x1b[?25l"},
        {16, palette::onMagenta, "\x1b[37m\x1b[40m\x1b[?25l"},
        {16, palette::normal, "\x1b[?25l"},
        {8, palette::yellow, "\x1b[m\x1b[37m\x1b[40m\x1b[?25l"},
        {0, palette::inverse, "\x1b[m\x1b[?25l"},
    };
    for (const Case& c : cases) {
        TerminalRenderer renderer(ansi(c.colours));
        Screen screen;
        screen.clear();
        // Drawn with the cursor shown, so that release has something to hide.
        renderer.draw(screen, true);
        // The cursor ends right after the written cell, so that the look of this cell is still
        // active when release is called.
        setCell(screen, 1, 1, 'x', c.last, 1, 2);
        renderer.draw(screen, true);
        EXPECT_EQ(renderer.release(), c.expect) << c.colours << " colours, last " << int(c.last.fg) << " on "
                                                << int(c.last.bg);
        // Then nothing is known: the next draw starts over.
        EXPECT_GT(renderer.draw(screen, true).size(), static_cast<std::size_t>(Screen::rows * Screen::cols));
    }
}

}  // namespace
}  // namespace sevranto

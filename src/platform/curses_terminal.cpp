#include "platform/curses_terminal.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace sevranto {

namespace {

// What a signal handler needs to put the terminal back: the saved terminal
// modes and the bytes that reset the colours, show the cursor, take the keypad
// out of application mode and leave the alternate screen.
// Set in start() before the modes change; read only by the handlers.
struct RestoreState {
    termios modes{};
    bool haveModes = false;
    char bytes[256] = {};
    std::size_t length = 0;
};
RestoreState restoreState;

void restoreFromSignal(int sig) {
    if (restoreState.length > 0) {
        ssize_t ignored = ::write(STDOUT_FILENO, restoreState.bytes, restoreState.length);
        (void)ignored;
    }
    if (restoreState.haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.modes);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void appendCap(const char* name) {
    char* cap = tigetstr(const_cast<char*>(name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(cap);
    if (restoreState.length + n >= sizeof restoreState.bytes) return;
    std::memcpy(restoreState.bytes + restoreState.length, cap, n);
    restoreState.length += n;
}

// PC colour number (0-7) to the curses colour.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

bool CursesTerminal::start() {
    if (started_) return true;
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
    restoreState.haveModes = ::tcgetattr(STDIN_FILENO, &restoreState.modes) == 0;
    if (initscr() == nullptr) return false;
    started_ = true;
    restoreState.length = 0;
    appendCap("sgr0");
    appendCap("cnorm");
    appendCap("rmkx");
    appendCap("rmcup");
    for (int sig : handledSignals) std::signal(sig, restoreFromSignal);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    if (has_colors()) {
        start_color();
        bright16_ = COLORS >= 16 && COLOR_PAIRS >= 129;
        int pairs = bright16_ ? 128 : 64;
        for (int i = 0; i < pairs; ++i) {
            int fg = i / 8, bg = i % 8;
            short pair = static_cast<short>(i + 1);
            if (pair >= COLOR_PAIRS) break;
            short cfg = static_cast<short>(fg < 8 ? pcToCurses[fg] : pcToCurses[fg - 8] + 8);
            init_pair(pair, cfg, pcToCurses[bg]);
        }
    }
    return true;
}

void CursesTerminal::stop() {
    if (!started_) return;
    started_ = false;
    curs_set(1);
    endwin();
    for (int sig : handledSignals) std::signal(sig, SIG_DFL);
}

short CursesTerminal::pairFor(Colour c) {
    int fg = bright16_ ? c.fg : (c.fg & 7);
    int pair = fg * 8 + c.bg + 1;
    return static_cast<short>(pair < COLOR_PAIRS ? pair : 0);
}

bool CursesTerminal::tooSmall() const { return LINES < Screen::rows || COLS < Screen::cols; }

void CursesTerminal::paint(const Screen& screen, bool all) {
    for (int r = 1; r <= Screen::rows; ++r) {
        for (int c = 1; c <= Screen::cols; ++c) {
            const Cell& cell = screen.cell(r, c);
            if (!all && shownValid_ && shown_.cell(r, c) == cell) continue;
            wchar_t wch[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
            attr_t attrs = A_NORMAL;
            if (!bright16_ && cell.colour.fg >= 8) attrs |= A_BOLD;
            if (!bright16_ && COLOR_PAIRS < 65 && cell.colour.fg == 0 && cell.colour.bg == 0) attrs |= A_INVIS;
            cchar_t cc;
            setcchar(&cc, wch, attrs, has_colors() ? pairFor(cell.colour) : 0, nullptr);
            mvadd_wch(r - 1, c - 1, &cc);
        }
    }
    shown_ = screen;
    shownValid_ = true;
}

void CursesTerminal::show(const Screen& screen, bool cursorVisible) {
    last_ = screen;
    cursorVisible_ = cursorVisible;
    if (!started_) return;
    if (tooSmall()) {
        waitForSize();
        return;
    }
    paint(screen, false);
    move(screen.row() - 1, screen.col() - 1);
    curs_set(cursorVisible ? 1 : 0);
    refresh();
}

void CursesTerminal::waitForSize() {
    while (started_ && tooSmall()) {
        erase();
        mvaddstr(0, 0, "Please make the window at least 80 x 25.");
        refresh();
        shownValid_ = false;
        timeout(-1);
        wint_t ch;
        get_wch(&ch);  // a resize, or a key that is dropped while the window is too small
    }
    clear();
    paint(last_, true);
    move(last_.row() - 1, last_.col() - 1);
    curs_set(cursorVisible_ ? 1 : 0);
    refresh();
}

std::optional<Key> decodeCursesKey(int status, unsigned value) {
    if (status == KEY_CODE_YES) {
        switch (value) {
            case KEY_ENTER: return Key::enter();
            case KEY_BACKSPACE: return Key::backspace();
            case KEY_RESIZE: return std::nullopt;
            default: break;
        }
        const char* name = keyname(static_cast<int>(value));
        return Key::special(name ? name : "key");
    }
    if (status != OK) return std::nullopt;
    switch (value) {
        case 3: return Key::ctrlC();
        case 10:
        case 13: return Key::enter();
        case 8:
        case 127: return Key::backspace();
        default: break;
    }
    if (value < 32) return Key::character(static_cast<std::uint8_t>(value));
    int cp = unicodeToCp437(static_cast<char32_t>(value));
    if (cp == 0) return Key::special("u" + std::to_string(value));
    return Key::character(static_cast<std::uint8_t>(cp));
}

std::optional<Key> CursesTerminal::readKey(int timeoutMs) {
    if (!started_) return std::nullopt;
    timeout(timeoutMs < 0 ? -1 : timeoutMs);
    for (;;) {
        wint_t ch = 0;
        int status = get_wch(&ch);
        if (status == ERR) {
            if (timeoutMs < 0) continue;
            return std::nullopt;
        }
        if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
            if (tooSmall()) waitForSize();
            else {
                clear();
                paint(last_, true);
                move(last_.row() - 1, last_.col() - 1);
                refresh();
            }
            if (timeoutMs >= 0) return std::nullopt;
            continue;
        }
        return decodeCursesKey(status, static_cast<unsigned>(ch));
    }
}

void CursesTerminal::beep() {
    if (started_) ::beep();
}

void CursesTerminal::pause(const Screen& screen, int ms) {
    show(screen, false);
    if (started_) napms(ms);
}

}  // namespace sevranto

/*
 * Shows a Screen on a real terminal and reads keys from it: curses handles the modes, the key
 * decoding and the size message, while the renderer writes the picture. start takes the terminal
 * and stop gives it back; in between, show, readKey and pause go through settle, which handles
 * pending signals and holds the caller while the window is too small. last_ keeps the latest
 * picture, so that a redraw needs nothing from the caller. Keys read early wait in ahead_ and are
 * taken before curses is asked for more.
 */
#include "platform/curses_terminal.h"

#include "model/cp437.h"
#include "platform/job_control.h"
#include "platform/terminal_look.h"
#include "platform/terminal_renderer.h"
#include "platform/terminfo.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Must stand before curses.h, which declares the wide character calls, get_wch among them,
// according to it.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace sevranto {

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::uint8_t controlL = 12;
constexpr std::uint8_t controlZ = 26;
// Keys kept from a pause; more wait in the terminal until they are read.
constexpr std::size_t aheadLimit = 4096;

// Rounds up, so that 0.3 ms left waits 1 ms instead of ending early. A deadline in the past gives
// 0, since a negative number would make poll wait without limit.
int msLeft(Steady::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Fills each line with as many words as fit: "make it wider" at width 7 gives "make it" and
// "wider". Runs of spaces count as one, and a width below 1 gives no lines.
std::vector<std::string> wrapWords(const std::string& text, int width) {
    std::vector<std::string> wrapped;
    if (width < 1) return wrapped;
    std::string line;
    std::size_t at = 0;
    const auto w = static_cast<std::size_t>(width);
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        // A word longer than the width is cut into full lines of its own, and the remainder goes
        // on as an ordinary word: "portfolio" at width 4 gives "port", "foli" and then "o".
        while (word.size() > w) {
            if (!line.empty()) wrapped.push_back(line), line.clear();
            wrapped.push_back(word.substr(0, w));
            word.erase(0, w);
        }
        if (word.empty()) continue;
        if (line.empty()) line = word;
        else if (line.size() + 1 + word.size() <= w) line += " " + word;
        else wrapped.push_back(line), line = word;
    }
    if (!line.empty()) wrapped.push_back(line);
    return wrapped;
}

CursesTerminal::CursesTerminal() = default;

CursesTerminal::~CursesTerminal() { stop(); }

// Returns the reason when the terminal cannot be used, and nothing once it is running, also when
// it was running already.
std::optional<std::string> CursesTerminal::start() {
    if (started_) return std::nullopt;
    if (!::isatty(STDIN_FILENO)) return std::string("standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) return std::string("standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (auto problem = terminalTypeProblem(term)) return problem;

    std::setlocale(LC_ALL, "");
    // get_wch decodes the key bytes by the character set of the locale, so one that is not UTF-8
    // is exchanged for one that is.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
    fd_ = STDOUT_FILENO;
    // Before curses installs handlers of its own.
    if (auto problem = signals_.start(fd_)) return problem;
    screen_ = newterm(term, stdout, stdin);
    if (screen_ == nullptr) {
        // stop does nothing while started_ is false, so the signals are given back here.
        signals_.stop();
        return std::string("cannot start the terminal TERM=") + term;
    }
    started_ = true;
    // In raw mode Ctrl-C and Ctrl-Z arrive as characters 3 and 26 and raise no signal;
    // decodeCursesKey and readCursesKey act on them instead.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // After an Escape byte curses waits 25 ms for the rest of a key sequence before it reports the
    // Escape key alone.
    set_escdelay(25);
    int colours = 0, pairs = 0;
    if (has_colors() && !noColourAsked()) {
        start_color();
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colours = COLORS;
        pairs = COLOR_PAIRS;
        int foregrounds = foregroundCount(colourTier(colours, pairs));
        for (int fg = 0; fg < foregrounds; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                short pair = colourPair(fg, bg);
                // Pair 0 is the default pair, already set by assume_default_colors.
                if (pair != 0 && pair < pairs) init_pair(pair, cursesColour(fg), cursesColour(bg));
            }
        }
    }
    curs_set(0);
    cursorVisible_ = false;
    TerminalCapabilities caps = readCapabilities(colours, pairs, fd_);
    renderer_ = std::make_unique<TerminalRenderer>(caps);
    // Curses clears the screen once and leaves stdscr untouched from here on,
    // so that its key reads never refresh over the renderer's output.
    erase();
    refresh();
    signals_.arm(caps.restore);
    if (tooSmall() && takesWindowSizeRequest(term)) askForSize();
    return std::nullopt;
}

// Asks the terminal to resize its window, raising only the side that is too short: 20 rows by 100
// columns asks for 25 by 100. A terminal that ignores the request costs 300 ms, and the next
// settle then shows the size message.
void CursesTerminal::askForSize() {
    int rows = LINES < Screen::rows ? Screen::rows : LINES;
    int cols = COLS < Screen::cols ? Screen::cols : COLS;
    emit("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
    const auto deadline = Steady::now() + std::chrono::milliseconds(300);
    for (int wait = msLeft(deadline); wait > 0 && tooSmall(); wait = msLeft(deadline)) {
        // Only the signal descriptor is watched, so keys typed now stay in the terminal and do not
        // cut the wait short.
        waitForInput(wait, false);
        serviceSignals();
    }
}

void CursesTerminal::stop() {
    if (!started_) return;
    // Cleared first, so that a second call, such as the one from the destructor, does nothing.
    started_ = false;
    release();
    endwin();
    signals_.stop();
    delscreen(screen_);
    screen_ = nullptr;
    renderer_.reset();
}

bool CursesTerminal::tooSmall() const { return LINES < Screen::rows || COLS < Screen::cols; }

void CursesTerminal::emit(const std::string& bytes) { writeAll(fd_, bytes); }

void CursesTerminal::paint(const Screen& screen, bool cursorVisible) { emit(renderer_->draw(screen, cursorVisible)); }

void CursesTerminal::release() {
    if (renderer_) emit(renderer_->release());
}

void CursesTerminal::repaint() {
    if (tooSmall()) drawSizeMessage(askingQuit_);
    else redrawAll();
}

void CursesTerminal::redrawAll() {
    // Curses clears the screen (and, after a stop, takes the terminal's
    // modes again); then the renderer draws every cell.
    release();
    erase();
    // stdscr is blank before and after the erase, so without this curses would see no difference
    // and would not clear the terminal.
    clearok(curscr, TRUE);
    refresh();
    paint(last_, cursorVisible_);
}

// True means that the window was too small and waitForSize has returned. Unless the terminal was
// stopped meanwhile, it has already redrawn last_, so show paints nothing more.
bool CursesTerminal::settle() {
    serviceSignals();
    if (!tooSmall()) return false;
    waitForSize();
    return true;
}

void CursesTerminal::show(const Screen& screen, bool cursorVisible) {
    // Stored before settle, because a redraw in there paints last_ and must find the new picture.
    last_ = screen;
    cursorVisible_ = cursorVisible;
    if (!started_) return;
    if (settle()) return;
    paint(screen, cursorVisible);
}

// The terminal is given back before the process stops, so that the shell finds its own modes. The
// caller must follow with resume, which takes the terminal again.
void CursesTerminal::suspend(bool wholeGroup) {
    release();
    endwin();
    signals_.suspendProcess(wholeGroup);
    signals_.pending();  // the continue that woke the process is handled by the redraw that follows
}

void CursesTerminal::stopAtKey() {
    // No shell is left to continue an orphaned process group, so the key only beeps.
    if (processGroupOrphaned()) {
        ::beep();
        return;
    }
    suspend(true);
    resume();
}

void CursesTerminal::serviceSignals() {
    // One call takes all the signals that have come in, and whatever they were, resume follows
    // once. A change of window size alone needs nothing but that.
    PendingSignals pending = signals_.pending();
    if (!pending.any()) return;
    if (pending.stopped) {
        suspend(false);
    } else if (pending.continued) {
        // Stopped from outside and continued: the terminal may have been
        // used meanwhile. Leaving and taking it again sets every mode anew.
        release();
        endwin();
    }
    resume();
}

void CursesTerminal::resume() {
    struct winsize ws {};
    // LINES and COLS, which tooSmall reads, follow the window only through resize_term. A size of
    // 0 means that the terminal does not know it, and the old one is kept.
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resize_term(ws.ws_row, ws.ws_col);
    if (!tooSmall()) redrawAll();
    else {
        release();
        // The refresh takes the terminal's modes again after endwin. The message itself is left to
        // waitForSize, which the next settle calls.
        clearok(curscr, TRUE);
        refresh();
    }
}

void CursesTerminal::drawSizeMessage(bool asking) {
    std::string text = asking ? sizeWords_.quitWithWork
                       : sizeWords_.tooSmall ? sizeWords_.tooSmall(COLS, LINES)
                                             : std::string();
    release();
    erase();
    int row = 0;
    for (const std::string& line : wrapWords(text, COLS)) {
        // Lines that do not fit in the window are dropped.
        if (row >= LINES) break;
        mvaddstr(row++, 0, line.c_str());
    }
    wmove(stdscr, row < LINES ? row : LINES - 1, 0);
    curs_set(0);
    // What curses last drew may have been drawn over by the renderer.
    clearok(curscr, TRUE);
    refresh();
}

// Ends the session by exception, with false in the member that the failures in waitForInput set to
// true. The terminal itself is still to be given back by stop.
[[noreturn]] void CursesTerminal::leave() {
    erase();
    wmove(stdscr, 0, 0);
    refresh();
    throw SessionEnded{false, ""};
}

// Blocks until the window is large enough, whatever time limit the caller has. A quit key leaves
// at once when workInMemory_ is not set or reports no work; otherwise it brings up the question,
// which "y" confirms and any other key withdraws. Every other key read here is lost, those in
// ahead_ included.
void CursesTerminal::waitForSize() {
    askingQuit_ = false;
    while (started_ && tooSmall()) {
        drawSizeMessage(askingQuit_);
        // Keys already in ahead_ wake no poll, so waiting without limit would leave them lying
        // there.
        if (ahead_.empty()) waitForInput(-1);
        serviceSignals();
        while (auto key = takeKey()) {
            if (askingQuit_) {
                if (key->is('y')) leave();
                askingQuit_ = false;
            } else if (key->is('q') || key->kind == Key::Kind::Break) {
                if (!workInMemory_ || !workInMemory_()) leave();
                askingQuit_ = true;
            }
        }
    }
    askingQuit_ = false;
    if (started_) redrawAll();
}

namespace {

// The curses numbers of the keys that have a name of their own.
struct CursesKey {
    int code;
    SpecialKey key;
};
const CursesKey cursesKeys[] = {
    {KEY_UP, SpecialKey::Up},      {KEY_DOWN, SpecialKey::Down},  {KEY_LEFT, SpecialKey::Left},
    {KEY_RIGHT, SpecialKey::Right}, {KEY_HOME, SpecialKey::Home},  {KEY_END, SpecialKey::End},
    {KEY_IC, SpecialKey::Ins},     {KEY_DC, SpecialKey::Del},     {KEY_PPAGE, SpecialKey::PgUp},
    {KEY_NPAGE, SpecialKey::PgDn}, {KEY_F(1), SpecialKey::F1},    {KEY_F(2), SpecialKey::F2},
    {KEY_F(3), SpecialKey::F3},    {KEY_F(4), SpecialKey::F4},    {KEY_F(5), SpecialKey::F5},
    {KEY_F(6), SpecialKey::F6},    {KEY_F(7), SpecialKey::F7},    {KEY_F(8), SpecialKey::F8},
    {KEY_F(9), SpecialKey::F9},    {KEY_F(10), SpecialKey::F10},  {KEY_F(11), SpecialKey::F11},
    {KEY_F(12), SpecialKey::F12},
};

}  // namespace

// Takes the status and value of get_wch. No value means that there is no key to report, as for a
// resize or an error, and readCursesKey reads on.
std::optional<Key> decodeCursesKey(int status, unsigned value) {
    if (status == KEY_CODE_YES) {
        switch (value) {
            case KEY_ENTER: return Key::enter();
            case KEY_BACKSPACE: return Key::backspace();
            case KEY_RESIZE: return std::nullopt;
            default: break;
        }
        for (const CursesKey& k : cursesKeys)
            if (static_cast<unsigned>(k.code) == value) return Key::named(k.key);
        // A function key missing from the table keeps its curses number, so that the caller still
        // learns of it.
        return Key::unnamed(SpecialKey::Terminal, value);
    }
    if (status != OK) return std::nullopt;
    switch (value) {
        case 3: return Key::ctrlC();
        case 10:
        // With nonl in force Return stays 13; 10 is taken as the same key.
        case 13: return Key::enter();
        case 8:
        // Terminals differ in which of the two codes their backspace key sends.
        case 127: return Key::backspace();
        default: break;
    }
    // The remaining control codes pass as they are; the search in code page 437 is for values from
    // 32 up.
    if (value < 32) return Key::character(static_cast<std::uint8_t>(value));
    int cp = unicodeToCp437(static_cast<char32_t>(value));
    if (cp == 0) return Key::unnamed(SpecialKey::Unicode, value);
    return Key::character(static_cast<std::uint8_t>(cp));
}

std::optional<Key> CursesTerminal::takeKey() {
    if (ahead_.empty()) return readCursesKey();
    Key key = ahead_.front();
    ahead_.pop_front();
    return key;
}

// Never waits. Ctrl-Z and Ctrl-L are carried out here and not returned, after which the loop goes
// on to the next key.
std::optional<Key> CursesTerminal::readCursesKey() {
    timeout(0);
    for (;;) {
        wint_t ch = 0;
        int status = get_wch(&ch);
        if (status == ERR) {
            // Curses has nothing left, so none of the bytes pushed back can remain either.
            pushedBack_ = 0;
            return std::nullopt;
        }
        if (pushedBack_ > 0) --pushedBack_;
        auto key = decodeCursesKey(status, static_cast<unsigned>(ch));
        if (!key) continue;
        emptyReads_ = 0;
        if (key->kind == Key::Kind::Char && key->ch == controlZ) stopAtKey();
        else if (key->kind == Key::Kind::Char && key->ch == controlL) repaint();
        else return key;
    }
}

// Returns on a signal, on input or at the end of the time without telling which, so callers look
// again for themselves. A negative time waits without limit. With `keys` false, standard input is
// not watched at all.
void CursesTerminal::waitForInput(int timeoutMs, bool keys) {
    pollfd fds[2] = {{signals_.wakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int n = ::poll(fds, keys ? 2 : 1, timeoutMs);
    if (n < 0) {
        // An interrupted wait counts as a wake-up; the callers' loops work out the time left anew.
        if (errno == EINTR || errno == EAGAIN) return;
        throw SessionEnded{true, std::string("cannot wait for a key: ") + std::strerror(errno)};
    }
    if (!keys || n == 0) return;
    short r = fds[1].revents;
    if (r & POLLNVAL) throw SessionEnded{true, "standard input was closed"};
    if (r & (POLLHUP | POLLERR)) throw SessionEnded{true, "the terminal hung up"};
    if (r & POLLIN) {
        int waiting = 0;
        // Input reported as ready with no bytes to read is the end of the input.
        if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)
            throw SessionEnded{true, "end of input"};
        // Input that is reported again and again and never gives a key.
        if (++emptyReads_ > 100) throw SessionEnded{true, "the terminal gives no keys"};
    }
}

// A negative time waits without limit, and 0 returns only a key that is there already. The
// deadline is fixed once, so signals and redraws do not extend it.
std::optional<Key> CursesTerminal::readKey(int timeoutMs) {
    if (!started_) return std::nullopt;
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        settle();
        // Tried before the time is checked, so a key that came in during a long settle is still
        // returned.
        if (auto key = takeKey()) return key;
        int wait = -1;
        if (timeoutMs >= 0) {
            wait = msLeft(deadline);
            if (wait == 0) return std::nullopt;
        }
        waitForInput(wait);
    }
}

// Counts raw bytes as well as keys read ahead, so it can be true when only a Ctrl-L is waiting,
// which gives no key.
bool CursesTerminal::keyWaiting() {
    int waiting = 0;
    return started_ && (!ahead_.empty() || (::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0));
}

// Discards typed or pasted text up to the first control byte and returns the number of bytes, not
// of characters: an accented letter in UTF-8 counts as two. From "abc", Return, "de" it drops 3
// bytes, and Return, "d" and "e" become keys in ahead_.
std::size_t CursesTerminal::dropWaitingText() {
    // Read in small pieces: the first control byte of a piece and the bytes
    // after it go back to curses, whose queue of keys holds a few dozen. A
    // terminal passes a paste on in pieces of a few kilobytes; the next piece
    // is waited for a moment, so that the paste is dropped as one.
    constexpr std::size_t piece = 64, most = 64 * 1024;
    constexpr int pieceGapMs = 20;
    std::size_t dropped = 0;
    unsigned char bytes[piece];
    // Keys read ahead during a pause come first; they are taken one by one.
    while (started_ && ahead_.empty() && dropped < most) {
        int waiting = 0;
        if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) break;
        if (waiting <= 0) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // New bytes within the gap send the loop round again to read them; a quiet gap ends
            // the paste.
            if (::poll(&input, 1, pieceGapMs) == 1 && (input.revents & POLLIN) &&
                ::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0)
                continue;
            break;
        }
        const ssize_t n = ::read(STDIN_FILENO, bytes, std::min(piece, static_cast<std::size_t>(waiting)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ssize_t text = 0;
        while (text < n && bytes[text] >= 32 && bytes[text] != 127) ++text;
        dropped += static_cast<std::size_t>(text);
        if (text < n) {
            // ungetch puts each byte in front of the last, so they go in from the end to come out
            // in order.
            for (ssize_t i = n; i-- > text;) ungetch(bytes[i]);
            // Curses reads them before what the terminal still holds: they
            // are taken as keys at once, so that they keep their place ahead
            // of it and count as keys waiting.
            pushedBack_ = static_cast<std::size_t>(n - text);
            // Each key read takes one off the count and an empty queue sets it to 0. A key made of
            // several bytes takes off only one, so the empty queue may be what ends the loop.
            while (pushedBack_ > 0) {
                auto key = readCursesKey();
                if (!key) break;
                ahead_.push_back(std::move(*key));
            }
            break;
        }
    }
    return dropped;
}

void CursesTerminal::beep() {
    if (started_) ::beep();
}

// Shows the picture without a cursor for the whole time; keys do not shorten it but collect in
// ahead_.
void CursesTerminal::pause(const Screen& screen, int ms) {
    show(screen, false);
    const auto deadline = Steady::now() + std::chrono::milliseconds(ms);
    while (started_) {
        settle();
        int wait = msLeft(deadline);
        if (wait == 0) return;
        // Keys are read meanwhile, so that a stop or a repaint is done at
        // once; the others wait for the next key wait.
        bool room = ahead_.size() < aheadLimit;
        // With ahead_ full, standard input is left out of the poll: its unread bytes would end
        // each wait at once and keep the loop spinning.
        waitForInput(wait, room);
        if (!room) continue;
        while (ahead_.size() < aheadLimit) {
            auto key = readCursesKey();
            if (!key) break;
            ahead_.push_back(std::move(*key));
        }
    }
}

}  // namespace sevranto

#include "platform/curses_terminal.h"

#include "platform/terminal_renderer.h"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace sevranto {

namespace {

// What the signal handlers reach, the one state of the program outside its
// objects: a handler has no other way to it. Filled in start() before the
// handlers are installed and emptied in stop() after they are removed.
struct HandlerState {
    int fd = -1;  // the terminal drawn on
    termios shellModes{};
    bool haveModes = false;
    // The bytes that reset the colours, show the cursor, take the keypad out
    // of application mode and leave the alternate screen.
    char bytes[256] = {};
    std::size_t length = 0;
    // The handlers of a stop, a continue and a resize only write a byte here;
    // the key wait reads it and does the work outside the handler.
    int wakeRead = -1;
    int wakeWrite = -1;
};
HandlerState handlerState;

// Every signal whose default ends the process; each is caught so that the
// terminal is put back before the process dies of it.
constexpr int fatalSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGABRT, SIGFPE,
                                SIGSEGV, SIGBUS,  SIGPIPE, SIGALRM,   SIGTERM, SIGUSR1,
                                SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS};
// Signals passed on to the key wait.
constexpr int passedSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t fatalCount = sizeof fatalSignals / sizeof fatalSignals[0];
constexpr std::size_t passedCount = sizeof passedSignals / sizeof passedSignals[0];

void writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

void restoreAndDie(int sig) {
    const HandlerState& s = handlerState;
    if (s.length > 0) writeAll(s.fd, s.bytes, s.length);
    if (s.haveModes) ::tcsetattr(s.fd, TCSANOW, &s.shellModes);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void passOn(int sig) {
    int saved = errno;
    char c = sig == SIGTSTP ? 's' : sig == SIGCONT ? 'c' : 'w';
    if (handlerState.wakeWrite >= 0) {
        ssize_t ignored = ::write(handlerState.wakeWrite, &c, 1);
        (void)ignored;
    }
    errno = saved;
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, nullptr);
}

bool usableCap(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap != '\0'; }

// A capability string with its padding marks ("$<5>") taken out: the
// terminals drawn on need no delays.
std::string withoutPadding(const char* cap) {
    std::string out;
    if (cap == nullptr) return out;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

char* terminfoString(const char* name) {
    char* cap = tigetstr(const_cast<char*>(name));
    return usableCap(cap) ? cap : nullptr;
}

std::string capString(const char* name) { return withoutPadding(terminfoString(name)); }

// Adds a capability to the bytes the signal handlers send to restore the
// terminal; filled at start-up, so the handlers only write.
void appendCap(const char* name) {
    HandlerState& s = handlerState;
    for (char c : capString(name)) {
        if (s.length + 1 >= sizeof s.bytes) return;
        s.bytes[s.length++] = c;
    }
}

std::function<std::string(int)> oneParameter(const char* name) {
    char* cap = terminfoString(name);
    if (cap == nullptr) return {};
    return [cap](int n) { return withoutPadding(tiparm(cap, n)); };
}

// What the renderer needs of the terminal curses has set up, read from its
// terminfo entry. A line feed moves down only when the terminal does not
// turn it into a new line.
TerminalCapabilities terminfoCapabilities(int colours, int pairs, int fd) {
    TerminalCapabilities caps;
    caps.colours = colours;
    caps.pairs = pairs;
    caps.autoMargin = tigetflag(const_cast<char*>("am")) > 0;
    caps.eatNewline = tigetflag(const_cast<char*>("xenl")) > 0;
    caps.moveInAttributes = tigetflag(const_cast<char*>("msgr")) > 0;
    if (char* cup = terminfoString("cup"))
        caps.cup = [cup](int row, int col) { return withoutPadding(tiparm(cup, row, col)); };
    caps.cuf = oneParameter("cuf");
    caps.cub = oneParameter("cub");
    caps.cuu = oneParameter("cuu");
    caps.cud = oneParameter("cud");
    caps.hpa = oneParameter("hpa");
    caps.vpa = oneParameter("vpa");
    caps.setaf = oneParameter("setaf");
    caps.setab = oneParameter("setab");
    if (!caps.setaf || !caps.setab) {
        caps.setaf = oneParameter("setf");
        caps.setab = oneParameter("setb");
        caps.pcColourArguments = true;
    }
    caps.cr = capString("cr");
    caps.cuf1 = capString("cuf1");
    caps.cub1 = capString("cub1");
    caps.cuu1 = capString("cuu1");
    caps.cud1 = capString("cud1");
    termios modes {};
    if (caps.cud1.find('\n') != std::string::npos &&
        (::tcgetattr(fd, &modes) != 0 || ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR))))
        caps.cud1.clear();
    caps.sgr0 = capString("sgr0");
    caps.bold = capString("bold");
    caps.reverse = capString("rev");
    if (caps.reverse.empty()) caps.reverse = capString("smso");
    caps.underline = capString("smul");
    caps.hideCursor = capString("civis");
    caps.showCursor = capString("cnorm");
    return caps;
}

enum class TermCheck { Unknown, CannotPlaceCursor, Drawable };

// Reads the terminfo entry of `term` without touching the terminal.
TermCheck checkTerm(const char* term, int fd) {
    TERMINAL* before = cur_term;
    int err = 0;
    if (setupterm(const_cast<char*>(term), fd, &err) != OK)
        return err == 1 ? TermCheck::CannotPlaceCursor : TermCheck::Unknown;  // 1: a hardcopy terminal
    bool drawable = tigetflag(const_cast<char*>("hc")) <= 0 && tigetflag(const_cast<char*>("gn")) <= 0 &&
                    usableCap(tigetstr(const_cast<char*>("cup")));
    TERMINAL* loaded = set_curterm(before);
    if (loaded != nullptr && loaded != before) del_curterm(loaded);
    return drawable ? TermCheck::Drawable : TermCheck::CannotPlaceCursor;
}

std::string suggestedTerm(int fd) {
    const char* inTmux = std::getenv("TMUX");
    const char* candidates[] = {inTmux != nullptr && *inTmux != '\0' ? "tmux-256color" : "xterm-256color",
                                "xterm-256color", "xterm", "vt100"};
    for (const char* c : candidates)
        if (checkTerm(c, fd) == TermCheck::Drawable) return c;
    return "xterm-256color";
}

using Steady = std::chrono::steady_clock;

int msLeft(Steady::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::optional<std::string> terminalTypeProblem(const char* term) {
    int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::optional<std::string> problem;
    if (term == nullptr || *term == '\0') {
        problem = "TERM is not set; set it to the type of this terminal, for example TERM=" + suggestedTerm(fd);
    } else {
        switch (checkTerm(term, fd)) {
            case TermCheck::Unknown:
                problem = std::string("TERM=") + term + " is not a terminal type this system knows; try TERM=" +
                          suggestedTerm(fd);
                break;
            case TermCheck::CannotPlaceCursor:
                problem = std::string("TERM=") + term + " cannot place the cursor; try TERM=" + suggestedTerm(fd);
                break;
            case TermCheck::Drawable: break;
        }
    }
    if (fd >= 0) ::close(fd);
    return problem;
}

short colourPair(int fg, int bg) {
    int index = fg * 8 + bg;
    constexpr int normal = 7 * 8 + 0;
    if (index == normal) return 0;
    if (index == 0) return normal;
    return static_cast<short>(index);
}

CellLook cellLook(Colour colour, bool blank, int colours, int pairs) {
    CellLook look;
    int fg = colour.fg, bg = colour.bg;
    if (colours >= 16 && pairs >= 128) {
        look.pair = colourPair(fg, bg);
        return look;
    }
    if (colours >= 8 && pairs >= 64) {
        look.pair = colourPair(fg & 7, bg);
        look.bold = fg >= 8;
        return look;
    }
    look.bold = fg >= 8;
    look.reverse = bg != 0;
    look.underline = !blank && bg == 0 && fg >= 1 && fg <= 6;
    return look;
}

std::string sizeMessage(int cols, int rows) {
    return "This window is " + std::to_string(cols) + " x " + std::to_string(rows) + "; Sevranto needs " +
           std::to_string(Screen::cols) + " x " + std::to_string(Screen::rows) + ". Enlarge it, or press Q to quit.";
}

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

// The dispositions found at start, put back at stop.
struct CursesTerminal::SavedDispositions {
    struct sigaction fatal[fatalCount];
    struct sigaction passed[passedCount];
};

CursesTerminal::CursesTerminal() : saved_(std::make_unique<SavedDispositions>()) {}

namespace {

// Bytes for the terminal drawn on.
void emit(const std::string& bytes) { writeAll(handlerState.fd, bytes.data(), bytes.size()); }

}  // namespace

CursesTerminal::~CursesTerminal() { stop(); }

std::optional<std::string> CursesTerminal::start() {
    if (started_) return std::nullopt;
    if (!::isatty(STDIN_FILENO)) return std::string("standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) return std::string("standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (auto problem = terminalTypeProblem(term)) return problem;

    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
    HandlerState& s = handlerState;
    s.fd = STDOUT_FILENO;
    s.haveModes = ::tcgetattr(s.fd, &s.shellModes) == 0;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return std::string("cannot start: ") + std::strerror(errno);
    // Taken before curses installs handlers of its own.
    for (std::size_t i = 0; i < fatalCount; ++i) ::sigaction(fatalSignals[i], nullptr, &saved_->fatal[i]);
    for (std::size_t i = 0; i < passedCount; ++i) ::sigaction(passedSignals[i], nullptr, &saved_->passed[i]);
    screen_ = newterm(term, stdout, stdin);
    if (screen_ == nullptr) {
        ::close(wake[0]);
        ::close(wake[1]);
        return std::string("cannot start the terminal TERM=") + term;
    }
    started_ = true;
    s.wakeRead = wake[0];
    s.wakeWrite = wake[1];
    s.length = 0;
    appendCap("sgr0");
    appendCap("op");
    appendCap("cnorm");
    appendCap("rmkx");
    appendCap("rmcup");
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    if (has_colors()) {
        start_color();
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colours_ = COLORS;
        pairs_ = COLOR_PAIRS;
        int foregrounds = colours_ >= 16 && pairs_ >= 128 ? 16 : 8;
        for (int fg = 0; fg < foregrounds; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                short pair = colourPair(fg, bg);
                if (pair != 0 && pair < pairs_) init_pair(pair, cursesColour(fg), cursesColour(bg));
            }
        }
    }
    curs_set(0);
    cursorVisible_ = false;
    renderer_ = std::make_unique<TerminalRenderer>(terminfoCapabilities(colours_, pairs_, s.fd));
    // Curses clears the screen once and leaves stdscr untouched from here on,
    // so that its key reads never refresh over the renderer's output.
    erase();
    refresh();
    for (int sig : fatalSignals) install(sig, restoreAndDie, 0);
    for (int sig : passedSignals) install(sig, passOn, SA_RESTART);
    return std::nullopt;
}

void CursesTerminal::stop() {
    if (!started_) return;
    started_ = false;
    release();
    endwin();
    for (std::size_t i = 0; i < fatalCount; ++i) ::sigaction(fatalSignals[i], &saved_->fatal[i], nullptr);
    for (std::size_t i = 0; i < passedCount; ++i) ::sigaction(passedSignals[i], &saved_->passed[i], nullptr);
    HandlerState& s = handlerState;
    s.length = 0;
    s.haveModes = false;
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
    s.wakeRead = s.wakeWrite = -1;
    delscreen(screen_);
    screen_ = nullptr;
    renderer_.reset();
}

bool CursesTerminal::tooSmall() const { return LINES < Screen::rows || COLS < Screen::cols; }

void CursesTerminal::paint(const Screen& screen, bool cursorVisible) { emit(renderer_->draw(screen, cursorVisible)); }

void CursesTerminal::release() {
    if (renderer_) emit(renderer_->release());
}

void CursesTerminal::redrawAll() {
    // Curses clears the screen (and, after a stop, takes the terminal's
    // modes again); then the renderer draws every cell.
    release();
    erase();
    clearok(curscr, TRUE);
    refresh();
    paint(last_, cursorVisible_);
}

void CursesTerminal::show(const Screen& screen, bool cursorVisible) {
    last_ = screen;
    cursorVisible_ = cursorVisible;
    if (!started_) return;
    serviceSignals();
    if (tooSmall()) {
        waitForSize();
        return;
    }
    paint(screen, cursorVisible);
}

void CursesTerminal::suspend() {
    release();
    endwin();
    struct sigaction dfl {}, mine {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &mine);
    ::raise(SIGTSTP);
    // Here again after SIGCONT.
    ::sigaction(SIGTSTP, &mine, nullptr);
}

void CursesTerminal::serviceSignals() {
    bool stopped = false, continued = false, resized = false;
    auto drain = [&] {
        char buf[64];
        for (;;) {
            ssize_t n = ::read(handlerState.wakeRead, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] == 's') stopped = true;
                else if (buf[i] == 'c') continued = true;
                else resized = true;
            }
        }
    };
    drain();
    if (!stopped && !continued && !resized) return;
    if (stopped) {
        suspend();
        drain();  // the continue that woke the process is handled by this redraw
    } else if (continued) {
        // Stopped from outside and continued: the terminal may have been
        // used meanwhile. Leaving and taking it again sets every mode anew.
        release();
        endwin();
    }
    struct winsize ws {};
    if (::ioctl(handlerState.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resize_term(ws.ws_row, ws.ws_col);
    if (!tooSmall()) redrawAll();
    else {
        release();
        clearok(curscr, TRUE);
        refresh();
    }
}

void CursesTerminal::drawSizeMessage(bool asking) {
    std::string text = asking ? "A portfolio is in memory; what is not saved is lost. Quit? Y quits, any other key "
                                "goes back."
                              : sizeMessage(COLS, LINES);
    release();
    erase();
    int row = 0;
    for (const std::string& line : wrapWords(text, COLS)) {
        if (row >= LINES) break;
        mvaddstr(row++, 0, line.c_str());
    }
    wmove(stdscr, row < LINES ? row : LINES - 1, 0);
    curs_set(0);
    // What curses last drew may have been drawn over by the renderer.
    clearok(curscr, TRUE);
    refresh();
}

[[noreturn]] void CursesTerminal::leave() {
    erase();
    wmove(stdscr, 0, 0);
    refresh();
    throw SessionEnded{false, ""};
}

void CursesTerminal::waitForSize() {
    bool asking = false;
    while (started_ && tooSmall()) {
        drawSizeMessage(asking);
        waitForInput(-1);
        serviceSignals();
        while (auto key = takeKey()) {
            if (asking) {
                if (key->is('y')) leave();
                asking = false;
            } else if (key->is('q') || key->kind == Key::Kind::Break) {
                if (!workInMemory_ || !workInMemory_()) leave();
                asking = true;
            }
        }
    }
    if (started_) redrawAll();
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

std::optional<Key> CursesTerminal::takeKey() {
    timeout(0);
    for (;;) {
        wint_t ch = 0;
        int status = get_wch(&ch);
        if (status == ERR) return std::nullopt;
        if (auto key = decodeCursesKey(status, static_cast<unsigned>(ch))) {
            emptyReads_ = 0;
            return key;
        }
    }
}

void CursesTerminal::waitForInput(int timeoutMs, bool keys) {
    pollfd fds[2] = {{handlerState.wakeRead, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int n = ::poll(fds, keys ? 2 : 1, timeoutMs);
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) return;
        throw SessionEnded{true, std::string("cannot wait for a key: ") + std::strerror(errno)};
    }
    if (!keys || n == 0) return;
    short r = fds[1].revents;
    if (r & POLLNVAL) throw SessionEnded{true, "standard input was closed"};
    if (r & (POLLHUP | POLLERR)) throw SessionEnded{true, "the terminal hung up"};
    if (r & POLLIN) {
        int waiting = 0;
        if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)
            throw SessionEnded{true, "end of input"};
        // Input that is reported again and again and never gives a key.
        if (++emptyReads_ > 100) throw SessionEnded{true, "the terminal gives no keys"};
    }
}

std::optional<Key> CursesTerminal::readKey(int timeoutMs) {
    if (!started_) return std::nullopt;
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        serviceSignals();
        if (tooSmall()) waitForSize();
        if (auto key = takeKey()) return key;
        int wait = -1;
        if (timeoutMs >= 0) {
            wait = msLeft(deadline);
            if (wait == 0) return std::nullopt;
        }
        waitForInput(wait);
    }
}

void CursesTerminal::beep() {
    if (started_) ::beep();
}

void CursesTerminal::pause(const Screen& screen, int ms) {
    show(screen, false);
    const auto deadline = Steady::now() + std::chrono::milliseconds(ms);
    while (started_) {
        serviceSignals();
        if (tooSmall()) waitForSize();
        int wait = msLeft(deadline);
        if (wait == 0) return;
        waitForInput(wait, false);
    }
}

}  // namespace sevranto

// The terminfo entry read once: TERM checked, the capabilities and restore bytes taken.
#include "platform/terminfo.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Must stand before curses.h, which declares its wide-character functions only when this is set.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace sevranto {

namespace {

// tigetstr returns null for a capability the entry lacks and (char*)-1 for a name that is not a
// string capability; neither may be read as text.
bool usableCap(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap != '\0'; }

// A capability string with its padding marks ("$<5>") taken out: the
// terminals drawn on need no delays.
std::string withoutPadding(const char* cap) {
    std::string out;
    if (cap == nullptr) return out;
    for (const char* p = cap; *p != '\0'; ++p) {
        // Jumps to the closing '>', which the loop's own step then passes: "ab$<5>c" gives "abc".
        // A "$<" that is never closed is kept as plain text.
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

// The function holds a pointer into the loaded terminfo entry, not a copy, so it may be called
// only while that entry stays loaded. The buffer tiparm returns is reused by its next call;
// withoutPadding copies it out at once.
std::function<std::string(int)> oneParameter(const char* name) {
    char* cap = terminfoString(name);
    if (cap == nullptr) return {};
    return [cap](int n) { return withoutPadding(tiparm(cap, n)); };
}

enum class TermCheck { Unknown, CannotPlaceCursor, Drawable };

// Reads the terminfo entry of `term` without touching the terminal.
TermCheck checkTerm(const char* term, int fd) {
    // setupterm replaces the current terminal, which curses may be using, so it is remembered here
    // and put back below.
    TERMINAL* before = cur_term;
    int err = 0;
    // With an error pointer given, setupterm returns its failure instead of printing a message and
    // ending the program.
    if (setupterm(const_cast<char*>(term), fd, &err) != OK)
        return err == 1 ? TermCheck::CannotPlaceCursor : TermCheck::Unknown;  // 1: a hardcopy terminal
    // tigetflag gives 0 for an absent flag and -1 for a name that is no flag, so only a positive
    // value rules the terminal out.
    bool drawable = tigetflag(const_cast<char*>("hc")) <= 0 && tigetflag(const_cast<char*>("gn")) <= 0 &&
                    usableCap(tigetstr(const_cast<char*>("cup")));
    // The probed entry is freed only after it has stopped being current, and never when it is the
    // one that was there before.
    TERMINAL* loaded = set_curterm(before);
    if (loaded != nullptr && loaded != before) del_curterm(loaded);
    return drawable ? TermCheck::Drawable : TermCheck::CannotPlaceCursor;
}

// Takes the first candidate this system can draw on, so the advice normally names an installed
// entry. The last return is the fallback when none passes.
std::string suggestedTerm(int fd) {
    const char* inTmux = std::getenv("TMUX");
    const char* candidates[] = {inTmux != nullptr && *inTmux != '\0' ? "tmux-256color" : "xterm-256color",
                                "xterm-256color", "xterm", "vt100"};
    for (const char* c : candidates)
        if (checkTerm(c, fd) == TermCheck::Drawable) return c;
    return "xterm-256color";
}

}  // namespace

// Reads whichever entry is current, so curses must have set up the terminal first.
TerminalCapabilities readCapabilities(int colours, int pairs, int fd) {
    TerminalCapabilities caps;
    caps.colours = colours;
    caps.pairs = pairs;
    caps.autoMargin = tigetflag(const_cast<char*>("am")) > 0;
    caps.eatNewline = tigetflag(const_cast<char*>("xenl")) > 0;
    caps.moveInAttributes = tigetflag(const_cast<char*>("msgr")) > 0;
    caps.backColourErase = tigetflag(const_cast<char*>("bce")) > 0;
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
    // Both colour setters come from the same family, because one flag tells the renderer how to
    // number the arguments for both. If either is missing, both are replaced.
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
    // With OPOST and ONLCR on, the driver sends a line feed as carriage return and line feed,
    // which loses the column the renderer counts on. The capability is dropped then, and also when
    // the modes cannot be read.
    termios modes {};
    if (caps.cud1.find('\n') != std::string::npos &&
        (::tcgetattr(fd, &modes) != 0 || ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR))))
        caps.cud1.clear();
    caps.sgr0 = capString("sgr0");
    caps.bold = capString("bold");
    caps.reverse = capString("rev");
    // Standout stands in where reverse video is missing, as many terminals show it reversed.
    if (caps.reverse.empty()) caps.reverse = capString("smso");
    caps.underline = capString("smul");
    caps.hideCursor = capString("civis");
    caps.showCursor = capString("cnorm");
    caps.clearScreen = capString("clear");
    // The order matters: rmcup comes last, so the other resets are sent before the alternate
    // screen is left. Missing capabilities add nothing.
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) caps.restore += capString(name);
    return caps;
}

std::optional<std::string> terminalTypeProblem(const char* term) {
    // The entries are loaded against /dev/null, so checking TERM leaves the real terminal alone.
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

// Any text counts, so NO_COLOR=0 asks for no colours too, while an empty value does not.
bool noColourAsked() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

bool takesWindowSizeRequest(const char* term) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    // Tested before the name, since TERM may still begin with "xterm" inside a multiplexer.
    if (set("TMUX") || set("STY")) return false;
    // A prefix match, so "xterm-256color" passes as well.
    return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

}  // namespace sevranto

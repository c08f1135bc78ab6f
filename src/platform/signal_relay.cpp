// The handlers of a terminal session's signals and the state they reach.
#include "platform/signal_relay.h"

#include "platform/write_all.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sevranto {

namespace {

// What the signal handlers reach, the one state of the program outside its
// objects: a handler has no other way to it. Filled in start() and arm()
// before the handlers are installed and emptied in stop() after they are
// removed.
struct HandlerState {
    int fd = -1;  // the terminal drawn on
    // The same terminal opened again without blocking, so that the restore
    // gives up on a terminal that takes nothing without changing the
    // description the shell shares; -1 where it cannot be opened again.
    int restoreFd = -1;
    termios shellModes{};
    bool haveModes = false;
    // The terminal's restore bytes.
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

// How long the restore waits for a terminal that takes nothing (a window
// nobody draws, a pty nobody reads) before it gives up.
constexpr int restoreWaitMs = 100;

void sendRestoreBytes(const HandlerState& s) {
    int fd = s.restoreFd;
    int blockingFlags = -1;
    if (fd < 0) {
        // Without a description of its own, the shared one does not block
        // for the moment of the restore.
        fd = s.fd;
        int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && !(flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) blockingFlags = flags;
    }
    writeAll(fd, std::string_view(s.bytes, s.length), restoreWaitMs);
    if (blockingFlags >= 0) ::fcntl(fd, F_SETFL, blockingFlags);
}

void restoreAndDie(int sig) {
    const HandlerState& s = handlerState;
    if (s.length > 0) sendRestoreBytes(s);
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

}  // namespace

// The dispositions found at start, put back at stop.
struct SignalRelay::SavedDispositions {
    struct sigaction fatal[fatalCount];
    struct sigaction passed[passedCount];
};

SignalRelay::SignalRelay() : saved_(std::make_unique<SavedDispositions>()) {}

SignalRelay::~SignalRelay() { stop(); }

std::optional<std::string> SignalRelay::start(int fd) {
    if (started_) return std::nullopt;
    HandlerState& s = handlerState;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return std::string("cannot start: ") + std::strerror(errno);
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
    char name[256];
    if (::ttyname_r(fd, name, sizeof name) == 0)
        restoreFd_.reset(::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    s.fd = fd;
    s.restoreFd = restoreFd_.get();
    s.haveModes = ::tcgetattr(fd, &s.shellModes) == 0;
    s.wakeRead = wakeRead_.get();
    s.wakeWrite = wakeWrite_.get();
    s.length = 0;
    for (std::size_t i = 0; i < fatalCount; ++i) ::sigaction(fatalSignals[i], nullptr, &saved_->fatal[i]);
    for (std::size_t i = 0; i < passedCount; ++i) ::sigaction(passedSignals[i], nullptr, &saved_->passed[i]);
    started_ = true;
    return std::nullopt;
}

void SignalRelay::arm(const std::string& restore) {
    if (!started_) return;
    HandlerState& s = handlerState;
    s.length = 0;
    for (char c : restore) {
        if (s.length + 1 >= sizeof s.bytes) break;
        s.bytes[s.length++] = c;
    }
    for (int sig : fatalSignals) install(sig, restoreAndDie, 0);
    for (int sig : passedSignals) install(sig, passOn, SA_RESTART);
}

void SignalRelay::stop() {
    if (!started_) return;
    started_ = false;
    for (std::size_t i = 0; i < fatalCount; ++i) ::sigaction(fatalSignals[i], &saved_->fatal[i], nullptr);
    for (std::size_t i = 0; i < passedCount; ++i) ::sigaction(passedSignals[i], &saved_->passed[i], nullptr);
    HandlerState& s = handlerState;
    s.length = 0;
    s.haveModes = false;
    s.wakeRead = s.wakeWrite = s.restoreFd = -1;
    wakeRead_.reset();
    wakeWrite_.reset();
    restoreFd_.reset();
}

int SignalRelay::wakeFd() const { return handlerState.wakeRead; }

PendingSignals SignalRelay::pending() {
    PendingSignals p;
    char buf[64];
    for (;;) {
        ssize_t n = ::read(handlerState.wakeRead, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return p;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == 's') p.stopped = true;
            else if (buf[i] == 'c') p.continued = true;
            else p.resized = true;
        }
    }
}

void SignalRelay::suspendProcess(bool wholeGroup) {
    struct sigaction dfl {}, mine {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &mine);
    if (!wholeGroup || ::kill(0, SIGTSTP) != 0) ::raise(SIGTSTP);
    // Here again after SIGCONT.
    ::sigaction(SIGTSTP, &mine, nullptr);
}

}  // namespace sevranto

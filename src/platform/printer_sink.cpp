#include "platform/printer_sink.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "model/failure.h"
#include "platform/write_all.h"

namespace sevranto {

namespace {

// A reader that goes away while the report is written would raise SIGPIPE,
// which ends the program; while the printer is written, it is held back and
// a write fails with EPIPE instead.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        sigprocmask(SIG_BLOCK, &pipe, &old_);
    }
    ~PipeSignalHeld() {
        // A SIGPIPE raised by this printer's writes is taken away before the
        // old mask comes back.
        sigset_t pipe, pending;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        if (!wasPending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            timespec none{0, 0};
            sigtimedwait(&pipe, nullptr, &none);
        }
        sigprocmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t old_{};
    bool wasPending_ = false;
};

}  // namespace

void FilePrinter::flush() {
    if (pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    PipeSignalHeld held;
    int fd = sys_.open(path_, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) throw Failure(errno == ENXIO ? message::deviceTimeout : message::deviceFault);
    struct stat st{};
    const char* fault = nullptr;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
        fault = message::deviceFault;
    else
        switch (writeAll(sys_, fd, bytes, static_cast<int>(timeout_.count()))) {
            case WriteEnd::Written: break;
            case WriteEnd::TimedOut: fault = message::deviceTimeout; break;
            case WriteEnd::Failed: fault = message::deviceFault; break;
        }
    if (sys_.close(fd) != 0 && !fault) fault = message::deviceFault;
    if (fault) throw Failure(fault);
}

}  // namespace sevranto

#include "platform/printer_sink.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "model/failure.h"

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

// The reports are written, or the fault that stopped them.
const char* writeAll(FileSystemCalls& sys, int fd, std::string_view left, std::chrono::milliseconds timeout) {
    while (!left.empty()) {
        ssize_t n = sys.write(fd, left.data(), left.size());
        if (n > 0) {
            left.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return "Device Timeout";
            if (ready < 0) return "Device Fault";
            continue;
        }
        return "Device Fault";
    }
    return nullptr;
}

}  // namespace

void FilePrinter::flush() {
    if (pending_.empty()) return;
    std::string bytes;
    bytes.swap(pending_);
    PipeSignalHeld held;
    int fd = sys_.open(path_, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) throw Failure(errno == ENXIO ? "Device Timeout" : "Device Fault");
    struct stat st{};
    const char* fault = nullptr;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
        fault = "Device Fault";
    else
        fault = writeAll(sys_, fd, bytes, timeout_);
    if (sys_.close(fd) != 0 && !fault) fault = "Device Fault";
    if (fault) throw Failure(fault);
}

}  // namespace sevranto

#include "platform/printer_sink.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "model/failure.h"

namespace sevranto {

void FilePrinter::flush() {
    if (pending_.empty()) return;
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        pending_.clear();
        throw Failure("Device Fault");
    }
    std::string_view left = pending_;
    bool ok = true;
    while (!left.empty()) {
        ssize_t n = ::write(fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { ok = false; break; }
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) ok = false;
    pending_.clear();
    if (!ok) throw Failure("Device Fault");
}

}  // namespace sevranto

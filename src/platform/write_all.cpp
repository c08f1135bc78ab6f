// Every byte of a buffer written to a descriptor.
#include "platform/write_all.h"

#include <poll.h>

#include <cerrno>

namespace sevranto {

WriteEnd writeAll(FileSystemCalls& sys, int fd, std::string_view bytes, int waitMs) {
    while (!bytes.empty()) {
        ssize_t n = sys.write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            // A short write is normal: if 4 of 10 bytes are taken, the loop goes on with the other
            // 6.
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitMs >= 0) {
            pollfd p{fd, POLLOUT, 0};
            // The wait starts afresh each time, so waitMs limits one stall and not the whole
            // write.
            int ready = ::poll(&p, 1, waitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return WriteEnd::TimedOut;
            if (ready < 0) return WriteEnd::Failed;
            continue;
        }
        // A write of 0 bytes sets no errno, so one is given here to keep the caller from reading a
        // stale value.
        if (n == 0) errno = ENOSPC;
        return WriteEnd::Failed;
    }
    return WriteEnd::Written;
}

WriteEnd writeAll(int fd, std::string_view bytes, int waitMs) {
    FileSystemCalls system;
    return writeAll(system, fd, bytes, waitMs);
}

}  // namespace sevranto

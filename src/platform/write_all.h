// Writing every byte of a buffer to a descriptor: again after an
// interruption, and, for a descriptor that does not block, waiting a given
// time for it to take more. Safe to call in a signal handler.
#pragma once

#include <string_view>

#include "platform/system_calls.h"

namespace sevranto {

enum class WriteEnd {
    Written,   // every byte
    TimedOut,  // the descriptor took nothing for the whole wait
    Failed,    // a write failed; errno says why (ENOSPC for one that took nothing)
};

// `waitMs`: how long to wait for a descriptor that does not block to take
// more (a negative wait: a full descriptor is a failure with EAGAIN).
WriteEnd writeAll(FileSystemCalls& sys, int fd, std::string_view bytes, int waitMs = -1);
// Through the system's own calls.
WriteEnd writeAll(int fd, std::string_view bytes, int waitMs = -1);

}  // namespace sevranto

/*
 * Turns the errno of a failed file step into the message the user sees; the same error can read
 * differently when the step was creating a file.
 */
#include "platform/fault_message.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "model/failure.h"

namespace sevranto {

namespace {

// A total of zero entries says nothing about exhaustion, so it counts as false, as does a failed
// statvfs.
bool noFileEntriesLeft(const std::string& folder) {
    struct statvfs fs{};
    return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_files > 0 && (::geteuid() == 0 ? fs.f_ffree : fs.f_favail) == 0;
}

}  // namespace

const char* fileFaultMessage(FileStep step, int err, const std::string& folder) {
    const bool creating = step == FileStep::Create;
    switch (err) {
        case ENOSPC: return creating && noFileEntriesLeft(folder) ? message::tooManyFiles : message::diskFull;
        case EDQUOT: return message::diskFull;
        case EROFS:
        case EACCES:
        case EPERM: return message::diskWriteProtect;
        case EIO: return message::deviceIoError;
        default: return creating ? message::tooManyFiles : message::deviceIoError;
    }
}

}  // namespace sevranto

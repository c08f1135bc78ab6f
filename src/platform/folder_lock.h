// The lock that copies of the program sharing a folder take: an advisory
// flock on a lock file in the folder, shared while files are read, exclusive
// while a set is replaced or a killed save is recovered, and held only for
// the operation. The last holder removes the lock file, so an idle folder
// holds only the user's files.
//
// A lock file that was removed while a copy waited for it guards nothing, so
// a lock counts only once the file it was taken on is still the one at the
// lock's path. Anything else at that path (a link, a directory, a FIFO) is
// never followed, locked or removed.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/system_calls.h"
#include "platform/unique_fd.h"

namespace sevranto {

class FolderLock {
public:
    FolderLock(std::string dir, FileSystemCalls& sys);

    static constexpr const char* fileName = ".sevranto-lock";

    // Takes the lock, shared or exclusive. A copy that cannot have it by the
    // deadline gets Failure("File already open"); a lock path that holds no
    // lock file fails the read ("File not found") or the save ("Too many
    // files"). A folder that cannot keep a lock file (read-only, full) is
    // read without one, and one on a file system without locks works as for
    // one copy: both are held without a lock.
    void take(bool exclusive, std::chrono::steady_clock::time_point deadline);
    // Lets the lock go; whoever can have it alone removes the lock file.
    void release() noexcept;

    // Whether a lock is taken (false when the folder is held without one).
    bool locked() const { return static_cast<bool>(fd_); }
    bool exclusive() const { return exclusive_; }
    // Whether the lock taken is still on the file at the lock's path: false
    // once another hand removed or replaced the lock file. True when the
    // folder is held without a lock.
    bool stillHeld();

    // When something other than a lock file stands at the lock's path of
    // `dir`: a sentence for the user that says what it is and what to do.
    static std::optional<std::string> obstacleNote(const std::string& dir);

private:
    std::string lockPath() const { return dir_ + "/" + fileName; }

    std::string dir_;
    FileSystemCalls& sys_;
    UniqueFd fd_;
    bool exclusive_ = false;
};

}  // namespace sevranto

#include "platform/folder_lock.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "model/failure.h"
#include "platform/fault_message.h"
#include "platform/file_mode.h"

namespace sevranto {

namespace {

// Changes in a folder that may free its lock: files closed, removed or
// renamed away. Without inotify the wait is a short sleep.
class FolderWatch {
public:
    bool started() const { return started_; }
    void start(const std::string& dir) {
        started_ = true;
        fd_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (fd_ && ::inotify_add_watch(fd_.get(), dir.c_str(), IN_CLOSE | IN_DELETE | IN_MOVED_FROM) < 0) fd_.reset();
    }
    void wait(std::chrono::milliseconds limit) {
        if (!fd_) {
            std::this_thread::sleep_for(std::min(limit, std::chrono::milliseconds(5)));
            return;
        }
        pollfd p{fd_.get(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) > 0) {
            alignas(inotify_event) char events[4096];
            while (::read(fd_.get(), events, sizeof events) > 0) {
            }
        }
    }

private:
    bool started_ = false;
    UniqueFd fd_;
};

}  // namespace

FolderLock::FolderLock(std::string dir, FileSystemCalls& sys) : dir_(std::move(dir)), sys_(sys) {}

void FolderLock::take(bool exclusive, std::chrono::steady_clock::time_point deadline) {
    const std::string path = lockPath();
    FolderWatch watch;
    // Waits until another copy may have let the lock go: it closes or
    // removes the lock file then. A missed sign costs one short wait.
    auto wait = [&] {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) throw Failure(message::fileAlreadyOpen);
        if (!watch.started()) {
            watch.start(dir_);
            return;  // try again at once: a change before the watch began is not seen
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        watch.wait(std::min(left, std::chrono::milliseconds(20)) + std::chrono::milliseconds(1));
    };
    const char* noLockFile = exclusive ? message::tooManyFiles : message::fileNotFound;
    for (;;) {
        UniqueFd fd(sys_.open(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!fd) {
            int err = errno;
            if (err == EINTR) continue;
            if (err == ELOOP || err == EISDIR) throw Failure(noLockFile);
            // A folder that cannot take a lock file (read-only, full) is read
            // without one: no copy can be replacing files in it without one.
            if (!exclusive && (err == EACCES || err == EROFS || err == EPERM || err == ENOSPC || err == EDQUOT ||
                               err == ENOENT))
                return;
            throw Failure(exclusive ? fileFaultMessage(FileStep::Create, err, dir_) : message::tooManyFiles);
        }
        struct stat held{};
        if (sys_.fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) throw Failure(noLockFile);
        for (;;) {
            if (sys_.flock(fd.get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) break;
            int err = errno;
            if (err == EINTR) continue;
            // A file system without locks: the folder works as for one copy.
            if (err != EWOULDBLOCK) return;
            wait();
        }
        // The last holder may have removed the file while this copy waited
        // for it; a lock on a removed file guards nothing, so start again.
        struct stat onDisk{};
        if (sys_.lstat(path, &onDisk) == 0 && sameFile(onDisk, held)) {
            fd_ = std::move(fd);
            exclusive_ = exclusive;
            return;
        }
        fd.reset();
        wait();
    }
}

void FolderLock::release() noexcept {
    if (!fd_) return;
    // Whoever can have the lock alone is the last holder and removes the file.
    if (exclusive_ || sys_.flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
        struct stat held{}, onDisk{};
        if (sys_.fstat(fd_.get(), &held) == 0 && sys_.lstat(lockPath(), &onDisk) == 0 && sameFile(held, onDisk))
            sys_.unlink(lockPath());
    }
    fd_.reset();
    exclusive_ = false;
}

bool FolderLock::stillHeld() {
    if (!fd_) return true;
    struct stat held{}, onDisk{};
    return sys_.fstat(fd_.get(), &held) == 0 && held.st_nlink > 0 && sys_.lstat(lockPath(), &onDisk) == 0 &&
           sameFile(held, onDisk);
}

std::optional<std::string> FolderLock::obstacleNote(const std::string& dir) {
    const std::string path = dir == "." ? fileName : dir + "/" + fileName;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    std::string what;
    std::string remedy = "remove it";
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(st.st_size, 255)) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
        what = "a symbolic link";
        if (n >= 0) what += " to '" + std::string(target.data(), static_cast<std::size_t>(n)) + "'";
        remedy = "remove the link (what it points to is not needed)";
    } else if (S_ISDIR(st.st_mode)) {
        what = "a directory";
        remedy = "move it elsewhere, or remove it if it holds nothing you need";
    } else if (S_ISFIFO(st.st_mode)) {
        what = "a FIFO (named pipe)";
    } else if (S_ISSOCK(st.st_mode)) {
        what = "a socket";
    } else {
        what = "a device file";
    }
    return "'" + path + "' is " + what + ", where the folder's lock file belongs; the portfolio files cannot be locked " +
           "while it stands there: " + remedy + ", then try again (the lock file is made anew)";
}

}  // namespace sevranto

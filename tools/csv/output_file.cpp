/*
 * Replaces a file in one rename, so that a reader finds either the old bytes or the new ones, not
 * a part. The order carries this: check the target, write and sync a temporary in the same folder,
 * rename it, then sync the folder. Once the temporary is open, a failure up to the rename goes
 * through one cleanup that closes and unlinks; after the rename the new file stands and only the
 * folder's fault is reported.
 */
#include "csv/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "csv/errors.h"

namespace sevranto::csv {

namespace {

ToolError systemFault(const std::string& path, int err) { return ToolError{path + ": " + std::strerror(err)}; }

bool writeAll(int fd, std::string_view body) {
    while (!body.empty()) {
        ssize_t n = ::write(fd, body.data(), body.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A count of 0 sets no errno, and the caller builds its message from errno, so one is
            // put there.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        body.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void replaceFileSafely(const std::string& path, std::string_view body) {
    std::filesystem::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") throw ToolError{path + ": not a file name"};

    struct stat st{};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw ToolError{path + ": not a regular file"};

    // The bytes go to a file without a name where the file system has them,
    // so that a run killed while writing leaves nothing; it is named only
    // after it was synced, just before the rename.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    std::string temporary;
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    // These three mean that O_TMPFILE is not to be had here and a named temporary must do; any
    // other error is final.
    if (!unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw systemFault(path, errno);
    auto temporaryName = [&](int attempt) {
        return dir + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    };
    // O_EXCL refuses a name that is taken, so another run's temporary is not overwritten; the next
    // number is tried, up to 100 names.
    for (int attempt = 0; !unnamed && attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) throw systemFault(path, errno);
    }
    if (fd < 0) throw systemFault(path, EEXIST);

    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return systemFault(path, err);
    };
    // The umask has cut the mode given to open, so an existing file's bits are set again.
    if (exists && ::fchmod(fd, mode) != 0) throw fail(errno);
    if (!writeAll(fd, body)) throw fail(errno);
    if (::fsync(fd) != 0) throw fail(errno);
    if (unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        // linkat does not replace an existing name, so a taken one leads to the next number. Once
        // it succeeds, fail has a name to unlink.
        for (int attempt = 0; temporary.empty(); ++attempt) {
            std::string candidate = temporaryName(attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temporary = candidate;
            else if (errno != EEXIST || attempt == 100)
                throw fail(errno);
        }
    }
    int closed = ::close(fd);
    // Keeps fail from closing the descriptor a second time.
    fd = -1;
    if (closed != 0) throw fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw fail(errno);

    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) throw systemFault(dir, errno);
    int rc = ::fsync(dirFd);
    // Saved at once, since close may change errno.
    int err = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder; the rename stands all the same.
    if (rc != 0 && err != EINVAL) throw systemFault(dir, err);
}

}  // namespace sevranto::csv

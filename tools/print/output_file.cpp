/*
 * Sends bytes to a descriptor whose contents take the target's name only in commit, unless the
 * path is "-". open picks standard output, an unnamed file or a mkstemp name, and records the
 * choice in standardOutput_, anonymous_ and tempPath_ for the later calls. A failed write stays in
 * writeError_, which blocks further writes and makes commit fail. The destructor calls discard,
 * which undoes whatever commit did not finish.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sevranto::print {

namespace {

std::string reason(int error) { return std::strerror(error); }

// "out.prn" gives ".", "/out.prn" gives "/" and "a/out.prn" gives "a".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

// A non-empty tempPath_ means that a name on disk still has to be removed. Both fields are reset,
// so a second call does nothing.
void OutputFile::discard() {
    if (fd_ >= 0 && !standardOutput_) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool OutputFile::open(const std::string& path, dev_t notThisDevice, ino_t notThisInode, std::string& error) {
    path_ = path;
    if (path == "-") {
        standardOutput_ = true;
        fd_ = STDOUT_FILENO;
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = path + ": not a regular file";
            return false;
        }
        // Device and inode together identify a file, so another path or a link to it is caught
        // too.
        if (st.st_dev == notThisDevice && st.st_ino == notThisInode) {
            error = path + ": is the printer file itself";
            return false;
        }
    }
    folder_ = folderOf(path);
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        anonymous_ = true;
        return true;
    }
    const int tmpfileError = errno;
    // These errors count as no support for O_TMPFILE and lead to mkstemp; any other, such as
    // EACCES, ends the call.
    if (tmpfileError != EOPNOTSUPP && tmpfileError != EISDIR && tmpfileError != EINVAL) {
        error = "cannot create " + path + ": " + reason(tmpfileError);
        return false;
    }
    // A file system without unnamed files: a hidden temporary name beside the target.
    std::string name = folder_ + "/." + baseOf(path) + ".XXXXXX";
    // mkstemp replaces the X's in place, so name then holds the real file name.
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        error = "cannot create " + path + ": " + reason(errno);
        return false;
    }
    tempPath_ = name;
    // The umask can only be read by setting it, hence the second call to restore it. mkstemp
    // creates the file with mode 0600; a mask of 022 makes it 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
}

bool OutputFile::write(const unsigned char* data, std::size_t size) {
    if (!writeError_.empty()) return false;
    // A write may take only part: if 4 of 10 bytes go out, the loop goes on with the other 6.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            writeError_ = "cannot write " + path_ + ": " + reason(errno);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (!writeError_.empty()) {
        error = writeError_;
        return false;
    }
    if (standardOutput_) return true;
    if (::fsync(fd_) != 0) {
        error = "cannot write " + path_ + ": " + reason(errno);
        return false;
    }
    if (anonymous_) {
        // Give the unnamed file a temporary name, then rename it over the target.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; tempPath_.empty(); ++attempt) {
            std::string name =
                folder_ + "/." + baseOf(path_) + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
            // linkat never replaces an existing name; EEXIST moves on to the next number, up to
            // attempt 100.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempPath_ = name;
            } else if (errno != EEXIST || attempt == 100) {
                error = "cannot create " + path_ + ": " + reason(errno);
                return false;
            }
        }
    }
    if (::close(fd_) != 0) {
        // Even after a failed close the descriptor must not be closed again by discard.
        fd_ = -1;
        error = "cannot write " + path_ + ": " + reason(errno);
        return false;
    }
    fd_ = -1;
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + reason(errno);
        return false;
    }
    tempPath_.clear();
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace sevranto::print

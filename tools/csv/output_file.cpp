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

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = dir + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) throw systemFault(path, errno);
    }
    if (fd < 0) throw systemFault(path, EEXIST);

    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return systemFault(path, err);
    };
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) throw fail(errno);
    if (!writeAll(fd, body)) throw fail(errno);
    if (::fsync(fd) != 0) throw fail(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) throw fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw fail(errno);

    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) throw systemFault(dir, errno);
    int rc = ::fsync(dirFd);
    int err = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder; the rename stands all the same.
    if (rc != 0 && err != EINVAL) throw systemFault(dir, err);
}

}  // namespace sevranto::csv

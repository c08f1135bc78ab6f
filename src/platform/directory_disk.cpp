#include "platform/directory_disk.h"

#include <dirent.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "model/failure.h"

namespace sevranto {

namespace {

constexpr const char* recordHeading = "sevranto intent 1";
constexpr const char* recordEnd = "end";
// A record names three renames in a few dozen bytes; a bigger one is damaged.
constexpr std::size_t recordLimit = 64 * 1024;

std::string writeFaultMessage(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return "Disk full";
        case EROFS:
        case EACCES:
        case EPERM: return "Disk Write Protect";
        default: return "Device I/O Error";
    }
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool inGroup(gid_t gid) {
    if (gid == ::getegid()) return true;
    int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    n = ::getgroups(n, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// Judged from the mode bits alone: the superuser, whom the system lets write
// anything, is held back by a file that nobody may write.
bool writeProtected(const struct stat& st) {
    uid_t uid = ::geteuid();
    if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (st.st_uid == uid) return (st.st_mode & S_IWUSR) == 0;
    if (inGroup(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

// Opens an ordinary file for reading without ever blocking (a FIFO would
// wait for a writer); -1 when the name holds no ordinary file.
int openOrdinaryFile(const std::string& path, int extraFlags) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to `limit` bytes of an open file, or nothing when it holds more.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
    std::string body;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Failure("Device I/O Error");
        if (n == 0) return body;
        body.append(buf, static_cast<std::size_t>(n));
        if (body.size() > limit) return std::nullopt;
    }
}

struct PendingRename {
    std::string from, to;
};

// The renames of a complete record; nothing when it is damaged, which a
// record synced before it was renamed into place never is.
std::optional<std::vector<PendingRename>> parseRecord(const std::string& body) {
    std::istringstream in(body);
    std::string line;
    if (!std::getline(in, line) || line != recordHeading) return std::nullopt;
    std::vector<PendingRename> renames;
    while (std::getline(in, line)) {
        if (line == recordEnd) return renames;
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return std::nullopt;
        PendingRename r{line.substr(0, tab), line.substr(tab + 1)};
        if (!plainName(r.from) || !plainName(r.to) || r.from.rfind(DirectoryDisk::temporaryPrefix, 0) != 0 ||
            DirectoryDisk::isWorkingFile(r.to))
            return std::nullopt;
        renames.push_back(r);
    }
    return std::nullopt;
}

// The names in the directory that start with the temporaries' prefix, with
// whether each is a directory.
std::vector<std::pair<std::string, bool>> temporariesIn(const std::string& dir) {
    std::vector<std::pair<std::string, bool>> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        std::error_code typeEc;
        if (name.rfind(DirectoryDisk::temporaryPrefix, 0) == 0)
            found.emplace_back(name, e.is_directory(typeEc) && !e.is_symlink(typeEc));
    }
    return found;
}

// Changes in a folder that may free its lock: files closed, removed or
// renamed away. Without inotify the wait is a short sleep.
class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool started() const { return started_; }
    void start(const std::string& dir) {
        started_ = true;
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, dir.c_str(), IN_CLOSE | IN_DELETE | IN_MOVED_FROM) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    void wait(std::chrono::milliseconds limit) {
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::min(limit, std::chrono::milliseconds(5)));
            return;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) > 0) {
            alignas(inotify_event) char events[4096];
            while (::read(fd_, events, sizeof events) > 0) {
            }
        }
    }

private:
    bool started_ = false;
    int fd_ = -1;
};

// A file opened for reading that keeps the folder held while it is read.
class HeldFile : public ByteSource {
public:
    HeldFile(Disk& disk, const std::string& path) : hold_(disk, FolderAccess::Read), fd_(openOrdinaryFile(path, 0)) {}
    ~HeldFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    std::size_t read(char* into, std::size_t size) override {
        for (;;) {
            ssize_t n = ::read(fd_, into, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw Failure("Device I/O Error");
        }
    }

private:
    FolderHold hold_;
    int fd_;
};

}  // namespace

DirectoryDisk::DirectoryDisk(std::string dir) : DirectoryDisk(std::move(dir), ownCalls_) {}

DirectoryDisk::DirectoryDisk(std::string dir, FileSystemCalls& sys) : dir_(std::move(dir)), sys_(sys) {
    std::random_device random;
    token_ = (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

DirectoryDisk::~DirectoryDisk() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool DirectoryDisk::isWorkingFile(const std::string& name) {
    return name == intentRecordName || name == lockFileName || name.rfind(temporaryPrefix, 0) == 0;
}

// A file that cannot be created fails as a write would, except that an
// unnamed fault, or a full disk that has blocks left but no free file
// entries, means the directory is full.
std::string DirectoryDisk::createFaultMessage(int err) const {
    if (err == ENOSPC) {
        struct statvfs fs{};
        if (::statvfs(dir_.c_str(), &fs) == 0 && fs.f_files > 0 && (::geteuid() == 0 ? fs.f_ffree : fs.f_favail) == 0)
            return "Too many files";
    }
    std::string message = writeFaultMessage(err);
    return message == "Device I/O Error" && err != EIO ? "Too many files" : message;
}

void DirectoryDisk::syncDirectory(bool required) {
    int fd = sys_.open(dir_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (required) throw Failure("Device I/O Error");
        return;
    }
    int rc = sys_.fsync(fd);
    int err = errno;
    sys_.close(fd);
    // Some file systems cannot sync a directory at all; they keep it anyway.
    if (rc != 0 && err != EINVAL && required) throw Failure(writeFaultMessage(err));
}

// ---- the folder's lock ----

void DirectoryDisk::lockFile(bool exclusive, std::chrono::steady_clock::time_point deadline) {
    const std::string lockPath = path(lockFileName);
    FolderWatch watch;
    // Waits until another copy may have let the lock go: it closes or
    // removes the lock file then. A missed sign costs one short wait.
    auto wait = [&] {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) throw Failure("File already open");
        if (!watch.started()) {
            watch.start(dir_);
            return;  // try again at once: a change before the watch began is not seen
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        watch.wait(std::min(left, std::chrono::milliseconds(20)) + std::chrono::milliseconds(1));
    };
    for (;;) {
        int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err == ELOOP || err == EISDIR) throw Failure(exclusive ? "Too many files" : "File not found");
            // A folder that cannot take a lock file (read-only, full) is read
            // without one: no copy can be replacing files in it without one.
            if (!exclusive && (err == EACCES || err == EROFS || err == EPERM || err == ENOSPC || err == EDQUOT ||
                               err == ENOENT))
                return;
            throw Failure(exclusive ? createFaultMessage(err) : "Too many files");
        }
        struct stat held{};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            throw Failure(exclusive ? "Too many files" : "File not found");
        }
        for (;;) {
            if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) break;
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) {
                // A file system without locks: the folder works as for one copy.
                ::close(fd);
                return;
            }
            try {
                wait();
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        // The last holder may have removed the file while this copy waited
        // for it; a lock on a removed file guards nothing, so start again.
        struct stat onDisk{};
        if (::lstat(lockPath.c_str(), &onDisk) == 0 && sameFile(onDisk, held)) {
            lockFd_ = fd;
            exclusive_ = exclusive;
            return;
        }
        ::close(fd);
        wait();
    }
}

void DirectoryDisk::unlockFile() noexcept {
    if (lockFd_ < 0) return;
    // Whoever can have the lock alone is the last holder and removes the file.
    if (exclusive_ || ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        struct stat held{}, onDisk{};
        std::string lockPath = path(lockFileName);
        if (::fstat(lockFd_, &held) == 0 && ::lstat(lockPath.c_str(), &onDisk) == 0 && sameFile(held, onDisk))
            ::unlink(lockPath.c_str());
    }
    ::close(lockFd_);
    lockFd_ = -1;
    exclusive_ = false;
}

void DirectoryDisk::holdFolder(FolderAccess access) {
    const bool exclusive = access == FolderAccess::Replace;
    if (holds_ > 0) {
        if (exclusive && !exclusive_ && lockFd_ >= 0) throw std::logic_error("a read of the folder cannot become a save");
        ++holds_;
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + lockTimeout_;
    lockFile(exclusive, deadline);
    holds_ = 1;
    try {
        if (exclusive) {
            recoverLocked(true);
        } else if (access == FolderAccess::Read && needsRecovery()) {
            if (lockFd_ >= 0) {
                unlockFile();
                lockFile(true, deadline);
            }
            recoverLocked(false);
        }
    } catch (...) {
        unlockFile();
        holds_ = 0;
        throw;
    }
}

void DirectoryDisk::releaseFolder() noexcept {
    if (holds_ == 0 || --holds_ > 0) return;
    unlockFile();
}

// ---- recovery ----

bool DirectoryDisk::needsRecovery() const {
    struct stat st{};
    if (::lstat(path(intentRecordName).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    for (const auto& [name, isDir] : temporariesIn(dir_))
        if (!isDir) return true;
    return false;
}

void DirectoryDisk::recover() {
    FolderHold hold(*this, FolderAccess::Replace);
    recoverLocked(true);
}

void DirectoryDisk::recoverLocked(bool saving) {
    const std::string recordPath = path(intentRecordName);
    struct stat st{};
    if (::lstat(recordPath.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            std::optional<std::string> record;
            int fd = openOrdinaryFile(recordPath, O_NOFOLLOW);
            if (fd >= 0) {
                try {
                    record = readUpTo(fd, recordLimit);
                } catch (...) {
                    ::close(fd);
                    throw;
                }
                ::close(fd);
            }
            if (record) {
                if (auto renames = parseRecord(*record)) {
                    for (const PendingRename& r : *renames)
                        if (sys_.rename(path(r.from), path(r.to)) != 0 && errno != ENOENT)
                            throw Failure("Device I/O Error");
                    syncDirectory(true);
                }
            }
            if (sys_.unlink(recordPath) != 0 && errno != ENOENT) throw Failure("Device I/O Error");
            syncDirectory(false);
        } else if (saving) {
            // Something that is no record of ours (a directory, a FIFO, a
            // link) stands where the save must put its record. It is never
            // followed: it is taken away when that loses nothing, and the save
            // is refused, so the next one finds the name free.
            bool cleared = S_ISDIR(st.st_mode) ? ::rmdir(recordPath.c_str()) == 0 : ::unlink(recordPath.c_str()) == 0;
            throw Failure(cleared ? "Device I/O Error" : "Too many files");
        }
    }
    for (const auto& [name, isDir] : temporariesIn(dir_))
        if (!isDir) sys_.unlink(path(name));
}

// ---- reading ----

std::vector<std::string> DirectoryDisk::listFiles() {
    FolderHold hold(*this, FolderAccess::Read);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !isWorkingFile(name)) names.push_back(name);
    }
    return names;
}

std::unique_ptr<ByteSource> DirectoryDisk::openFile(const std::string& name) {
    if (!plainName(name) || isWorkingFile(name)) return nullptr;
    auto file = std::make_unique<HeldFile>(*this, path(name));
    if (!file->isOpen()) return nullptr;
    return file;
}

std::optional<std::string> DirectoryDisk::readFile(const std::string& name) {
    std::unique_ptr<ByteSource> file = openFile(name);
    if (!file) return std::nullopt;
    std::string body;
    char buf[4096];
    while (std::size_t n = file->read(buf, sizeof buf)) body.append(buf, n);
    return body;
}

std::optional<FileStamp> DirectoryDisk::fileStamp(const std::string& name) {
    if (!plainName(name) || isWorkingFile(name)) return std::nullopt;
    FolderHold hold(*this, FolderAccess::Read);
    struct stat st{};
    if (::stat(path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// ---- writing ----

// Writes the body to a new temporary file, synced and closed; returns its name.
std::string DirectoryDisk::createTemporary(const std::string& body, mode_t mode) {
    std::string name;
    int fd = -1;
    char token[17];
    std::snprintf(token, sizeof token, "%016llx", static_cast<unsigned long long>(token_));
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporaryPrefix + std::to_string(::getpid()) + "-" + token + "-" + std::to_string(nextTemporary_++);
        fd = sys_.open(path(name), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) throw Failure(createFaultMessage(errno));
    }
    if (fd < 0) throw Failure("Too many files");
    std::size_t done = 0;
    while (done < body.size()) {
        ssize_t n = sys_.write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : ENOSPC;
            sys_.close(fd);
            sys_.unlink(path(name));
            throw Failure(writeFaultMessage(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (sys_.fsync(fd) != 0) {
        int err = errno;
        sys_.close(fd);
        sys_.unlink(path(name));
        throw Failure(writeFaultMessage(err));
    }
    if (sys_.close(fd) != 0) {
        int err = errno;
        sys_.unlink(path(name));
        throw Failure(writeFaultMessage(err));
    }
    return name;
}

void DirectoryDisk::replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, body] : files)
        if (!plainName(name) || isWorkingFile(name)) throw Failure("Bad file number");
    FolderHold hold(*this, FolderAccess::Replace);
    // A directory in a file's place would make the renames after the commit
    // point fail for good, so it is refused before anything is written; so
    // is a FIFO or a device, which a save must not silently replace, and a
    // file the user has made read-only.
    for (const auto& [name, body] : files) {
        struct stat st{};
        if (::lstat(path(name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) throw Failure("Too many files");
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) throw Failure("Device I/O Error");
        if (::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && writeProtected(st))
            throw Failure("Disk Write Protect");
    }

    std::vector<PendingRename> renames;
    std::string recordTemp;
    auto removeTemporaries = [&] {
        for (const PendingRename& r : renames) sys_.unlink(path(r.from));
        if (!recordTemp.empty()) sys_.unlink(path(recordTemp));
    };
    try {
        for (const auto& [name, body] : files) {
            struct stat st{};
            mode_t mode = ::stat(path(name).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
            renames.push_back({createTemporary(body, mode), name});
        }
        std::string record = std::string(recordHeading) + "\n";
        for (const PendingRename& r : renames) record += r.from + "\t" + r.to + "\n";
        record += std::string(recordEnd) + "\n";
        recordTemp = createTemporary(record, 0600);
        syncDirectory(true);
        if (sys_.rename(path(recordTemp), path(intentRecordName)) != 0) throw Failure(writeFaultMessage(errno));
    } catch (...) {
        removeTemporaries();
        throw;
    }
    // The new set has won: from here a cut-off save is finished by recovery.
    syncDirectory(false);
    for (const PendingRename& r : renames)
        if (sys_.rename(path(r.from), path(r.to)) != 0) throw Failure("Device I/O Error");
    syncDirectory(false);
    if (sys_.unlink(path(intentRecordName)) != 0) throw Failure("Device I/O Error");
    syncDirectory(false);
}

}  // namespace sevranto

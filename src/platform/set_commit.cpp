#include "platform/set_commit.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "model/failure.h"
#include "platform/fault_message.h"
#include "platform/file_mode.h"
#include "platform/write_all.h"

namespace sevranto {

namespace {

constexpr const char* recordHeading = "sevranto intent 1";
constexpr const char* recordEnd = "end";
// A record names three renames in a few dozen bytes; a bigger one is damaged.
constexpr std::size_t recordLimit = 64 * 1024;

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
        if (!isPlainName(r.from) || !isPlainName(r.to) || r.from.rfind(SetCommit::temporaryPrefix, 0) != 0 ||
            SetCommit::isWorkingFile(r.to))
            return std::nullopt;
        renames.push_back(r);
    }
    return std::nullopt;
}

// The whole record, up to its limit; nothing when it holds more.
std::optional<std::string> readRecord(FileSystemCalls& sys, int fd) {
    std::string body;
    char buf[4096];
    for (;;) {
        ssize_t n = sys.read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Failure(message::deviceIoError);
        if (n == 0) return body;
        body.append(buf, static_cast<std::size_t>(n));
        if (body.size() > recordLimit) return std::nullopt;
    }
}

// The names in the directory that start with the temporaries' prefix, with
// whether each is a directory.
std::vector<std::pair<std::string, bool>> temporariesIn(const std::string& dir) {
    std::vector<std::pair<std::string, bool>> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        std::error_code typeEc;
        if (name.rfind(SetCommit::temporaryPrefix, 0) == 0)
            found.emplace_back(name, e.is_directory(typeEc) && !e.is_symlink(typeEc));
    }
    return found;
}

}  // namespace

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

SetCommit::SetCommit(std::string dir, FileSystemCalls& sys, FolderLock& lock)
    : dir_(std::move(dir)), sys_(sys), lock_(lock) {
    std::random_device random;
    token_ = (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

bool SetCommit::isWorkingFile(const std::string& name) {
    return name == recordName || name == FolderLock::fileName || name.rfind(temporaryPrefix, 0) == 0;
}

void SetCommit::syncDirectory(bool required) {
    UniqueFd fd(sys_.open(dir_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!fd) {
        if (required) throw Failure(message::deviceIoError);
        return;
    }
    int rc = sys_.fsync(fd.get());
    int err = errno;
    sys_.close(fd.release());
    // Some file systems cannot sync a directory at all; they keep it anyway.
    if (rc != 0 && err != EINVAL && required) throw Failure(fileFaultMessage(FileStep::Write, err, dir_));
}

// Opens an ordinary file for reading without ever blocking (a FIFO would
// wait for a writer) or following a link; none when the name holds no
// ordinary file.
UniqueFd SetCommit::openOrdinaryFile(const std::string& path) {
    UniqueFd fd(sys_.open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0));
    struct stat st{};
    if (fd && (sys_.fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.reset();
    return fd;
}

// ---- recovery ----

bool SetCommit::saveUnfinished() const {
    struct stat st{};
    return sys_.lstat(path(recordName), &st) == 0;
}

bool SetCommit::needsRecovery() {
    struct stat st{};
    if (sys_.lstat(path(recordName), &st) == 0 && S_ISREG(st.st_mode)) return true;
    for (const auto& [name, isDir] : temporariesIn(dir_))
        if (!isDir) return true;
    return false;
}

void SetCommit::recover(bool saving) {
    const std::string recordPath = path(recordName);
    struct stat st{};
    if (sys_.lstat(recordPath, &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            std::optional<std::string> record;
            // A record that cannot be opened now (no descriptor left) may
            // still be whole: it is kept for the next try.
            UniqueFd fd = openOrdinaryFile(recordPath);
            if (!fd && errno != ENOENT) throw Failure(message::deviceIoError);
            if (fd) record = readRecord(sys_, fd.get());
            if (record) {
                if (auto renames = parseRecord(*record)) {
                    for (const PendingRename& r : *renames)
                        if (sys_.rename(path(r.from), path(r.to)) != 0 && errno != ENOENT)
                            throw Failure(message::deviceIoError);
                    syncDirectory(true);
                }
            }
            if (sys_.unlink(recordPath) != 0 && errno != ENOENT) throw Failure(message::deviceIoError);
            syncDirectory(false);
        } else if (saving) {
            // Something that is no record of ours (a directory, a FIFO, a
            // link) stands where the save must put its record. It is never
            // followed: it is taken away when that loses nothing, and the save
            // is refused, so the next one finds the name free.
            bool cleared = S_ISDIR(st.st_mode) ? sys_.rmdir(recordPath) == 0 : sys_.unlink(recordPath) == 0;
            throw Failure(cleared ? message::deviceIoError : message::tooManyFiles);
        }
    }
    for (const auto& [name, isDir] : temporariesIn(dir_))
        if (!isDir && !inUseBySave(name)) sys_.unlink(path(name));
}

// A save under way keeps a lock on each of its temporaries, so a lock that
// cannot be had tells one that a living process still writes.
bool SetCommit::inUseBySave(const std::string& name) {
    UniqueFd fd(sys_.open(path(name), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0));
    return fd && sys_.flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// ---- replacing ----

// Writes the body to a new temporary file, synced and closed; the file
// stays locked and marked through a second descriptor.
SetCommit::Temporary SetCommit::createTemporary(const std::string& body, mode_t mode) {
    Temporary t;
    UniqueFd fd;
    char token[17];
    std::snprintf(token, sizeof token, "%016llx", static_cast<unsigned long long>(token_));
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        t.name = temporaryPrefix + std::to_string(::getpid()) + "-" + token + "-" + std::to_string(nextTemporary_++);
        fd.reset(sys_.open(path(t.name), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd && errno != EEXIST) throw Failure(fileFaultMessage(FileStep::Create, errno, dir_));
    }
    if (!fd) throw Failure(message::tooManyFiles);
    // Without locks on this file system the mark still tells the file.
    sys_.flock(fd.get(), LOCK_EX | LOCK_NB);
    t.mark.reset(sys_.duplicate(fd.get()));
    if (!t.mark) {
        int err = errno;
        fd.reset();
        sys_.unlink(path(t.name));
        throw Failure(fileFaultMessage(FileStep::Create, err, dir_));
    }
    auto fail = [&](int err) {
        fd.reset();
        if (stillOurs(t)) sys_.unlink(path(t.name));
        return Failure(fileFaultMessage(FileStep::Write, err, dir_));
    };
    if (writeAll(sys_, fd.get(), body) != WriteEnd::Written) throw fail(errno);
    if (sys_.fsync(fd.get()) != 0) throw fail(errno);
    if (sys_.close(fd.release()) != 0) throw fail(errno);
    return t;
}

// The temporary is still the file this save wrote, under its name.
bool SetCommit::stillOurs(const Temporary& t) {
    struct stat mine{}, named{};
    return sys_.fstat(t.mark.get(), &mine) == 0 && mine.st_nlink > 0 && sys_.lstat(path(t.name), &named) == 0 &&
           sameFile(mine, named);
}

// Removes the temporaries that are still this save's own, and nothing that
// another hand put under their names.
void SetCommit::removeOurs(const std::vector<Temporary>& temporaries) noexcept {
    for (const Temporary& t : temporaries)
        if (stillOurs(t)) sys_.unlink(path(t.name));
}

void SetCommit::replace(const std::vector<std::pair<std::string, std::string>>& files) {
    // A directory in a file's place would make the renames after the commit
    // point fail for good, so it is refused before anything is written; so
    // is a FIFO or a device, which a save must not silently replace, and a
    // file the user has made read-only.
    for (const auto& [name, body] : files) {
        struct stat st{};
        if (sys_.lstat(path(name), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) throw Failure(message::tooManyFiles);
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) throw Failure(message::deviceIoError);
        if (sys_.stat(path(name), &st) == 0 && S_ISREG(st.st_mode) && writeProtected(st))
            throw Failure(message::diskWriteProtect);
    }

    std::vector<Temporary> temporaries;  // the files' in the set's order, then the record's
    try {
        for (const auto& [name, body] : files) {
            struct stat st{};
            mode_t mode = sys_.stat(path(name), &st) == 0 ? (st.st_mode & 07777) : 0666;
            temporaries.push_back(createTemporary(body, mode));
        }
        std::string record = std::string(recordHeading) + "\n";
        for (std::size_t i = 0; i < files.size(); ++i) record += temporaries[i].name + "\t" + files[i].first + "\n";
        record += std::string(recordEnd) + "\n";
        temporaries.push_back(createTemporary(record, 0600));
        syncDirectory(true);
        // Another copy may have taken the folder while this one was stopped
        // (its lock file removed by hand, its temporaries cleared): then this
        // save's turn is over.
        if (!lock_.stillHeld()) throw Failure(message::deviceIoError);
        for (const Temporary& t : temporaries)
            if (!stillOurs(t)) throw Failure(message::deviceIoError);
        if (sys_.rename(path(temporaries.back().name), path(recordName)) != 0)
            throw Failure(fileFaultMessage(FileStep::Write, errno, dir_));
    } catch (...) {
        removeOurs(temporaries);
        throw;
    }
    // The new set has won: from here a cut-off save is finished by recovery.
    syncDirectory(false);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (sys_.rename(path(temporaries[i].name), path(files[i].first)) != 0) throw Failure(message::deviceIoError);
    syncDirectory(false);
    if (sys_.unlink(path(recordName)) != 0) throw Failure(message::deviceIoError);
    syncDirectory(false);
}

}  // namespace sevranto

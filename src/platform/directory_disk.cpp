/*
 * Listing, reading, stamping and replacing work inside a FolderHold, which calls holdFolder when
 * built and releaseFolder when destroyed; holds_ counts the nesting, so only the outermost hold
 * takes the lock. That first hold also runs any recovery before files are looked at, except under
 * ReadWithoutRecovery. An opened file carries its own hold, so the folder stays held until the
 * caller destroys the ByteSource.
 */
#include "platform/directory_disk.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "model/failure.h"
#include "platform/unique_fd.h"

namespace sevranto {

namespace {

// A file opened for reading that keeps the folder held while it is read.
class HeldFile : public ByteSource {
public:
    HeldFile(Disk& disk, FileSystemCalls& sys, const std::string& path) : hold_(disk, FolderAccess::Read), sys_(sys) {
        // Never blocks (a FIFO would wait for a writer); only an ordinary file is kept.
        fd_.reset(sys_.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
        struct stat st{};
        // Asks the descriptor, not the name, so the check is about the very file that will be
        // read.
        if (fd_ && (sys_.fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd_.reset();
    }
    bool isOpen() const { return static_cast<bool>(fd_); }
    std::size_t read(char* into, std::size_t size) override {
        for (;;) {
            ssize_t n = sys_.read(fd_.get(), into, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw Failure(message::deviceIoError);
        }
    }

private:
    // Declared before fd_ and so destroyed after it: the folder is still held when the descriptor
    // goes.
    FolderHold hold_;
    FileSystemCalls& sys_;
    UniqueFd fd_;
};

// A name of a file in the folder itself that is not one of the program's
// working files: the only names read, stamped or replaced.
bool isUserFileName(const std::string& name) { return isPlainName(name) && !SetCommit::isWorkingFile(name); }

}  // namespace

// Only a reference to ownCalls_ is passed on here; its place ahead of sys_, lock_ and commit_ in
// the class makes it exist before they are built.
DirectoryDisk::DirectoryDisk(std::string dir) : DirectoryDisk(std::move(dir), ownCalls_) {}

DirectoryDisk::DirectoryDisk(std::string dir, FileSystemCalls& sys)
    : dir_(std::move(dir)), sys_(sys), lock_(dir_, sys_), commit_(dir_, sys_, lock_) {}

// ---- holding the folder ----

void DirectoryDisk::holdFolder(FolderAccess access) {
    const bool exclusive = access == FolderAccess::Replace;
    if (holds_ > 0) {
        if (exclusive && !lock_.exclusive() && lock_.locked())
            throw std::logic_error("a read of the folder cannot become a save");
        ++holds_;
        return;
    }
    // One deadline covers both takes below: if the shared lock took 1.5 s of a 2 s timeout, the
    // exclusive one has 0.5 s left.
    auto deadline = std::chrono::steady_clock::now() + lockTimeout_;
    lock_.take(exclusive, deadline);
    holds_ = 1;
    try {
        if (exclusive) {
            commit_.recover(true);
        } else if (access == FolderAccess::Read && commit_.needsRecovery()) {
            if (lock_.locked()) {
                lock_.release();
                lock_.take(true, deadline);
            }
            commit_.recover(false);
        }
    } catch (...) {
        // A FolderHold whose constructor throws never runs its destructor, so the lock and the
        // count must be undone here.
        lock_.release();
        holds_ = 0;
        throw;
    }
}

void DirectoryDisk::releaseFolder() noexcept {
    // With two holds the first release leaves the count at 1 and keeps the lock; the second lets
    // it go.
    if (holds_ == 0 || --holds_ > 0) return;
    lock_.release();
}

void DirectoryDisk::recover() {
    FolderHold hold(*this, FolderAccess::Replace);
    // Needed when an outer hold exists, since a nested holdFolder only counts and recovers
    // nothing.
    commit_.recover(true);
}

// ---- reading ----

std::vector<std::string> DirectoryDisk::listFiles() {
    FolderHold hold(*this, FolderAccess::Read);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !SetCommit::isWorkingFile(name)) names.push_back(name);
    }
    return names;
}

std::unique_ptr<ByteSource> DirectoryDisk::openFile(const std::string& name) {
    if (!isUserFileName(name)) return nullptr;
    auto file = std::make_unique<HeldFile>(*this, sys_, path(name));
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
    if (!isUserFileName(name)) return std::nullopt;
    FolderHold hold(*this, FolderAccess::Read);
    struct stat st{};
    if (sys_.stat(path(name), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    return FileStamp{static_cast<long long>(st.st_size), ns(st.st_mtim), ns(st.st_ctim),
                     static_cast<unsigned long long>(st.st_ino)};
}

// ---- replacing ----

void DirectoryDisk::replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    // The names are checked before the folder is held, so one bad name refuses the whole set with
    // nothing replaced.
    for (const auto& [name, body] : files)
        if (!isUserFileName(name)) throw Failure(message::badFileNumber);
    FolderHold hold(*this, FolderAccess::Replace);
    commit_.replace(files);
}

}  // namespace sevranto

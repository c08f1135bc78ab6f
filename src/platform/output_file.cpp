/*
 * Writes an output file under cover and puts it in the target's place only at commit. The calls go
 * in the order open, write as often as needed, commit; each failure passes through fail(), which
 * records the fault and discards the unfinished file, and later writes and commits then return
 * false. The members fd_ and temporary_ say what is still to be cleaned up, so each is cleared as
 * soon as it no longer applies. open() also clears the folder of temporary names left by processes
 * that are gone.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/write_all.h"

namespace sevranto {

namespace {

// Limits how many numbered names are tried, both in open() and in commit(), when earlier ones are
// taken.
constexpr int temporaryAttempts = 100;

constexpr std::string_view temporaryMark = ".tmp-";

// For "a.csv", process 4321 and attempt 0 the name is ".a.csv.tmp-4321-0". outputTemporaryWriter()
// takes this form apart again, so the two must change together.
std::string temporaryName(const std::string& folder, const std::string& name, int attempt) {
    return folder + "/." + name + std::string(temporaryMark) + std::to_string(::getpid()) + "-" +
           std::to_string(attempt);
}

// The number of 1 to 9 digits that make up the whole text.
std::optional<long> digitsValue(std::string_view text) {
    // Nine digits at most keep the value within 32 bits, so neither the sum nor the later cast to
    // pid_t can overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<pid_t> outputTemporaryWriter(const std::string& name) {
    // The last mark is the one that counts, as the target's own name may contain the same text.
    const auto mark = name.rfind(temporaryMark);
    // A mark below index 2 would leave no target name between the leading dot and the mark.
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
    const std::string_view tail = std::string_view(name).substr(mark + temporaryMark.size());
    const auto dash = tail.find('-');
    if (dash == std::string_view::npos || !digitsValue(tail.substr(dash + 1))) return std::nullopt;
    const std::optional<long> pid = digitsValue(tail.substr(0, dash));
    // kill() takes zero and negative ids as process groups, so only a positive id may be handed
    // on.
    if (!pid || *pid <= 0) return std::nullopt;
    return static_cast<pid_t>(*pid);
}

void removeStaleOutputTemporaries(const std::string& folder) {
    std::vector<std::string> stale;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        const std::optional<pid_t> writer = outputTemporaryWriter(name);
        // Signal 0 sends nothing and only tests for the process. Just ESRCH proves it gone; EPERM
        // means it exists under another user, so its file stays.
        if (writer && ::kill(*writer, 0) != 0 && errno == ESRCH) stale.push_back(std::move(name));
    }
    // Removal waits until the listing is done, so the folder is not changed while it is being
    // read.
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

OutputFile::~OutputFile() { discard(); }

// Safe to repeat, since both members are reset. Standard output is left open for the rest of the
// program, and an unnamed file vanishes when its descriptor closes.
void OutputFile::discard() {
    if (fd_ >= 0 && !standardOutput_) sys_.close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) sys_.unlink(temporary_);
    temporary_.clear();
}

// The error arrives by value, so the calls in discard() cannot overwrite it through errno. The
// result is false so that callers can return it directly.
bool OutputFile::fail(OutputFault::Step step, int error) {
    failed_ = true;
    fault_ = {step, error};
    discard();
    return false;
}

bool OutputFile::open(const std::string& path, const OutputOptions& options) {
    path_ = path;
    if (options.standardOutputAsDash && path == "-") {
        standardOutput_ = true;
        fd_ = STDOUT_FILENO;
        return true;
    }
    const auto slash = path.rfind('/');
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // "out/a.csv" gives folder "out" and name "a.csv"; "/a.csv" gives "/", and a bare "a.csv"
    // gives ".".
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (name_.empty() || name_ == "." || name_ == "..") return fail(OutputFault::Step::badName, 0);
    removeStaleOutputTemporaries(folder_);

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return fail(OutputFault::Step::notRegular, 0);
        if (options.notThis && st.st_dev == options.notThis->device && st.st_ino == options.notThis->inode)
            return fail(OutputFault::Step::refused, 0);
        mode_ = st.st_mode & 07777;
    }

    fd_ = sys_.open(folder_, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        // A file system without unnamed files: a hidden temporary name beside the target.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(OutputFault::Step::create, errno);
        // O_EXCL refuses a name that already exists, so another file is never opened by mistake;
        // EEXIST moves on to the next number, and any other error ends the attempt.
        for (int attempt = 0; attempt < temporaryAttempts && fd_ < 0; ++attempt) {
            std::string candidate = temporaryName(folder_, name_, attempt);
            fd_ = sys_.open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_);
            if (fd_ >= 0)
                temporary_ = candidate;
            else if (errno != EEXIST)
                return fail(OutputFault::Step::create, errno);
        }
        if (fd_ < 0) return fail(OutputFault::Step::create, EEXIST);
    }
    // The umask took bits from the mode given at creation; a replaced file keeps all of its own.
    if (exists && ::fchmod(fd_, mode_) != 0) return fail(OutputFault::Step::create, errno);
    return true;
}

bool OutputFile::write(const void* data, std::size_t size) {
    if (failed_ || fd_ < 0) return false;
    if (writeAll(sys_, fd_, std::string_view(static_cast<const char*>(data), size)) != WriteEnd::Written)
        return fail(OutputFault::Step::write, errno);
    return true;
}

bool OutputFile::commit() {
    if (failed_ || fd_ < 0) return false;
    if (standardOutput_) return true;
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete contents.
    if (sys_.fsync(fd_) != 0) return fail(OutputFault::Step::write, errno);
    if (unnamed_) {
        // The unnamed file gets a temporary name only now that it is synced.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // linkat() does not replace an existing name, so the file cannot be linked straight over
        // the target; it gets a temporary name first and is renamed after that.
        for (int attempt = 0; temporary_.empty(); ++attempt) {
            std::string candidate = temporaryName(folder_, name_, attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temporary_ = candidate;
            else if (errno != EEXIST || attempt + 1 == temporaryAttempts)
                return fail(OutputFault::Step::create, errno);
        }
    }
    const int closed = sys_.close(fd_);
    // Cleared even if close failed, so that discard() does not close the same number a second
    // time.
    fd_ = -1;
    if (closed != 0) return fail(OutputFault::Step::write, errno);
    if (sys_.rename(temporary_, path_) != 0) return fail(OutputFault::Step::replace, errno);
    // The temporary name is gone after the rename. A folder fault from here on is still reported,
    // but the target already has the new contents.
    temporary_.clear();

    const int folder = sys_.open(folder_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) return fail(OutputFault::Step::syncFolder, errno);
    const int synced = sys_.fsync(folder);
    // Saved before close(), which may change errno.
    const int error = errno;
    sys_.close(folder);
    // Some file systems cannot sync a folder; the rename stands all the same.
    if (synced != 0 && error != EINVAL) return fail(OutputFault::Step::syncFolder, error);
    return true;
}

}  // namespace sevranto

#include "platform/directory_disk.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/failure.h"

namespace sevranto {

namespace {

constexpr const char* recordHeading = "sevranto intent 1";
constexpr const char* recordEnd = "end";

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

// A file that cannot be created fails as a write would, except that an
// unnamed fault means the directory is full.
std::string createFaultMessage(int err) {
    std::string message = writeFaultMessage(err);
    return message == "Device I/O Error" && err != EIO ? "Too many files" : message;
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw Failure("Device I/O Error");
    return buf.str();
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

}  // namespace

bool DirectoryDisk::isWorkingFile(const std::string& name) {
    return name == intentRecordName || name.rfind(temporaryPrefix, 0) == 0;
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

void DirectoryDisk::recover() {
    std::optional<std::string> record = readWhole(path(intentRecordName));
    if (record) {
        if (auto renames = parseRecord(*record)) {
            for (const PendingRename& r : *renames)
                if (sys_.rename(path(r.from), path(r.to)) != 0 && errno != ENOENT) throw Failure("Device I/O Error");
            syncDirectory(true);
        }
        if (sys_.unlink(path(intentRecordName)) != 0 && errno != ENOENT) throw Failure("Device I/O Error");
        syncDirectory(false);
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind(temporaryPrefix, 0) == 0) sys_.unlink(path(name));
    }
}

std::vector<std::string> DirectoryDisk::listFiles() {
    recover();
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !isWorkingFile(name)) names.push_back(name);
    }
    return names;
}

std::optional<std::string> DirectoryDisk::readFile(const std::string& name) {
    if (!plainName(name) || isWorkingFile(name)) return std::nullopt;
    recover();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path(name), ec)) return std::nullopt;
    return readWhole(path(name));
}

// Writes the body to a new temporary file, synced and closed; returns its name.
std::string DirectoryDisk::createTemporary(const std::string& body, mode_t mode) {
    std::string name;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(nextTemporary_++);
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
    recover();
    // A directory in a file's place would make the renames after the commit
    // point fail for good, so it is refused before anything is written.
    for (const auto& [name, body] : files) {
        struct stat st{};
        if (::lstat(path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw Failure("Too many files");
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
    // The new set has won: from here a cut-off save is finished by recover().
    syncDirectory(false);
    for (const PendingRename& r : renames)
        if (sys_.rename(path(r.from), path(r.to)) != 0) throw Failure("Device I/O Error");
    syncDirectory(false);
    if (sys_.unlink(path(intentRecordName)) != 0) throw Failure("Device I/O Error");
    syncDirectory(false);
}

}  // namespace sevranto

#include "csv/portfolio_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "csv/errors.h"
#include "model/failure.h"
#include "platform/directory_disk.h"
#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto::csv {

namespace {

// A save renames its files in a few milliseconds; the reader waits that
// long, a bounded number of times, for one that is under way.
constexpr int readAttempts = 40;
constexpr auto attemptPause = std::chrono::milliseconds(25);

long long mtimeNs(const struct stat& st) {
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

std::vector<std::string> ReadOnlyFolder::listFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !DirectoryDisk::isWorkingFile(name)) names.push_back(name);
    }
    return names;
}

std::optional<std::string> ReadOnlyFolder::readFile(const std::string& name) {
    if (name.find('/') != std::string::npos || DirectoryDisk::isWorkingFile(name)) return std::nullopt;
    int fd = ::open(path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Failure("Device I/O Error");
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw Failure("Device I/O Error");
        }
        if (n == 0) break;
        std::string_view got(chunk, static_cast<std::size_t>(n));
        std::size_t mark = got.find(endOfFileMark);
        bytes.append(got.substr(0, mark));
        if (mark != std::string_view::npos) break;
        if (bytes.size() > maxFileBytes) {
            ::close(fd);
            throw Failure("File too large");
        }
    }
    ::close(fd);
    read_[name] = Identity{st.st_dev, st.st_ino, st.st_size, mtimeNs(st)};
    return bytes;
}

void ReadOnlyFolder::replaceFiles(const std::vector<std::pair<std::string, std::string>>&) {
    throw Failure("Disk Write Protect");
}

void ReadOnlyFolder::holdFolder(FolderAccess access) {
    if (access == FolderAccess::Replace) throw Failure("Disk Write Protect");
    lock_.holdFolder(FolderAccess::Look);
}

bool ReadOnlyFolder::saveUnfinished() const {
    struct stat st{};
    return ::lstat(path(DirectoryDisk::intentRecordName).c_str(), &st) == 0;
}

bool ReadOnlyFolder::unchangedSinceRead() const {
    for (const auto& [name, seen] : read_) {
        struct stat st{};
        if (::stat(path(name).c_str(), &st) != 0) return false;
        if (!(Identity{st.st_dev, st.st_ino, st.st_size, mtimeNs(st)} == seen)) return false;
    }
    return true;
}

SavedPortfolio readSavedPortfolio(ReadOnlyFolder& folder, const std::string& baseName) {
    auto read = [&](const char* ext) {
        try {
            return readPortfolioFile(folder, baseName, ext);
        } catch (const Failure& f) {
            throw ToolError{baseName + "." + ext + ": " + f.message};
        }
    };
    for (int attempt = 0; attempt < readAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(attemptPause);
        std::string num, por;
        try {
            FolderHold hold(folder, FolderAccess::Look);
            if (folder.saveUnfinished()) continue;
            folder.forget();
            num = read("NUM");
            por = read("POR");
            if (folder.saveUnfinished() || !folder.unchangedSinceRead()) continue;
        } catch (const Failure& f) {
            throw ToolError{baseName + ": " + f.message};
        }

        SavedPortfolio saved;
        try {
            saved.header = readNumFile(num);
            saved.count = checkedStockCount(saved.header.stockCount);
        } catch (const Failure& f) {
            throw ToolError{baseName + ".NUM: " + f.message};
        }
        try {
            readPorFile(por, saved.count, saved.stocks);
        } catch (const Failure& f) {
            throw ToolError{baseName + ".POR: " + f.message};
        }
        return saved;
    }
    throw ToolError{baseName + ": a save of the portfolio is unfinished; load it in sevranto first"};
}

std::string outputName(ReadOnlyFolder& folder, const std::string& baseName, const std::string& ext) {
    return findFileName(folder, baseName, ext).value_or(baseName + "." + ext);
}

bool isPortfolioFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::size_t point = name.rfind('.');
    if (point == std::string::npos) return false;
    std::string ext = name.substr(point + 1);
    return sameNameIgnoringCase(ext, "NUM") || sameNameIgnoringCase(ext, "POR") || sameNameIgnoringCase(ext, "MKT");
}

}  // namespace sevranto::csv

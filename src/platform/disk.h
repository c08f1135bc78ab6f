// The current directory as the program sees it. The real disk works on a
// directory; MemoryDisk keeps files in memory for tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sevranto {

// The bytes of one open file, read front to back in pieces.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` further bytes into `into`; 0 at the end of the file.
    // Throws Failure("Device I/O Error") when the file cannot be read.
    virtual std::size_t read(char* into, std::size_t size) = 0;
};

// Bytes held in memory.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(char* into, std::size_t size) override {
        std::size_t n = std::min(size, bytes_.size() - pos_);
        std::memcpy(into, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

// What tells one version of a file from another: its size, the times of
// the last change of its contents and of the file, in nanoseconds, and the
// file itself (a file replaced by another has another inode, whatever times
// a coarse file system gives it).
struct FileStamp {
    long long size = 0;
    long long modified = 0;
    long long changed = 0;
    unsigned long long inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// How an operation uses the folder: reading files, or replacing them.
// ReadWithoutRecovery reads like Read but never finishes another copy's
// cut-off save, for a reader that changes nothing in the folder.
enum class FolderAccess { Read, Replace, ReadWithoutRecovery };

class Disk {
public:
    virtual ~Disk() = default;
    // The names of the ordinary files, as they stand on disk.
    virtual std::vector<std::string> listFiles() = 0;
    // The contents of the file with exactly this name; nothing when it does not exist.
    virtual std::optional<std::string> readFile(const std::string& name) = 0;
    // The file with exactly this name, opened for reading; nothing when no
    // ordinary file of that name exists.
    virtual std::unique_ptr<ByteSource> openFile(const std::string& name) {
        std::optional<std::string> bytes = readFile(name);
        if (!bytes) return nullptr;
        return std::make_unique<StringSource>(std::move(*bytes));
    }
    // The stamp of the ordinary file with exactly this name; nothing when it
    // does not exist or when the disk cannot tell versions apart.
    virtual std::optional<FileStamp> fileStamp(const std::string&) { return std::nullopt; }
    // Replaces or creates all the files of the set, as one step: afterwards
    // either every file holds its new contents or every file is as it was.
    // A failure throws Failure with the report's message.
    virtual void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) = 0;

    // The folder is shared with other copies of the program. An operation of
    // several steps holds it for their whole span (see FolderHold), so that
    // another copy's save never comes between them; holds nest. A disk that
    // is not shared needs no hold.
    virtual void holdFolder(FolderAccess) {}
    virtual void releaseFolder() noexcept {}
};

// Holds the folder for one operation: taken on construction (may throw
// Failure), given back on destruction.
class FolderHold {
public:
    FolderHold(Disk& disk, FolderAccess access) : disk_(disk) { disk_.holdFolder(access); }
    ~FolderHold() { disk_.releaseFolder(); }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

private:
    Disk& disk_;
};

class MemoryDisk : public Disk {
public:
    std::vector<std::string> listFiles() override {
        std::vector<std::string> names;
        for (const auto& [name, body] : files) names.push_back(name);
        return names;
    }
    std::optional<std::string> readFile(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& set) override {
        for (const auto& [name, body] : set) files[name] = body;
    }
    std::map<std::string, std::string> files;
};

}  // namespace sevranto

// The real disk: the files of one directory.
//
// A set of files is replaced crash-safely: every new file is written to a
// temporary file in the same directory and synced; then an intent record
// naming the pending renames is synced and renamed into place, which is the
// moment the new set wins; then the renames are made and the record is
// removed. Before anything is read or written, a record left by a killed
// save is finished and stray temporary files are removed, so a reader sees
// either the whole old set or the whole new one.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/disk.h"

namespace sevranto {

// The system calls the writer makes, one virtual each so that tests can make
// any of them fail. Each returns what the system call returns and sets errno.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual int open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }
    virtual ssize_t write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
    virtual int fsync(int fd) { return ::fsync(fd); }
    virtual int close(int fd) { return ::close(fd); }
    virtual int rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
    virtual int unlink(const std::string& path) { return ::unlink(path.c_str()); }
};

class DirectoryDisk : public Disk {
public:
    explicit DirectoryDisk(std::string dir) : dir_(std::move(dir)), sys_(ownCalls_) {}
    DirectoryDisk(std::string dir, FileSystemCalls& sys) : dir_(std::move(dir)), sys_(sys) {}

    // The files of the directory, without the writer's own working files.
    std::vector<std::string> listFiles() override;
    std::optional<std::string> readFile(const std::string& name) override;
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;
    const std::string& dir() const { return dir_; }

    // Finishes a save that was cut off after its commit point and removes
    // temporary files left by one cut off before it. Every other operation
    // calls it first. Throws Failure("Device I/O Error") when a pending
    // rename cannot be made.
    void recover();

    // The names of the writer's working files: they never match a portfolio
    // name, since a base name holds no point.
    static constexpr const char* intentRecordName = ".sevranto-commit";
    static constexpr const char* temporaryPrefix = ".sevranto-tmp-";
    static bool isWorkingFile(const std::string& name);

private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string createTemporary(const std::string& body, mode_t mode);
    void syncDirectory(bool required);

    std::string dir_;
    FileSystemCalls ownCalls_;
    FileSystemCalls& sys_;
    unsigned nextTemporary_ = 0;
};

}  // namespace sevranto

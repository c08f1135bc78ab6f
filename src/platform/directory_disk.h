// The real disk: the files of one directory, shared by every copy of the
// program that runs in it.
//
// A set of files is replaced crash-safely: every new file is written to a
// temporary file in the same directory and synced; then an intent record
// naming the pending renames is synced and renamed into place, which is the
// moment the new set wins; then the renames are made and the record is
// removed. A record left by a killed save is finished, and stray temporary
// files are removed, before anything is read or written, so a reader sees
// either the whole old set or the whole new one.
//
// Copies cooperate through an advisory lock (flock) on a lock file in the
// directory: shared while files are read or listed, exclusive while a set is
// replaced or a killed save is recovered, and held only for the operation.
// The last holder removes the lock file, so an idle folder holds only the
// user's files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/disk.h"
#include "platform/system_calls.h"

namespace sevranto {

class DirectoryDisk : public Disk {
public:
    explicit DirectoryDisk(std::string dir);
    DirectoryDisk(std::string dir, FileSystemCalls& sys);
    ~DirectoryDisk() override;
    DirectoryDisk(const DirectoryDisk&) = delete;
    DirectoryDisk& operator=(const DirectoryDisk&) = delete;

    // The files of the directory, without the writer's own working files.
    std::vector<std::string> listFiles() override;
    // Only an ordinary file is read: anything else at the name (a directory,
    // a FIFO, a device) is no file.
    std::optional<std::string> readFile(const std::string& name) override;
    std::unique_ptr<ByteSource> openFile(const std::string& name) override;
    std::optional<FileStamp> fileStamp(const std::string& name) override;
    // Refused, with nothing changed, when a file of the set stands on disk as
    // something other than an ordinary file ("Too many files" for a
    // directory, "Device I/O Error" otherwise) or has no write permission for
    // the user by its mode bits ("Disk Write Protect").
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;

    // Takes the folder's lock: shared to read, exclusive to replace. A copy
    // that cannot have it within the lock timeout gets
    // Failure("File already open"). A read that finds a killed save's record
    // or temporaries takes the lock exclusive and recovers first.
    void holdFolder(FolderAccess access) override;
    void releaseFolder() noexcept override;
    void setLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

    const std::string& dir() const { return dir_; }

    // Under the exclusive lock: finishes a save that was cut off after its
    // commit point and removes temporary files left by one cut off before
    // it. Throws Failure("Device I/O Error") when a pending rename cannot be
    // made.
    void recover();

    // The names of the writer's working files: they never match a portfolio
    // name, since a base name holds no point.
    static constexpr const char* intentRecordName = ".sevranto-commit";
    static constexpr const char* temporaryPrefix = ".sevranto-tmp-";
    static constexpr const char* lockFileName = ".sevranto-lock";
    static constexpr std::chrono::milliseconds defaultLockTimeout{2000};
    static bool isWorkingFile(const std::string& name);

private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string createTemporary(const std::string& body, mode_t mode);
    std::string createFaultMessage(int err) const;
    void syncDirectory(bool required);
    void lockFile(bool exclusive, std::chrono::steady_clock::time_point deadline);
    void unlockFile() noexcept;
    bool needsRecovery() const;
    // `saving`: a save clears a record name taken by something that is no
    // record, and reports it; a read leaves it alone.
    void recoverLocked(bool saving);

    std::string dir_;
    FileSystemCalls ownCalls_;
    FileSystemCalls& sys_;
    std::uint64_t token_ = 0;  // makes this copy's temporary names its own
    unsigned nextTemporary_ = 0;
    std::chrono::milliseconds lockTimeout_ = defaultLockTimeout;
    int holds_ = 0;
    bool exclusive_ = false;
    int lockFd_ = -1;  // -1 with holds_ > 0: the folder keeps no lock (read-only, or no locks)
};

}  // namespace sevranto

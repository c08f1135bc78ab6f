// The real disk: the files of one directory, shared by every copy of the
// program that runs in it. Sets are replaced through SetCommit, crash-safely
// and as one step; copies cooperate through the folder's lock (FolderLock),
// held for each operation: shared while files are read or listed, exclusive
// while a set is replaced or a killed save is recovered.
#pragma once

#include <chrono>
#include <string>

#include "platform/disk.h"
#include "platform/folder_lock.h"
#include "platform/set_commit.h"
#include "platform/system_calls.h"

namespace sevranto {

class DirectoryDisk : public Disk {
public:
    explicit DirectoryDisk(std::string dir);
    DirectoryDisk(std::string dir, FileSystemCalls& sys);
    DirectoryDisk(const DirectoryDisk&) = delete;
    DirectoryDisk& operator=(const DirectoryDisk&) = delete;

    // The files of the directory, without the writer's own working files.
    std::vector<std::string> listFiles() override;
    // Only an ordinary file is read: anything else at the name (a directory,
    // a FIFO, a device) is no file.
    std::optional<std::string> readFile(const std::string& name) override;
    std::unique_ptr<ByteSource> openFile(const std::string& name) override;
    std::optional<FileStamp> fileStamp(const std::string& name) override;
    // See SetCommit::replace for what is refused; a name with a path or of a
    // working file is "Bad file number".
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;

    // Takes the folder's lock: shared to read, exclusive to replace. A copy
    // that cannot have it within the lock timeout gets
    // Failure("File already open"). A read that finds a killed save's record
    // or temporaries takes the lock exclusive and recovers first.
    void holdFolder(FolderAccess access) override;
    void releaseFolder() noexcept override;
    void setLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

    // Under the exclusive lock: finishes or clears a killed save (see
    // SetCommit::recover).
    void recover();
    // True when a save was cut off and not yet finished.
    bool saveUnfinished() const { return commit_.saveUnfinished(); }

    static constexpr const char* intentRecordName = SetCommit::recordName;
    static constexpr const char* temporaryPrefix = SetCommit::temporaryPrefix;
    static constexpr const char* lockFileName = FolderLock::fileName;
    static constexpr std::chrono::milliseconds defaultLockTimeout{2000};

private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
    FileSystemCalls ownCalls_;
    FileSystemCalls& sys_;
    FolderLock lock_;
    SetCommit commit_;
    std::chrono::milliseconds lockTimeout_ = defaultLockTimeout;
    int holds_ = 0;  // nested holds; the lock is taken by the first and let go by the last
};

}  // namespace sevranto

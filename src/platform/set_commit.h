// A set of files in a folder replaced as one step, crash-safely: every new
// file is written to a temporary file in the same folder and synced; then an
// intent record naming the pending renames is synced and renamed into place,
// which is the moment the new set wins; then the renames are made and the
// record is removed. A record left by a killed save is finished, and stray
// temporary files are removed, before anything is read or written, so a
// reader sees either the whole old set or the whole new one.
//
// A save commits only while it still holds the folder's lock on the file at
// the lock's path and its temporaries are still the files it wrote: a save
// that was stopped while another copy took the folder over commits nothing,
// so the other copy's work is never mixed with it. A saver keeps a lock on
// each of its temporaries until it is done, and recovery leaves the
// temporaries of a save that is still under way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/system_calls.h"
#include "platform/unique_fd.h"

namespace sevranto {

// A name of a file of the folder itself: no path, no "." or "..".
bool isPlainName(const std::string& name);

class SetCommit {
public:
    // `lock` is the folder's lock, which the caller holds exclusive around
    // replace and recover.
    SetCommit(std::string dir, FileSystemCalls& sys, FolderLock& lock);

    // The names of the writer's working files: they never match a portfolio
    // name, since a base name holds no point.
    static constexpr const char* recordName = ".sevranto-commit";
    static constexpr const char* temporaryPrefix = ".sevranto-tmp-";
    static bool isWorkingFile(const std::string& name);

    // Replaces or creates the files, as one step. Refused, with nothing
    // changed, when a file of the set stands on disk as something other than
    // an ordinary file ("Too many files" for a directory, "Device I/O Error"
    // otherwise), has no write permission for the user by its mode bits
    // ("Disk Write Protect"), or when the folder's lock or a temporary was
    // taken away before the commit ("Device I/O Error": what the save wrote is
    // removed, and the set stays as the other hand left it).
    void replace(const std::vector<std::pair<std::string, std::string>>& files);

    // Whether a killed save left its record or temporaries behind.
    bool needsRecovery();
    // Finishes a save that was cut off after its commit point and removes
    // temporary files left by one cut off before it. Throws
    // Failure("Device I/O Error") when a pending rename cannot be made.
    // `saving`: a save clears a record name taken by something that is no
    // record, and reports it; a read leaves it alone.
    void recover(bool saving);
    // True when something stands at the record's name: a save was cut off
    // and not yet finished.
    bool saveUnfinished() const;

private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    struct Temporary {
        std::string name;
        UniqueFd mark;  // keeps the file's lock, and tells the file by its inode
    };
    Temporary createTemporary(const std::string& body, mode_t mode);
    void syncDirectory(bool required);
    bool stillOurs(const Temporary& t);
    void removeOurs(const std::vector<Temporary>& temporaries) noexcept;
    bool inUseBySave(const std::string& name);
    UniqueFd openOrdinaryFile(const std::string& path);

    std::string dir_;
    FileSystemCalls& sys_;
    FolderLock& lock_;
    std::uint64_t token_ = 0;  // makes this copy's temporary names its own
    unsigned nextTemporary_ = 0;
};

}  // namespace sevranto

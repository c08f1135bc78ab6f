// An output file written crash-safe. The bytes go to a file without a name in
// the target's folder (or, where the file system cannot make one, a hidden
// temporary name beside the target), which takes the target's place only at
// commit: synced, given the temporary name, renamed over the target, then the
// folder synced. Until then the target is untouched, and a run that fails
// leaves nothing behind. A run killed while its file has the temporary name
// (.NAME.tmp-PID-N, the writer's process id in it) leaves it for the next
// run in the folder to remove.
//
// A replaced file keeps its permission bits; a new one gets 0666 less the
// umask. Faults are returned as values for the caller to word.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/directory_disk.h"

namespace sevranto {

// What an output file failed at, and the system's errno where it has one.
struct OutputFault {
    enum class Step {
        badName,     // the name ends in a slash, "." or ".."
        notRegular,  // the target exists and is not a regular file
        refused,     // the target is the file the caller named in `notThis`
        create,      // the new file could not be made
        write,       // a write, the file's sync or its close failed
        replace,     // the rename over the target failed
        syncFolder,  // the target's folder could not be synced after the rename
    };
    Step step = Step::write;
    int error = 0;
};

// A file's identity, as stat gives it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

struct OutputOptions {
    bool standardOutputAsDash = false;  // "-" writes to standard output
    std::optional<FileIdentity> notThis;
};

// Removes from the folder the temporary names of output files whose writer
// is gone: the process they name no longer exists. Every tool, and the
// program, clears the folder it works in so. What cannot be removed is left.
void removeStaleOutputTemporaries(const std::string& folder);

// The process id a temporary name of an output file holds, or nothing for a
// name of any other form.
std::optional<pid_t> outputTemporaryWriter(const std::string& name);

class OutputFile {
public:
    OutputFile() : sys_(ownCalls_) {}
    explicit OutputFile(FileSystemCalls& sys) : sys_(sys) {}
    ~OutputFile();  // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, const OutputOptions& options = {});
    // After the first failure every write returns false; fault() tells why.
    bool write(const void* data, std::size_t size);
    // Syncs and renames the file over the target. On standard output it only
    // reports an earlier write fault.
    bool commit();

    // Whether an open, write or commit failed, and why.
    bool failed() const { return failed_; }
    const OutputFault& fault() const { return fault_; }
    // The target's folder, which a syncFolder fault is about.
    const std::string& folder() const { return folder_; }
    bool toStandardOutput() const { return standardOutput_; }

private:
    bool fail(OutputFault::Step step, int error);
    void discard();

    FileSystemCalls ownCalls_;
    FileSystemCalls& sys_;
    std::string path_;
    std::string folder_;
    std::string name_;
    std::string temporary_;  // the temporary name, once the file has one
    mode_t mode_ = 0666;
    int fd_ = -1;
    bool unnamed_ = false;
    bool standardOutput_ = false;
    bool failed_ = false;
    OutputFault fault_;
};

}  // namespace sevranto

// A file written crash-safe: the bytes go to a file without a name in the
// target's folder (or, where the file system cannot do that, a temporary
// name), which takes the target's place only at commit, after an fsync; the
// folder is synced after the rename. Until then the target is untouched, and a
// run that fails or is killed leaves nothing behind. "-" is standard output.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace sevranto::print {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Refuses a target that exists and is not a regular file, or that is the
    // file (device, inode) given as `notThis`. The reason goes to `error`.
    bool open(const std::string& path, dev_t notThisDevice, ino_t notThisInode, std::string& error);
    bool write(const unsigned char* data, std::size_t size);
    bool commit(std::string& error);
    // The reason of the first failed write, empty when none failed.
    const std::string& writeError() const { return writeError_; }

private:
    void discard();

    std::string path_;
    std::string folder_;
    std::string tempPath_;  // the temporary name, when the file has one
    int fd_ = -1;
    bool anonymous_ = false;
    bool standardOutput_ = false;
    std::string writeError_;
};

}  // namespace sevranto::print

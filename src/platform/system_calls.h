// The system calls that can fail a save or the folder's lock, one virtual
// each so that tests can make any of them fail. Each returns what the system
// call returns and sets errno.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace sevranto {

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual int open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }
    virtual ssize_t read(int fd, char* into, std::size_t size) { return ::read(fd, into, size); }
    virtual ssize_t write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
    virtual int fsync(int fd) { return ::fsync(fd); }
    virtual int close(int fd) { return ::close(fd); }
    virtual int rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
    virtual int unlink(const std::string& path) { return ::unlink(path.c_str()); }
    virtual int rmdir(const std::string& path) { return ::rmdir(path.c_str()); }
    virtual int flock(int fd, int operation) { return ::flock(fd, operation); }
    virtual int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
    virtual int stat(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st); }
    virtual int lstat(const std::string& path, struct stat* st) { return ::lstat(path.c_str(), st); }
    virtual int fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
};

}  // namespace sevranto

// What a file's status says: whether two are one file, and what its mode bits
// allow the user, read from the bits alone (tests and CI run as the superuser,
// whom the system lets write anything).
#pragma once

#include <sys/stat.h>

namespace sevranto {

// True when the user may not write a file of this status by its mode bits:
// the owner's, the group's or the others' write bit, whichever applies; the
// superuser is held back by a file that nobody may write.
bool writeProtected(const struct stat& st);

// True when both name the same file: one device, one inode.
inline bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace sevranto

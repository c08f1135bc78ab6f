// What a file's mode bits allow the user, read from the bits alone: tests and
// CI run as the superuser, whom the system lets write anything.
#pragma once

#include <sys/stat.h>

namespace sevranto {

// True when the user may not write a file of this status by its mode bits:
// the owner's, the group's or the others' write bit, whichever applies; the
// superuser is held back by a file that nobody may write.
bool writeProtected(const struct stat& st);

}  // namespace sevranto

/*
 * Tells from a file's mode bits alone whether the effective user is barred from writing it,
 * judging by the first class that fits: superuser, owner, group, others.
 */
#include "platform/file_mode.h"

#include <unistd.h>

#include <vector>

namespace sevranto {

namespace {

bool inGroup(gid_t gid) {
    if (gid == ::getegid()) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

}  // namespace

bool writeProtected(const struct stat& st) {
    const uid_t uid = ::geteuid();
    if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // Only the first class that fits counts: with mode 0466 the owner is barred although group and
    // others may write.
    if (st.st_uid == uid) return (st.st_mode & S_IWUSR) == 0;
    if (inGroup(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

}  // namespace sevranto

/*
 * Decides whether the caller's process group is orphaned. It first takes a snapshot of the parent,
 * group and session ids of the processes listed in /proc, then looks through the group's members
 * for one whose parent is in another group of the same session. One such parent is enough to
 * answer false.
 */
#include "platform/job_control.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <unordered_map>

namespace sevranto {

namespace {

struct ProcessIds {
    pid_t parent = 0, group = 0, session = 0;
};

// The ids in /proc/PID/stat, read after the command name, which may hold
// spaces and parentheses of its own.
bool readIds(const std::string& pid, ProcessIds& ids) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return false;
    // The last parenthesis ends the command name: in "12 (a) b) S 1 12 9" the fields read are S,
    // 1, 12 and 9.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    return static_cast<bool>(rest >> state >> ids.parent >> ids.group >> ids.session);
}

}  // namespace

bool processGroupOrphaned() {
    const pid_t group = ::getpgrp();
    const pid_t session = ::getsid(0);
    std::unordered_map<pid_t, ProcessIds> all;
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* entry = ::readdir(proc)) {
            std::string name = entry->d_name;
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            ProcessIds ids;
            // A process may end between the listing and this read; it is then left out.
            if (readIds(name, ids)) all[static_cast<pid_t>(std::stol(name))] = ids;
        }
        ::closedir(proc);
    }
    // Without /proc only the program's own parent can be asked.
    if (all.empty()) {
        pid_t parent = ::getppid();
        return ::getpgid(parent) == group || ::getsid(parent) != session;
    }
    for (const auto& [pid, ids] : all) {
        if (ids.group != group) continue;
        auto parent = all.find(ids.parent);
        // A parent that is not in the snapshot, such as id 0, cannot count as a shell.
        if (parent == all.end()) continue;
        if (parent->second.group != group && parent->second.session == session) return false;
    }
    return true;
}

}  // namespace sevranto

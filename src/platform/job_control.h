// Whether the shell can continue a stopped program: a stop is only offered
// to a process group that a job-control shell has as a job.
#pragma once

namespace sevranto {

// True when this process's group is orphaned: no member has a parent in
// another group of the same session, so nothing would ever continue it (the
// program is the first command of a terminal window or a tmux pane).
bool processGroupOrphaned();

}  // namespace sevranto

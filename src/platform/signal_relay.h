// The signals of a terminal session: every terminating signal puts the
// terminal back (its restore bytes and the shell's modes) before the process
// dies of it, giving up on a terminal that takes no more output; a stop, a continue and a resize are only noted in the handler
// and handed to the session's key wait through a pipe. The dispositions
// found before the session are put back when it ends.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace sevranto {

// What the handlers noted since it was last asked.
struct PendingSignals {
    bool stopped = false;    // SIGTSTP: the user asked to suspend
    bool continued = false;  // SIGCONT
    bool resized = false;    // SIGWINCH
    bool any() const { return stopped || continued || resized; }
};

// One session's relay; there is only one at a time, as the handlers reach
// its state through the one place a handler can.
class SignalRelay {
public:
    SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;
    ~SignalRelay();

    // Takes the terminal's modes on `fd` and the current dispositions, before
    // curses installs handlers of its own, and opens the pipe. Returns why it
    // cannot, or nothing.
    std::optional<std::string> start(int fd);
    // Installs the handlers; a terminating signal sends `restore` to the
    // terminal first.
    void arm(const std::string& restore);
    // Puts back the dispositions found at start and closes the pipe.
    void stop();

    // What the handlers noted since the last call; empties the pipe.
    PendingSignals pending();
    // The descriptor that becomes readable when something is pending.
    int wakeFd() const;
    // Stops the process as a SIGTSTP by default would, with the rest of its
    // process group when `wholeGroup` (a stop asked for at the keyboard, as
    // the terminal's own suspend key would); returns once it is continued.
    void suspendProcess(bool wholeGroup = false);

private:
    struct SavedDispositions;
    std::unique_ptr<SavedDispositions> saved_;
    UniqueFd wakeRead_, wakeWrite_;
    UniqueFd restoreFd_;  // the terminal opened again, not blocking
    bool started_ = false;
};

}  // namespace sevranto

// Work that might block for ever, run where a test can stop it: in a child
// process with a deadline.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/failure.h"

namespace sevranto::testing {

// Runs `work` in a child process and returns the text it returned, or
// "FAILURE: message" for a Failure it threw. Nothing when it did not finish
// within `limit`: the child is then killed.
inline std::optional<std::string> inChild(const std::function<std::string()>& work,
                                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::close(out[0]);
        std::string result;
        try {
            result = work();
        } catch (const Failure& f) {
            result = "FAILURE: " + f.message;
        } catch (...) {
            result = "EXCEPTION";
        }
        for (std::size_t done = 0; done < result.size();) {
            ssize_t n = ::write(out[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool finished = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) {
            finished = true;
            break;
        }
        result.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!finished) return std::nullopt;
    return result;
}

// Runs `work` in a child process, which writes a byte to the descriptor it
// is given once it is under way (and then goes on until it is killed);
// waits for that byte at most `limit`, then `delay` more, and kills the child
// with SIGKILL. Returns "" when it was killed under way, otherwise what went
// wrong.
inline std::string killWhenUnderWay(const std::function<void(int ready)>& work, std::chrono::microseconds delay,
                                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    int ready[2];
    if (::pipe(ready) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(ready[0]);
        try {
            work(ready[1]);
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    bool underWay = ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
    ::close(ready[0]);
    if (underWay) ::usleep(static_cast<useconds_t>(delay.count()));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!underWay) return "the child never got under way";
    if (!WIFSIGNALED(status)) return "the child stopped by itself";
    return "";
}

// Tells the test that the child is under way, once.
inline void tellUnderWay(int& ready) {
    if (ready < 0) return;
    if (::write(ready, "u", 1) != 1) ::_exit(1);
    ::close(ready);
    ready = -1;
}

}  // namespace sevranto::testing

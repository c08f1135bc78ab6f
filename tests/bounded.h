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

}  // namespace sevranto::testing

// The program on a terminal that takes no more output (a window nobody
// draws, a pty nobody reads) still dies of a terminating signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace sevranto {
namespace {

using namespace std::chrono_literals;

// Waits up to `limit` for the child to end; its wait status, or -1 if it is
// still there.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(10ms);
    }
}

// Writes to a descriptor that does not block until it has taken nothing for
// three rounds in a row; false if it never fills.
bool fill(int fd) {
    const std::string filler(4096, 'x');
    int quiet = 0;
    for (int round = 0; round < 400 && quiet < 3; ++round) {
        std::size_t taken = 0;
        for (std::size_t size : {filler.size(), std::size_t{256}, std::size_t{1}})
            for (ssize_t n; (n = ::write(fd, filler.data(), size)) > 0;) taken += static_cast<std::size_t>(n);
        quiet = taken == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(20ms);
    }
    return quiet == 3;
}

TEST(BlockedTerminal, ATerminatingSignalStillEndsTheProgram) {
    struct Case {
        int signal;
        bool drawing;  // a key is typed, so that the program is blocked drawing its answer
    };
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}, Case{SIGINT, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.drawing ? " while drawing" : " while waiting"));
        testing::TempFolder folder;
        std::string program = SEVRANTO_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        char term[] = "TERM=xterm-256color";
        char* envp[] = {term, nullptr};
        winsize size{25, 80, 0, 0};
        int master = -1;
        char slaveName[128] = {};
        pid_t pid = ::forkpty(&master, slaveName, nullptr, &size);
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) {
            if (::chdir(folder.path.c_str()) == 0) ::execve(argv[0], argv, envp);
            ::_exit(127);
        }
        // The title screen has been drawn when output waits on the master;
        // none of it is ever read.
        pollfd drawn{master, POLLIN, 0};
        ASSERT_EQ(::poll(&drawn, 1, 10000), 1) << "the program drew nothing";
        std::this_thread::sleep_for(300ms);
        // The rest of the terminal's output buffer is filled from beside it,
        // until it has taken nothing for a while: the kernel moves output on
        // to the master's side a little later.
        int beside = ::open(slaveName, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(beside, 0) << slaveName << ": " << std::strerror(errno);
        ASSERT_TRUE(fill(beside)) << "the terminal took everything";
        if (c.drawing) {
            ASSERT_EQ(::write(master, "1", 1), 1);
            std::this_thread::sleep_for(300ms);
        }
        ASSERT_EQ(::kill(pid, c.signal), 0);
        int status = waitFor(pid, 5000ms);
        if (status == -1) {
            ::kill(pid, SIGKILL);
            waitFor(pid, 5000ms);
            ADD_FAILURE() << "the program was still there 5 s after the signal";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
        }
        ::close(beside);
        ::close(master);
    }
}

}  // namespace
}  // namespace sevranto

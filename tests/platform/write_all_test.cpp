/*
 * Exercises writeAll against a scripted fake that forces short, interrupted and failing writes,
 * and against a real non-blocking pipe that has been filled. Both check the returned WriteEnd, and
 * errno where the write fails.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/write_all.h"

namespace sevranto {
namespace {

// Each write takes at most a few bytes, or answers with the next scripted result.
struct ScriptedWrites : FileSystemCalls {
    std::vector<int> results;  // > 0: bytes taken at most, 0: nothing taken, < 0: -errno
    std::string taken;
    ssize_t write(int, const char* data, std::size_t size) override {
        // An exhausted script takes at most 3 bytes per call, so the empty script needs at least
        // four calls for the ten digits.
        int r = results.empty() ? 3 : results.front();
        if (!results.empty()) results.erase(results.begin());
        if (r < 0) {
            errno = -r;
            return -1;
        }
        auto n = std::min<std::size_t>(size, static_cast<std::size_t>(r));
        taken.append(data, n);
        return static_cast<ssize_t>(n);
    }
};

TEST(WriteAll, EveryByteAfterShortAndInterruptedWritesAndTheFaultOtherwise) {
    struct Case {
        std::vector<int> results;
        WriteEnd end;
        int error;
        std::string taken;
    };
    // In {4, 0} four bytes go through, then a write that takes nothing counts as a failure with
    // ENOSPC.
    const Case cases[] = {
        {{}, WriteEnd::Written, 0, "0123456789"},
        {{2, -EINTR, -EINTR, 4}, WriteEnd::Written, 0, "0123456789"},
        {{4, 0}, WriteEnd::Failed, ENOSPC, "0123"},
        {{-EIO}, WriteEnd::Failed, EIO, ""},
        {{5, -EAGAIN}, WriteEnd::Failed, EAGAIN, "01234"},  // no wait asked for
    };
    for (const Case& c : cases) {
        ScriptedWrites calls;
        calls.results = c.results;
        // Cleared so that a value left by an earlier case cannot satisfy the errno check.
        errno = 0;
        EXPECT_EQ(writeAll(calls, -1, "0123456789"), c.end) << c.taken;
        if (c.end == WriteEnd::Failed) {
            EXPECT_EQ(errno, c.error) << c.taken;
        }
        EXPECT_EQ(calls.taken, c.taken);
    }
}

TEST(WriteAll, GivesUpOnADescriptorThatTakesNothingForTheWait) {
    int p[2];
    ASSERT_EQ(::pipe2(p, O_NONBLOCK | O_CLOEXEC), 0);
    const std::string chunk(1 << 16, 'x');
    // Nothing reads p[0] yet, so the pipe fills until O_NONBLOCK makes write return -1 instead of
    // blocking.
    while (::write(p[1], chunk.data(), chunk.size()) > 0) {
    }
    EXPECT_EQ(writeAll(p[1], "more", 50), WriteEnd::TimedOut);
    EXPECT_EQ(writeAll(p[1], "more"), WriteEnd::Failed);
    EXPECT_EQ(errno, EAGAIN);
    char buf[1 << 16];
    // Draining the pipe lets the call that timed out above succeed.
    EXPECT_GT(::read(p[0], buf, sizeof buf), 0);
    EXPECT_EQ(writeAll(p[1], "more", 50), WriteEnd::Written) << "room again";
    ::close(p[0]);
    ::close(p[1]);
}

}  // namespace
}  // namespace sevranto

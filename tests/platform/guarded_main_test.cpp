/*
 * Runs guardedMain with stderr caught in a temporary file, and checks that a normal return passes
 * its status through silently while a thrown value becomes status 1 and a line starting with the
 * tool's name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/guarded_main.h"

namespace sevranto {
namespace {

// The status of the guarded run and what it wrote on stderr.
std::pair<int, std::string> guarded(const std::function<int()>& run) {
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    std::FILE* capture = std::tmpfile();
    ::dup2(::fileno(capture), STDERR_FILENO);
    int status = guardedMain("tool", run);
    // Flushed while the descriptor still points at the capture, or buffered text would reach the
    // real stderr.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return {status, text};
}

TEST(GuardedMain, EveryFailureIsAMessageAndStatusOne) {
    EXPECT_EQ(guarded([] { return 7; }), std::make_pair(7, std::string()));
    EXPECT_EQ(guarded([]() -> int { throw std::bad_alloc(); }), std::make_pair(1, std::string("tool: out of memory\n")));
    EXPECT_EQ(guarded([]() -> int { throw std::length_error("basic_string::_M_create"); }),
              std::make_pair(1, std::string("tool: basic_string::_M_create\n")));
    // An int carries no what() text, so a fixed message is expected.
    EXPECT_EQ(guarded([]() -> int { throw 42; }), std::make_pair(1, std::string("tool: unexpected failure\n")));
}

}  // namespace
}  // namespace sevranto

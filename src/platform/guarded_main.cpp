#include "platform/guarded_main.h"

#include <cstdio>
#include <exception>
#include <new>

namespace sevranto {

namespace {

// stdio, not iostream: writing the message must not allocate or throw.
void report(std::string_view tool, const char* message) noexcept {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), message);
}

}  // namespace

int guardedMain(std::string_view tool, const std::function<int()>& run) noexcept {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        report(tool, "out of memory");
    } catch (const std::exception& e) {
        report(tool, e.what());
    } catch (...) {
        report(tool, "unexpected failure");
    }
    return 1;
}

}  // namespace sevranto

// The outermost frame of a command-line tool: whatever the run throws ends it
// with the tool's name, a message on stderr and status 1, never with an
// uncaught exception (and never with std::terminate's abort).
#pragma once

#include <functional>
#include <string_view>

namespace sevranto {

// The run's own status, or 1 after "TOOL: out of memory", "TOOL: " and the
// exception's text, or "TOOL: unexpected failure".
int guardedMain(std::string_view tool, const std::function<int()>& run) noexcept;

}  // namespace sevranto

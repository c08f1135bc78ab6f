// A tool's work once its command line is read, with every fault it throws
// reported on standard error after the tool's name.
#pragma once

#include <functional>
#include <string>

#include "platform/command_line.h"

namespace sevranto::csv {

// Removes the temporaries an earlier cut-off output left in the current
// folder, then runs WORK and returns its status. A UsageError is shown with
// the usage line (status 2); an InputError as "TOOL: INPUT:LINE[:COLUMN]:
// message"; a ToolError or Failure as "TOOL: message", each followed by what
// holds the folder's lock when something does (status 1).
int runReported(const char* tool, const CommandLine& commandLine, const std::string& input,
                const std::function<int()>& work);

}  // namespace sevranto::csv

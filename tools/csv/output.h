// Where the tools' results go: a file written crash-safe, or standard output.
#pragma once

#include <string>
#include <string_view>

namespace sevranto::csv {

// Writes `body` crash-safe to `path`, or to standard output for "-". Throws
// ToolError naming the file and the system's reason.
void writeOutput(const std::string& path, std::string_view body);

}  // namespace sevranto::csv

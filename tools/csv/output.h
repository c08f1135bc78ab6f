// Where the tools' results go: a file written crash-safe, or standard output.
#pragma once

#include <string>
#include <string_view>

#include "storage/owned_names.h"

namespace sevranto::csv {

// Writes `body` crash-safe to `path`, or to standard output for "-". Throws
// ToolError naming the file and the system's reason.
void writeOutput(const std::string& path, std::string_view body);

// An output that is a file of the program's, or one the user may not write, is
// refused before any work: throws UsageError. Standard output ("-") is taken.
void checkOutput(const std::string& path, OutputKind kind);

// NAME as a base name of 1 to 8 characters, no point, as the program takes it;
// otherwise throws UsageError calling it WHAT ("portfolio name").
std::string checkedBaseName(const std::string& name, const char* what);

}  // namespace sevranto::csv

// What the tool reports when its work fails. Each is printed after the
// tool's name on stderr and ends the run with status 1.
#pragma once

#include <string>

namespace sevranto::csv {

// A fault in a CSV file at a line (from 1) and a column (from 1; 0 when the
// fault belongs to the whole line or the file).
struct InputError {
    long line = 0;
    int column = 0;
    std::string message;
};

// A fault of the command line found once it is read: printed with the
// usage line, and the status is 2.
struct UsageError {
    std::string message;
};

// A fault that names its own file: "SEVRANTO.NUM: File not found".
struct ToolError {
    std::string message;
};

}  // namespace sevranto::csv

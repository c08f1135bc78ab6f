#include "csv/output.h"

#include <cstring>

#include "csv/errors.h"
#include "platform/output_file.h"

namespace sevranto::csv {

void writeOutput(const std::string& path, std::string_view body) {
    OutputFile file;
    const OutputOptions dash{.standardOutputAsDash = true, .notThis = {}};
    if (file.open(path, dash) && file.write(body.data(), body.size()) && file.commit()) return;
    const OutputFault& fault = file.fault();
    if (file.toStandardOutput()) throw ToolError{"standard output: write error"};
    switch (fault.step) {
        case OutputFault::Step::badName: throw ToolError{path + ": not a file name"};
        case OutputFault::Step::notRegular: throw ToolError{path + ": not a regular file"};
        case OutputFault::Step::syncFolder: throw ToolError{file.folder() + ": " + std::strerror(fault.error)};
        default: throw ToolError{path + ": " + std::strerror(fault.error)};
    }
}

}  // namespace sevranto::csv

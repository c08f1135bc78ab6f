/*
 * Joins the tools' errors to the program's own output code: a fault, refusal or Failure reported
 * there is thrown on from here as a ToolError when a write fails, or as a UsageError when a name
 * is refused beforehand.
 */
#include "csv/output.h"

#include <cstring>

#include "csv/errors.h"
#include "model/failure.h"
#include "platform/output_file.h"
#include "storage/file_names.h"

namespace sevranto::csv {

void writeOutput(const std::string& path, std::string_view body) {
    OutputFile file;
    const OutputOptions dash{.standardOutputAsDash = true, .notThis = {}};
    if (file.open(path, dash) && file.write(body.data(), body.size()) && file.commit()) return;
    const OutputFault& fault = file.fault();
    // Asked before the fault's step is looked at, because standard output has no file name or
    // folder to report.
    if (file.toStandardOutput()) throw ToolError{"standard output: write error"};
    switch (fault.step) {
        case OutputFault::Step::badName: throw ToolError{path + ": not a file name"};
        case OutputFault::Step::notRegular: throw ToolError{path + ": not a regular file"};
        // The folder is named here, not the file, since it is the folder's sync that failed.
        case OutputFault::Step::syncFolder: throw ToolError{file.folder() + ": " + std::strerror(fault.error)};
        default: throw ToolError{path + ": " + std::strerror(fault.error)};
    }
}

void checkOutput(const std::string& path, OutputKind kind) {
    if (path == "-") return;
    if (auto why = outputRefusal(".", path, kind)) throw UsageError{path + " " + *why};
}

std::string checkedBaseName(const std::string& name, const char* what) {
    try {
        return baseNameFrom(name);
    } catch (const Failure&) {
        throw UsageError{std::string("bad ") + what + " '" + name + "': 1 to 8 characters, no point"};
    }
}

}  // namespace sevranto::csv

/*
 * Each catch clause except the one for usage only prints and then leaves the try block, so those
 * faults share the lock note and the status 1 at the end. An exception of another type passes
 * through to the caller.
 */
#include "csv/tool_run.h"

#include <iostream>

#include "csv/errors.h"
#include "model/failure.h"
#include "platform/folder_lock.h"
#include "platform/output_file.h"

namespace sevranto::csv {

int runReported(const char* tool, const CommandLine& commandLine, const std::string& input,
                const std::function<int()>& work) {
    removeStaleOutputTemporaries(".");
    try {
        return work();
    } catch (const UsageError& e) {
        return commandLine.usageFault(e.message);
    } catch (const InputError& e) {
        std::cerr << tool << ": " << input << ":" << e.line;
        if (e.column > 0) std::cerr << ":" << e.column;
        std::cerr << ": " << e.message << "\n";
    } catch (const ToolError& e) {
        std::cerr << tool << ": " << e.message << "\n";
    } catch (const Failure& e) {
        std::cerr << tool << ": " << e.message << "\n";
    }
    if (auto note = FolderLock::obstacleNote(".")) std::cerr << tool << ": " << *note << "\n";
    return 1;
}

}  // namespace sevranto::csv

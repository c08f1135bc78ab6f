// Writing an output file crash-safely: a temporary file in the same folder,
// synced, renamed over the target, then the folder synced. A failed write
// leaves neither the temporary nor a changed target; the bytes are written
// to a file without a name where the file system allows, so that even a run
// killed while writing leaves nothing behind.
#pragma once

#include <string>
#include <string_view>

namespace sevranto::csv {

// Replaces or creates the file at `path` with `body`. An existing file keeps
// its permission bits; a new one gets 0666 less the umask. Throws ToolError
// naming the file, also when the target exists and is not a regular file.
void replaceFileSafely(const std::string& path, std::string_view body);

}  // namespace sevranto::csv

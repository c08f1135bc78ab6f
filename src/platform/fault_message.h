// The error report's message for a file operation the system refused, from
// its errno.
#pragma once

#include <string>

namespace sevranto {

enum class FileStep {
    Create,  // making a new file in a folder
    Write,   // writing, syncing, closing or renaming one
};

// A failed write is "Disk full" for a full disk or quota, "Disk Write
// Protect" for a file system or file that may not be written, and "Device
// I/O Error" otherwise. A file that cannot be created fails as a write
// would, except that an unnamed fault, or a full disk that has blocks left
// but no free file entries in `folder`, means the directory is full: "Too
// many files".
const char* fileFaultMessage(FileStep step, int err, const std::string& folder);

}  // namespace sevranto

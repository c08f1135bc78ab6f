/*
 * Works out the sample folder from the running program's own path, and falls back to the
 * configured folder when that path or folder can't be found.
 */
#include "app/sample_folder.h"

#include <filesystem>
#include <system_error>

namespace sevranto {

std::string installedSampleFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    if (!error) {
        // /usr/bin/sevranto gives /usr/share/sevranto/examples.
        const fs::path beside = program.parent_path().parent_path() / "share" / "sevranto" / "examples";
        if (fs::is_directory(beside, error)) return beside.string();
    }
    return SEVRANTO_SAMPLE_FOLDER;
}

}  // namespace sevranto

/*
 * Judges an output path first by its last part alone, whether or not such a file exists, then by
 * the mode of the file found there.
 */
#include "html/output_name.h"

#include <sys/stat.h>

#include <filesystem>

#include "storage/file_names.h"

namespace sevranto::html {

namespace {

constexpr const char* ownExtensions[] = {"NUM", "POR", "MKT", "NEW", "ADD"};
constexpr const char* printerFile = "PRINTER.PRN";
constexpr std::string_view folderFilePrefix = ".sevranto-";

bool programFile(const std::string& name) {
    if (sameNameIgnoringCase(name, printerFile) || name.starts_with(folderFilePrefix)) return true;
    const std::size_t point = name.rfind('.');
    // A leading point starts no extension, and only the last point counts: "a.b.por" is judged by
    // "por".
    if (point == std::string::npos || point == 0) return false;
    const std::string ext = name.substr(point + 1);
    for (const char* own : ownExtensions)
        if (sameNameIgnoringCase(ext, own)) return true;
    return false;
}

}  // namespace

std::optional<std::string> refusedOutput(const std::string& path) {
    if (programFile(std::filesystem::path(path).filename().string()))
        return "refusing to write the program's file '" + path + "'";
    // One write bit of the three is enough to pass, whoever owns the file. stat follows a symbolic
    // link, so the target's mode counts.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return "refusing to write over the write-protected file '" + path + "'";
    return std::nullopt;
}

}  // namespace sevranto::html

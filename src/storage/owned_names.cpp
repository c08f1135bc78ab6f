/*
 * Judges an output path in stages: by the name given, by the name a symbolic link leads to, by the
 * identity of the file already there, and last by its mode bits. The first stage that objects
 * supplies the phrase returned. The order matters because following a link replaces both the path
 * and the file status that the later stages look at.
 */
#include "storage/owned_names.h"

#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/file_mode.h"
#include "storage/file_names.h"

namespace sevranto {

namespace {

namespace fs = std::filesystem;

// The lock, the commit record and the save's temporaries all start so.
constexpr std::string_view workingFilePrefix = ".sevranto-";

// Why a file of this name belongs to the program, or nothing.
std::optional<std::string> ownedName(std::string_view name, OutputKind kind) {
    // The last point counts, so A.B.NUM has the extension NUM; a name without a point gets an
    // empty one, which matches none of those below.
    const auto point = name.rfind('.');
    const std::string_view ext = point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
    auto extIs = [ext](std::string_view e) { return sameNameIgnoringCase(ext, e); };
    if (extIs("NUM") || extIs("POR") || extIs("MKT")) return "is a portfolio file";
    if (extIs("NEW") && kind != OutputKind::dayFile) return "is a day's file for the program (.NEW)";
    if (extIs("ADD") && kind != OutputKind::extraStocks) return "is a file of extra stocks for the program (.ADD)";
    if (sameNameIgnoringCase(name, "PRINTER.PRN") && kind != OutputKind::printer) return "is the printer file";
    if (name.size() >= workingFilePrefix.size() &&
        sameNameIgnoringCase(name.substr(0, workingFilePrefix.size()), workingFilePrefix))
        return "is a working file of the program";
    return std::nullopt;
}

// The program's file in the folder that is the file `st` under another name.
std::optional<std::string> ownedFileAlike(const fs::path& folder, const struct stat& st, OutputKind kind) {
    std::error_code error;
    // With the error_code forms a folder that cannot be listed ends the walk instead of throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        struct stat other {};
        // stat follows links, so an owned name that is itself a symbolic link is compared by the
        // file it leads to.
        if (ownedName(name, kind) && ::stat(it->path().c_str(), &other) == 0 && sameFile(st, other)) return name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> outputRefusal(const std::string& folder, const std::string& name, OutputKind kind) {
    const fs::path path = !name.empty() && name[0] == '/' ? fs::path(name) : fs::path(folder) / name;
    if (auto why = ownedName(path.filename().string(), kind)) return why;
    struct stat st {};
    // lstat looks at the link itself, so a link to nothing still goes on to the link check below,
    // while a name with no entry is accepted here.
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    fs::path file = path;
    if (S_ISLNK(st.st_mode)) {
        std::error_code error;
        file = fs::canonical(path, error);
        // stat refills st from the target, so the identity and mode checks below judge the file
        // that would be written, not the link.
        if (error || ::stat(file.c_str(), &st) != 0) {
            // A link to nothing yet: what writing would create.
            const fs::path target = fs::read_symlink(path, error);
            if (auto why = ownedName(target.filename().string(), kind); why && !error)
                return "leads to " + target.string() + ", which " + *why;
            return std::nullopt;
        }
        if (auto why = ownedName(file.filename().string(), kind)) return "leads to " + file.string() + ", which " + *why;
    }
    // For a link this is the target's folder, not the link's; a bare name has no parent and means
    // the current directory.
    const fs::path where = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto owned = ownedFileAlike(where, st, kind)) return "is the file " + *owned + " under another name";
    if (S_ISREG(st.st_mode) && writeProtected(st)) return "is write-protected";
    return std::nullopt;
}

}  // namespace sevranto

// sevranto-replay: runs the program headless from a key file, prints to a
// printer file as the program prints, and dumps the final screen.
//
//   sevranto-replay [--dir DIR] [--clock "MM-DD-YYYY HH:MM:SS[.hh]"] [--printer FILE]
//                   [--screen FILE] KEYFILE
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/command_line.h"
#include "platform/directory_disk.h"
#include "platform/file_mode.h"
#include "platform/guarded_main.h"
#include "platform/output_file.h"
#include "platform/write_all.h"
#include "screens/program/headless.h"
#include "storage/owned_names.h"

using namespace sevranto;
namespace fs = std::filesystem;

namespace {

constexpr const char* usageLine =
    "usage: sevranto-replay [-h] [-V] [--dir DIR] [--clock \"MM-DD-YYYY HH:MM:SS[.hh]\"] [--printer FILE] "
    "[--screen FILE] KEYFILE";

constexpr const char* helpLines =
    "Runs Sevranto without a terminal: the keys of KEYFILE (one byte a key; 13 or 10 is Return,\n"
    "8 Backspace, 3 Control-C, a 0 byte and the next byte one extended key; - reads standard\n"
    "input) are typed into the program in the folder DIR, with the clock standing still.\n"
    "Example: sevranto-replay --dir portfolio --clock \"02-28-1985 23:59:59.50\" --screen - keys\n"
    "See the manual page: man sevranto.\n";

// Why `path` cannot be written to, or an empty text when it can. A file that
// does not exist yet needs a folder that takes new files.
std::string whyUnwritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (writeProtected(st)) return "permission denied";
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return std::strerror(errno);
        ::close(fd);
        return {};
    }
    if (errno != ENOENT) return std::strerror(errno);
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) != 0) return "no folder " + folder + " (" + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (writeProtected(st)) return "the folder " + folder + " is read-only";
    return {};
}

// Whether the WHAT file PATH may be written: not when it is REFUSED (a
// phrase after "it") or the system would not take it, which is said on
// standard error.
bool writable(const char* what, const std::string& path, const std::optional<std::string>& refused) {
    std::string why = refused ? "it " + *refused : whyUnwritable(path);
    if (why.empty()) return true;
    std::cerr << "sevranto-replay: cannot write the " << what << " file '" << path << "': " << why << "\n";
    return false;
}

bool written(int fd, std::string_view bytes) { return writeAll(fd, bytes) == WriteEnd::Written; }

// Writes the screen dump. A regular file (or a new one) is replaced in one
// step, as every output file is; a device or a pipe takes the bytes as they
// are.
bool writeScreen(const std::string& path, const std::string& body) {
    if (path == "-") return written(STDOUT_FILENO, body);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = written(fd, body);
        return ::close(fd) == 0 && ok;
    }
    OutputFile file;
    if (file.open(path) && file.write(body.data(), body.size()) && file.commit()) return true;
    errno = file.fault().error;
    return false;
}

}  // namespace

static int run(int argc, char** argv) {
    std::string dir = ".", printerFile, screenFile, keyFile, clock;
    CommandLine commandLine("sevranto-replay", SEVRANTO_VERSION, usageLine, helpLines);
    CLI::App& app = commandLine.app();
    app.add_option("--dir", dir, "The portfolio folder (default: the current folder)")->type_name("DIR");
    app.add_option("--clock", clock, "The clock, e.g. --clock \"02-28-1985 23:59:59.50\" (default: now)")
        ->type_name("TIME");
    app.add_option("--printer", printerFile, "Appends each report as it is printed (default: DIR/PRINTER.PRN)")
        ->type_name("FILE");
    app.add_option("--screen", screenFile,
                   "Writes the last screen: 25 rows, \"--\", 25 rows of colours, the cursor (- for standard output)")
        ->type_name("FILE");
    app.add_option("KEYFILE", keyFile, "The keys to type, - for standard input")->type_name("");
    if (auto status = commandLine.parse(argc, argv)) return *status;
    LocalTime now = SystemClock().now();
    if (!clock.empty()) {
        if (auto t = parseLocalTime(clock)) now = *t;
        else
            return commandLine.usageFault("bad --clock '" + clock +
                                          "', expected \"MM-DD-YYYY HH:MM:SS\" or \"MM-DD-YYYY HH:MM:SS.hh\"");
    }
    if (keyFile.empty()) return commandLine.usageFault("no key file given");

    // Everything the run needs is checked before it starts.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::cerr << "sevranto-replay: --dir '" << dir << "' is not a folder\n";
        return 2;
    }
    if (printerFile.empty()) printerFile = dir + "/PRINTER.PRN";
    if (!writable("printer", printerFile, outputRefusal(".", printerFile, OutputKind::printer))) return 2;
    if (!screenFile.empty() && screenFile != "-") {
        std::optional<std::string> refused = outputRefusal(".", screenFile, OutputKind::other);
        std::error_code e1, e2, e3;
        if (!refused && (fs::equivalent(screenFile, printerFile, e1) ||
                         fs::weakly_canonical(screenFile, e2) == fs::weakly_canonical(printerFile, e3)))
            refused = "is the printer file";
        if (!writable("screen", screenFile, refused)) return 2;
    }
    std::string keys;
    {
        std::ifstream in(keyFile == "-" ? "/dev/stdin" : keyFile, std::ios::binary);
        if (!in) {
            std::cerr << "sevranto-replay: cannot read the key file '" << keyFile << "'\n";
            return 2;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        keys = buf.str();
    }

    removeStaleOutputTemporaries(dir);
    DirectoryDisk disk(dir);
    FilePrinter printer(printerFile);
    Headless program(disk, now, printer);
    // The keys are decoded as the program asks for them.
    std::size_t at = 0;
    program.run([&]() -> std::optional<Key> {
        if (at >= keys.size()) return std::nullopt;
        return keyFromBytes(keys, at);
    });

    if (auto note = FolderLock::obstacleNote(dir)) std::cerr << "sevranto-replay: " << *note << "\n";
    if (!screenFile.empty() && !writeScreen(screenFile, program.screen().dump())) {
        std::cerr << "sevranto-replay: cannot write the screen file '" << screenFile << "': " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) { return guardedMain("sevranto-replay", [&] { return run(argc, argv); }); }

// A temporary folder for the tests that write real files, removed with all it
// holds, and the few file and command helpers those tests share.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace sevranto::testing {

struct TempFolder {
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sevranto-folder-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        path = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// The folder a tool runs in, and one beside it for what the tool prints.
struct ToolFolder {
    TempFolder temp;
    std::filesystem::path dir = std::filesystem::path(temp.path) / "folder";
    std::filesystem::path outputs = std::filesystem::path(temp.path) / "outputs";
    ToolFolder() {
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(outputs);
    }
};

// Every entry of the folder, hidden ones included.
inline std::set<std::string> rawNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The whole file; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The regular files below the folder (through links too), by their names
// relative to it, with their bytes.
inline std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().lexically_relative(dir).string()] = slurp(e.path());
    return files;
}

// Writes the file anew with exactly these bytes.
inline void put(const std::filesystem::path& path, const std::string& body) {
    std::ofstream(path, std::ios::binary) << body;
}

// Copies the sample portfolio's files from examples/ into the folder.
inline void copyExamples(const std::filesystem::path& to) {
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SEVRANTO_SOURCE_DIR) / "examples"))
        if (e.is_regular_file()) std::filesystem::copy_file(e.path(), to / e.path().filename());
}

// How a command ended: its exit status (-1 when a signal ended it) and what it
// wrote on standard output and standard error.
struct CommandRun {
    int status = -1;
    std::string out, err;
};

// Runs the shell command with standard input from /dev/null, its standard
// output and error kept in the files "stdout" and "stderr" of the folder
// `scratch`. The command sets its own time limit (timeout).
inline CommandRun runCommand(const std::string& command, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout", err = scratch / "stderr";
    const std::string line = command + " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(line.c_str());
    return CommandRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

}  // namespace sevranto::testing

#include "platform/directory_disk.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/failure.h"

namespace sevranto {

std::vector<std::string> DirectoryDisk::listFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
        if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    return names;
}

std::optional<std::string> DirectoryDisk::readFile(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// A plain writer for now; the crash-safe set writer replaces it.
void DirectoryDisk::replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, body] : files) {
        std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
        out << body;
        if (!out) throw Failure("Device I/O Error");
    }
}

}  // namespace sevranto

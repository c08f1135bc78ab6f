// The current directory as the program sees it. The real disk works on a
// directory; MemoryDisk keeps files in memory for tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sevranto {

class Disk {
public:
    virtual ~Disk() = default;
    // The names of the ordinary files, as they stand on disk.
    virtual std::vector<std::string> listFiles() = 0;
    // The contents of the file with exactly this name; nothing when it does not exist.
    virtual std::optional<std::string> readFile(const std::string& name) = 0;
    // Replaces or creates all the files of the set, as one step: afterwards
    // either every file holds its new contents or every file is as it was.
    // A failure throws Failure with the report's message.
    virtual void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) = 0;
};

class MemoryDisk : public Disk {
public:
    std::vector<std::string> listFiles() override {
        std::vector<std::string> names;
        for (const auto& [name, body] : files) names.push_back(name);
        return names;
    }
    std::optional<std::string> readFile(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& set) override {
        for (const auto& [name, body] : set) files[name] = body;
    }
    std::map<std::string, std::string> files;
};

}  // namespace sevranto

// The real disk: the files of one directory.
#pragma once

#include <string>

#include "platform/disk.h"

namespace sevranto {

class DirectoryDisk : public Disk {
public:
    explicit DirectoryDisk(std::string dir) : dir_(std::move(dir)) {}
    std::vector<std::string> listFiles() override;
    std::optional<std::string> readFile(const std::string& name) override;
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace sevranto

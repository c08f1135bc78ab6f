// The portfolio files as the tool sees them: read, never written. A save by
// the program in the same folder is never seen half done.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>

#include "model/portfolio.h"
#include "platform/directory_disk.h"
#include "platform/disk.h"

namespace sevranto::csv {

// The files of a folder, read only. A file is read up to its byte 26, at
// most maxFileBytes; only regular files are read, and a FIFO never blocks.
class ReadOnlyFolder : public Disk {
public:
    explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)), lock_(dir_) {}
    std::vector<std::string> listFiles() override;
    std::optional<std::string> readFile(const std::string& name) override;
    // Throws Failure("Disk Write Protect"): this folder is never written.
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;
    // The folder's lock, shared, as the program takes it to read; a save of
    // another copy is then never under way. A killed save is left for the
    // program to finish.
    void holdFolder(FolderAccess access) override;
    void releaseFolder() noexcept override { lock_.releaseFolder(); }

    // True when a save of the program has not finished its renames.
    bool saveUnfinished() const;
    // True when every file read since the last forget() is still the file
    // that was read (a save replaces files by renaming new ones over them).
    bool unchangedSinceRead() const;
    void forget() { read_.clear(); }

    static constexpr std::size_t maxFileBytes = 16 << 20;

private:
    struct Identity {
        dev_t dev;
        ino_t ino;
        off_t size;
        long long mtimeNs;
        bool operator==(const Identity&) const = default;
    };
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
    DirectoryDisk lock_;
    std::map<std::string, Identity> read_;
};

// The portfolio NAME as saved: its .NUM header, and its stocks 1 to the
// count from the .POR file. Throws ToolError naming the file and the
// program's own message ("SEVRANTO.POR: Input past end").
struct SavedPortfolio {
    PortfolioHeader header;
    int count = 0;
    OneBased<StockRecord, maxStocks> stocks;
};
SavedPortfolio readSavedPortfolio(ReadOnlyFolder& folder, const std::string& baseName);

// The name to write BASE.EXT under in the folder: an existing file that
// matches it without regard to case keeps its own spelling.
std::string outputName(ReadOnlyFolder& folder, const std::string& baseName, const std::string& ext);

// True for a name with the extension of a portfolio file (.NUM, .POR, .MKT)
// in any case: the tool never writes one.
bool isPortfolioFileName(const std::string& path);

}  // namespace sevranto::csv

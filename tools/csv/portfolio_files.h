// The portfolio files as the tool sees them: read, never written. A save by
// the program in the same folder is never seen half done.
#pragma once

#include <string>

#include "model/portfolio.h"
#include "platform/directory_disk.h"
#include "platform/disk.h"

namespace sevranto::csv {

// The files of a folder, read only, as the program reads them: only regular
// files, a FIFO never blocks, and every read holds the folder's lock shared,
// so another copy's save is never seen half done. A save that was cut off is
// left for the program to finish.
class ReadOnlyFolder : public Disk {
public:
    explicit ReadOnlyFolder(std::string dir) : disk_(std::move(dir)) {}
    std::vector<std::string> listFiles() override;
    std::optional<std::string> readFile(const std::string& name) override;
    std::unique_ptr<ByteSource> openFile(const std::string& name) override;
    // Throws Failure("Disk Write Protect"): this folder is never written.
    void replaceFiles(const std::vector<std::pair<std::string, std::string>>& files) override;
    void holdFolder(FolderAccess access) override;
    void releaseFolder() noexcept override { disk_.releaseFolder(); }

    // True when a save of the program was cut off and not yet finished.
    bool saveUnfinished() const;

private:
    DirectoryDisk disk_;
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

}  // namespace sevranto::csv

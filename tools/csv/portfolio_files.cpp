/*
 * Puts a read-only face on a folder's disk and reads a saved portfolio through it. A request to
 * replace is refused, and for any other access the disk underneath is held for reading without
 * recovery. readSavedPortfolio keeps one hold over its whole work, so the header and the stocks
 * come from the same save, and it turns a Failure into a ToolError naming the portfolio or the
 * file.
 */
#include "csv/portfolio_files.h"

#include "csv/errors.h"
#include "model/failure.h"
#include "platform/directory_disk.h"
#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto::csv {

std::vector<std::string> ReadOnlyFolder::listFiles() {
    FolderHold hold(*this, FolderAccess::ReadWithoutRecovery);
    return disk_.listFiles();
}

std::optional<std::string> ReadOnlyFolder::readFile(const std::string& name) {
    FolderHold hold(*this, FolderAccess::ReadWithoutRecovery);
    return disk_.readFile(name);
}

std::unique_ptr<ByteSource> ReadOnlyFolder::openFile(const std::string& name) {
    FolderHold hold(*this, FolderAccess::ReadWithoutRecovery);
    return disk_.openFile(name);
}

void ReadOnlyFolder::replaceFiles(const std::vector<std::pair<std::string, std::string>>&) {
    throw Failure(message::diskWriteProtect);
}

void ReadOnlyFolder::holdFolder(FolderAccess access) {
    if (access == FolderAccess::Replace) throw Failure(message::diskWriteProtect);
    disk_.holdFolder(FolderAccess::ReadWithoutRecovery);
}

bool ReadOnlyFolder::saveUnfinished() const { return disk_.saveUnfinished(); }

SavedPortfolio readSavedPortfolio(ReadOnlyFolder& folder, const std::string& baseName) {
    auto fail = [&](const std::string& what, const Failure& f) { return ToolError{baseName + what + ": " + f.message}; };
    SavedPortfolio saved;
    try {
        FolderHold hold(folder, FolderAccess::ReadWithoutRecovery);
        // Asked under the hold and before a file is opened, since the two files of a cut-off save
        // need not belong together.
        if (folder.saveUnfinished())
            throw ToolError{baseName + ": a save of the portfolio is unfinished; load it in sevranto first"};
        try {
            ItemReader num = openPortfolioFile(folder, baseName, "NUM");
            saved.header = readNumFile(num);
            // The header's count tells readPorFile how many stocks to take, so .NUM has to be read
            // first.
            saved.count = checkedStockCount(saved.header.stockCount);
        } catch (const Failure& f) {
            throw fail(".NUM", f);
        }
        try {
            ItemReader por = openPortfolioFile(folder, baseName, "POR");
            readPorFile(por, saved.count, saved.stocks);
        } catch (const Failure& f) {
            throw fail(".POR", f);
        }
    } catch (const Failure& f) {
        // For a Failure outside the two files, such as one from taking the hold; the message then
        // has the base name alone.
        throw fail("", f);
    }
    return saved;
}

}  // namespace sevranto::csv

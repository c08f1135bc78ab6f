#include "storage/portfolio_set.h"

#include <utility>
#include <vector>

#include "model/failure.h"
#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto {

namespace {

// The market file is looked up under the spelling the saver writes, so that
// where two files differ only in case a load reads the one a save replaces.
constexpr const char* marketExtension = "MKT";

// Names that differ only in case are one set.
std::string setKey(const std::string& base) {
    std::string key = base;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The set's version on disk now, from its .NUM of that name; nothing when
// it has no .NUM or the disk cannot tell versions apart. Called with the
// folder held.
std::optional<SetVersion> versionOnDisk(Disk& disk, const std::optional<std::string>& num) {
    if (!num) return std::nullopt;
    std::optional<FileStamp> stamp = disk.fileStamp(*num);
    if (!stamp) return std::nullopt;
    SetVersion v;
    v.size = stamp->size;
    v.modified = stamp->modified;
    v.changed = stamp->changed;
    v.inode = stamp->inode;
    try {
        std::unique_ptr<ByteSource> file = disk.openFile(*num);
        if (file) {
            ItemReader r(std::move(file));
            r.number();
            v.stamp = r.text();
        }
    } catch (const Failure&) {
        // A damaged .NUM has no stamp; its size and time still tell.
    }
    return v;
}

}  // namespace

// Stored fields of rows 1 to the count are replaced; every other field and
// row keeps its value, and so does the selection, less the picks beyond the
// new count.
void loadPortfolio(ProgramState& state, Disk& disk, const std::string& name) {
    std::string base = baseNameFrom(name);
    FolderHold hold(disk, FolderAccess::Read);
    // The three files and the version come from one listing, taken under the hold.
    const std::vector<std::string> listing = disk.listFiles();
    ItemReader numFile = openPortfolioFile(disk, listing, base, "NUM");
    PortfolioHeader header = readNumFile(numFile);
    int count = checkedStockCount(header.stockCount);
    auto stocks = state.stocks;
    ItemReader porFile = openPortfolioFile(disk, listing, base, "POR");
    readPorFile(porFile, count, stocks);
    auto market = state.market;
    ItemReader mktFile = openPortfolioFile(disk, listing, base, marketExtension);
    readMktFile(mktFile, market);
    std::optional<SetVersion> version = versionOnDisk(disk, findFileName(listing, base, "NUM"));

    state.header = std::move(header);
    state.stocks = std::move(stocks);
    state.market = std::move(market);
    state.portfolioName = name;
    state.currentStock = static_cast<float>(marketDays + 1);
    state.dropPicksBeyondCount();
    state.unsavedChanges = false;
    if (version) state.knownSets[setKey(base)] = *version;
    else state.knownSets.erase(setKey(base));
}

std::optional<SetVersion> savePortfolio(ProgramState& state, Disk& disk) {
    std::string base = baseNameFrom(state.portfolioName);
    FolderHold hold(disk, FolderAccess::Replace);
    // The three names come from one listing, taken under the hold.
    std::vector<std::string> listing = disk.listFiles();
    auto known = state.knownSets.find(setKey(base));
    std::optional<SetVersion> now = versionOnDisk(disk, findFileName(listing, base, "NUM"));
    if (known != state.knownSets.end() && now && !(*now == known->second)) return now;

    std::string numName = nameToWrite(listing, base, "NUM");
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(nameToWrite(listing, base, "POR"), porFileText(state));
    files.emplace_back(numName, numFileText(state.header));
    files.emplace_back(nameToWrite(listing, base, marketExtension), mktFileText(state));
    disk.replaceFiles(files);
    state.currentStock = static_cast<float>(marketDays + 1);
    state.unsavedChanges = false;
    if (std::optional<SetVersion> saved = versionOnDisk(disk, numName)) state.knownSets[setKey(base)] = *saved;
    return std::nullopt;
}

void acceptSetVersion(ProgramState& state, const SetVersion& seen) {
    state.knownSets[setKey(baseNameFrom(state.portfolioName))] = seen;
}

}  // namespace sevranto

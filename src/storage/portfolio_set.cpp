#include "storage/portfolio_set.h"

#include <utility>
#include <vector>

#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto {

namespace {

// The market file is looked up under the spelling the saver writes, so that
// where two files differ only in case a load reads the one a save replaces.
constexpr const char* marketExtension = "MKT";

// An existing file whose name matches without regard to case is replaced
// under its own name rather than given a twin.
std::string nameOnDisk(Disk& disk, const std::string& base, const char* ext) {
    return findFileName(disk, base, ext).value_or(base + "." + ext);
}

}  // namespace

// Stored fields of rows 1 to the count are replaced; every other field and
// row keeps its value, and so does the selection, less the picks beyond the
// new count.
void loadPortfolio(ProgramState& state, Disk& disk, const std::string& name) {
    std::string base = baseNameFrom(name);
    PortfolioHeader header = readNumFile(readPortfolioFile(disk, base, "NUM"));
    int count = checkedStockCount(header.stockCount);
    auto stocks = state.stocks;
    readPorFile(readPortfolioFile(disk, base, "POR"), count, stocks);
    auto market = state.market;
    readMktFile(readPortfolioFile(disk, base, marketExtension), market);

    state.header = std::move(header);
    state.stocks = std::move(stocks);
    state.market = std::move(market);
    state.portfolioName = name;
    state.currentStock = static_cast<float>(marketDays + 1);
    state.dropPicksBeyondCount();
}

void savePortfolio(ProgramState& state, Disk& disk) {
    std::string base = baseNameFrom(state.portfolioName);
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(nameOnDisk(disk, base, "POR"), porFileText(state));
    files.emplace_back(nameOnDisk(disk, base, "NUM"), numFileText(state.header));
    files.emplace_back(nameOnDisk(disk, base, marketExtension), mktFileText(state));
    disk.replaceFiles(files);
    state.currentStock = static_cast<float>(marketDays + 1);
}

}  // namespace sevranto

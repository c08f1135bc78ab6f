#include "storage/portfolio_files.h"

#include <utility>
#include <vector>

#include "shell/failure.h"
#include "shell/inner_menu.h"
#include "storage/file_format.h"
#include "storage/file_names.h"

namespace sevranto {

namespace {

constexpr const char* defaultPortfolio = "SEVRANTO";
// The market file is looked up under the spelling the saver writes, so that
// where two files differ only in case a load reads the one a save replaces.
constexpr const char* marketExtension = "MKT";

// Reads the three files into copies and replaces the portfolio in memory only
// when all three were read in full, so a failed load changes nothing. Stored
// fields of rows 1 to the count are replaced; every other field and row keeps
// its value, and so does the selection, less the picks beyond the new count.
void loadPortfolio(ProgramState& state, Io& io, const std::string& name) {
    std::string base = baseNameFrom(name);
    PortfolioHeader header = readNumFile(readPortfolioFile(io.disk, base, "NUM"));
    int count = checkedStockCount(header.stockCount);
    auto stocks = state.stocks;
    readPorFile(readPortfolioFile(io.disk, base, "POR"), count, stocks);
    auto market = state.market;
    readMktFile(readPortfolioFile(io.disk, base, marketExtension), market);

    state.header = std::move(header);
    state.stocks = std::move(stocks);
    state.market = std::move(market);
    state.portfolioName = name;
    state.currentStock = static_cast<float>(marketDays + 1);
    state.dropPicksBeyondCount();
}

// An existing file whose name matches without regard to case is replaced
// under its own name rather than given a twin.
std::string nameOnDisk(Io& io, const std::string& base, const char* ext) {
    return findFileName(io.disk, base, ext).value_or(base + "." + ext);
}

void savePortfolio(ProgramState& state, Io& io) {
    std::string base = baseNameFrom(state.portfolioName);
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(nameOnDisk(io, base, "POR"), porFileText(state));
    files.emplace_back(nameOnDisk(io, base, "NUM"), numFileText(state.header));
    files.emplace_back(nameOnDisk(io, base, marketExtension), mktFileText(state));
    io.disk.replaceFiles(files);
    state.currentStock = static_cast<float>(marketDays + 1);
}

}  // namespace

Next loadMenu(ProgramState& state, Io& io) {
    Console& con = io.con;
    for (;;) {
        con.clearPromptLine().text("Sevranto Other Files Quit ").endLine();
        Key key = con.waitKey();
        if (key.is('s')) {
            con.clearPromptLine().text("Loading...").endLine();
            loadPortfolio(state, io, defaultPortfolio);
            return Next::CommandLine;
        }
        if (key.is('q')) return Next::MainMenu;
        if (key.is('f')) {
            con.clear();
            showDirectoryListing(io);
        } else if (key.is('o')) {
            con.clearPromptLine();
            state.enteredName = con.readText("Portfolio name [no ext, .POR assumed] RTN aborts: ");
            if (state.enteredName.empty()) continue;
            con.clearPromptLine().text("Loading...");
            loadPortfolio(state, io, state.enteredName);
            return Next::CommandLine;
        }
    }
}

void saveDialog(ProgramState& state, Io& io) {
    Console& con = io.con;
    const std::string oldName = state.portfolioName;
    const std::string oldDate = state.header.portfolioDate;
    bool sameName = false;
    if (state.portfolioName.empty()) {
        state.menuKey = "n";
        con.clearPromptLine();
    } else {
        con.clearPromptLine().text("Save as ").text(state.portfolioName).text(" (Y/N): ").endLine();
        Key key = con.waitKey();
        state.menuKey = key.text();
        state.header.portfolioDate = io.clock.dateText() + " " + io.clock.timeText();
        sameName = key.is('y');
    }
    if (!sameName) {
        con.at(promptLine, 1);
        state.enteredName = con.readText("Enter new name.  RTN aborts: ");
        if (state.enteredName.empty()) return;
        state.portfolioName = state.enteredName;
    }
    try {
        savePortfolio(state, io);
    } catch (const Failure&) {
        state.portfolioName = oldName;
        state.header.portfolioDate = oldDate;
        throw;
    }
}

}  // namespace sevranto

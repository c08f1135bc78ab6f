// A portfolio folder as a user of sevranto-csv has it: the portfolio
// SEVRANTO saved by the program, its files named in mixed case, the tool run
// in it, and the program loading the portfolio and importing what the tool
// wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory_disk.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"
#include "temp_folder.h"

namespace sevranto::testing {

// Stock n is priced 10 n with a volume of 100 n hundreds, 100 shares, bought at 8 n.
inline ProgramState portfolioOf(const std::vector<std::string>& tickers) {
    ProgramState state;
    state.header.stockCount = static_cast<int>(tickers.size());
    state.header.portfolioDate = "03-06-1985 17:00:00";
    state.header.marketRoePe = 1.5f;
    for (int n = 1; n <= state.header.stockCount; ++n) {
        StockRecord& s = state.stock(n);
        s.ticker = tickers[static_cast<std::size_t>(n) - 1];
        s.exchName = "NYSE " + s.ticker;
        s.buyPrice = 8.0f * n;
        s.curPrice = 10.0f * n;
        s.todayVolume = 100.0f * n;
        s.numShares = 100;
        s.earnPerShare = 1;
        s.bookValPerShare = 5;
        s.salesPerShare = 10;
    }
    return state;
}

struct CsvFolder : ToolFolder {
    explicit CsvFolder(const ProgramState& state) {
        put(dir / "sevranto.num", numFileText(state.header));
        put(dir / "Sevranto.por", porFileText(state));
        put(dir / "SEVRANTO.MKT", mktFileText(state));
    }

    CommandRun tool(const std::string& args) {
        return runCommand("cd '" + dir.string() + "' && timeout 30 '" SEVRANTO_CSV "' " + args, outputs);
    }
    // The program loads SEVRANTO with L and S and imports the day with N.
    ProgramState imported(const std::string& dayFile) {
        DirectoryDisk disk(dir.string());
        Headless h(disk);
        h.run("lsn" + dayFile + "<ret>");
        EXPECT_TRUE(h.con.reports().empty());
        return h.state;
    }
    // The program loads SEVRANTO and appends `count` stocks from SEVRANTO.ADD with X.
    ProgramState added(int count) {
        DirectoryDisk disk(dir.string());
        Headless h(disk);
        h.run("lsx<ret>" + std::to_string(count) + "<ret>");
        EXPECT_TRUE(h.con.reports().empty());
        return h.state;
    }
};

}  // namespace sevranto::testing

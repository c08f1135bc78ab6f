// The directory disk under the program: a save killed at any moment leaves
// a set the next load reads whole.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "bounded.h"
#include "platform/directory_disk.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"
#include "temp_folder.h"

namespace sevranto {
namespace {

using FileSet = std::vector<std::pair<std::string, std::string>>;
using TempDir = testing::TempFolder;
using testing::rawNames;

ProgramState generation(int gen) {
    ProgramState st;
    st.header = {3, "gen " + std::to_string(gen), 1, 13, 14};
    for (int k = 1; k <= 3; ++k) {
        st.stocks[k].ticker = "G" + std::to_string(k);
        st.stocks[k].exchName = std::string(700 * k, 'x');
        st.stocks[k].curPrice = static_cast<float>(gen);
    }
    for (int r = 1; r <= marketDays; ++r) st.market[r].dowClose = static_cast<float>(gen);
    return st;
}

FileSet filesOf(const ProgramState& st) {
    return {{"K.POR", porFileText(st)}, {"K.NUM", numFileText(st.header)}, {"K.MKT", mktFileText(st)}};
}

// Saves in a child that is killed at random moments; after every kill the
// next load finds one whole set, never a mix, and never an older one. The
// child tells when its first save is done, so every run kills it while it
// saves, however fast the machine is.
TEST(DirectoryDisk, KillDuringSavesNeverMixesSets) {
    TempDir d;
    DirectoryDisk(d.path).replaceFiles(filesOf(generation(0)));
    std::mt19937 rng(1985);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    const int wanted = 150;
    int last = 0;
    int runs = 0;
    std::set<int> seen;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(300);
    for (; runs < wanted && std::chrono::steady_clock::now() < deadline; ++runs) {
        std::string killed = testing::killWhenUnderWay(
            [&](int ready) {
                DirectoryDisk disk(d.path);
                for (int gen = last + 1;; ++gen) {
                    disk.replaceFiles(filesOf(generation(gen)));
                    testing::tellUnderWay(ready);
                }
            },
            std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(killed, "") << "run " << runs;

        DirectoryDisk disk(d.path);
        Headless h(disk);
        h.run("loK<ret>", Next::MainMenu);
        ASSERT_TRUE(h.con.reports().empty()) << "run " << runs << ": " << h.con.reports().front();
        const std::string& date = h.state.header.portfolioDate;
        int gen = std::stoi(date.substr(4));
        ASSERT_GT(gen, last) << "run " << runs << ": the child's first save was kept";
        for (int k = 1; k <= 3; ++k) ASSERT_EQ(h.state.stocks[k].curPrice, gen) << "run " << runs << " stock " << k;
        for (int r = 1; r <= marketDays; ++r) ASSERT_EQ(h.state.market[r].dowClose, gen) << "run " << runs;
        EXPECT_EQ(rawNames(d.path), (std::set<std::string>{"K.MKT", "K.NUM", "K.POR"})) << "run " << runs;
        last = gen;
        seen.insert(gen);
    }
    EXPECT_EQ(runs, wanted) << "the runs did not finish within the deadline";
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("runs", runs);
    RecordProperty("generations", last);
    RecordProperty("milliseconds", static_cast<int>(ms));
    std::cout << "[ figures  ] " << runs << " kills in " << ms << " ms, " << last << " saves made\n";
}

}  // namespace
}  // namespace sevranto

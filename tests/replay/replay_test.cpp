// Each folder under tests/cases is one scenario:
//   keys     the keys, in the text notation of platform/keys.h
//   clock    optional: "MM-DD-YYYY HH:MM:SS", or with hundredths
//            "MM-DD-YYYY HH:MM:SS.hh" (default 03-07-1985 09:30:00)
//   files/   optional: the files of the working directory before the run;
//            a file named "examples" instead copies the sample portfolio
//   screen   the expected screen dump at the end
//   printer  optional: the expected printer bytes
//   after/   optional: files that must be in the working directory after the run
//   ends     optional: the keys end the program, by the confirmed Quit (or
//            by Control-C when the file says "break"); without it the
//            program must still be waiting for a key when they run out
// SEVRANTO_UPDATE_CASES=1 writes the outputs of this build as the expected ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/directory_disk.h"
#include "screens/program/headless.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

const fs::path casesDir = fs::path(SEVRANTO_SOURCE_DIR) / "tests" / "cases";

using testing::copyExamples;
using testing::put;
using testing::slurp;
using testing::TempFolder;

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    if (fs::exists(casesDir))
        for (const auto& e : fs::directory_iterator(casesDir))
            if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

LocalTime clockOf(const fs::path& dir) {
    if (!fs::exists(dir / "clock")) return makeLocalTime(1985, 3, 7, 9, 30, 0);
    std::string text = slurp(dir / "clock");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    auto t = parseLocalTime(text);
    EXPECT_TRUE(t.has_value()) << "clock " << text;
    return t.value_or(LocalTime{});
}

class ReplayCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayCase, Matches) {
    const fs::path dir = casesDir / GetParam();
    const bool update = std::getenv("SEVRANTO_UPDATE_CASES") != nullptr;
    TempFolder temp;
    const fs::path work = temp.path;
    if (fs::exists(dir / "files")) {
        if (fs::is_regular_file(dir / "files") && slurp(dir / "files").rfind("examples", 0) == 0) {
            copyExamples(work);
        } else {
            fs::copy(dir / "files", work, fs::copy_options::recursive);
        }
    }

    DirectoryDisk disk(work.string());
    Headless program(disk, clockOf(dir));
    const bool ended = program.run(slurp(dir / "keys"));
    EXPECT_EQ(ended, fs::exists(dir / "ends")) << (ended ? "the program ended" : "the program still waits");
    if (ended) {
        EXPECT_EQ(program.broke, slurp(dir / "ends").rfind("break", 0) == 0);
    }

    std::string screen = program.screen().dump();
    std::string printed = program.printed();
    if (update) {
        put(dir / "screen", screen);
        if (!printed.empty() || fs::exists(dir / "printer")) put(dir / "printer", printed);
    }
    EXPECT_EQ(screen, slurp(dir / "screen"));
    if (fs::exists(dir / "printer")) {
        EXPECT_EQ(printed, slurp(dir / "printer"));
    }
    if (fs::exists(dir / "after")) {
        for (const auto& e : fs::directory_iterator(dir / "after")) {
            EXPECT_EQ(slurp(work / e.path().filename()), slurp(e.path())) << e.path().filename();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayCase, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayCase);

// The daily routine of the README is a scenario: the README shows the keys
// that the readme-routine cases type, line for line.
TEST(ReadmeRoutine, TheReadmeShowsTheKeysTheScenariosType) {
    const std::string readme = slurp(fs::path(SEVRANTO_SOURCE_DIR) / "README.md");
    int scenarios = 0;
    for (const std::string& name : caseNames()) {
        if (name.rfind("readme-routine", 0) != 0) continue;
        ++scenarios;
        const std::string keys = slurp(casesDir / name / "keys");
        EXPECT_NE(readme.find("```\n" + keys + "```\n"), std::string::npos) << name << " types keys the README does not show";
        EXPECT_TRUE(fs::exists(casesDir / name / "ends")) << name << " must end the program";
        EXPECT_TRUE(fs::exists(casesDir / name / "after" / "SEVRANTO.NUM")) << name << " must check the saved set";
    }
    EXPECT_EQ(scenarios, 2);

    // The man page's example key file is the same routine, Return as \r.
    std::string bytes;
    for (char c : slurp(casesDir / "readme-routine" / "keys"))
        if (c != '\n') bytes += c;
    for (std::size_t at; (at = bytes.find("<ret>")) != std::string::npos;) bytes.replace(at, 5, "\\\\r");
    const std::string man = slurp(fs::path(SEVRANTO_SOURCE_DIR) / "docs" / "sevranto.1");
    EXPECT_NE(man.find("printf '" + bytes + "' >routine.keys"), std::string::npos) << bytes;
}

// The replay tool itself: the key file's bytes, the clock, the dump.
TEST(ReplayTool, DumpsTheScreenForAKeyFile) {
    TempFolder temp;
    const fs::path work = temp.path;
    put(work / "keys", "\r");
    std::string cmd = std::string(SEVRANTO_REPLAY) + " --dir " + work.string() + " --clock \"12-22-2026 10:45:12\" --screen " +
                      (work / "out").string() + " " + (work / "keys").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string dump = slurp(work / "out");
    EXPECT_NE(dump.find("Load Save InnerMenu ChgDate Quit                            12-22-2026 10:45:12"), std::string::npos);
    EXPECT_NE(dump.find("\n--\n"), std::string::npos);
    EXPECT_NE(dump.find("cursor 3 1\n"), std::string::npos);
    std::string bad = std::string(SEVRANTO_REPLAY) + " --clock nonsense " + (work / "keys").string() + " 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

// Start-up and quitting through the replay tool, read off its dump.
TEST(ReplayTool, StartUpDateCheckAndQuit) {
    const std::string menu = "Load Save InnerMenu ChgDate Quit" + std::string(28, ' ');
    struct Case {
        const char* what;
        const char* clock;
        std::string keys;
        std::string row2;  // empty: the row is blank
        const char* alsoShown;
        const char* cursor;
    };
    const Case cases[] = {
        {"1985: the menu at once", "03-07-1985 09:30:00", "", menu + "03-07-1985 09:30:00 ", nullptr, "cursor 3 1"},
        {"another year: the month is asked", "12-22-2026 10:45:12", "", std::string(60, ' ') + "  -22-2026 10:45:12 ",
         nullptr, "cursor 2 61"},
        {"an empty day is rejected", "12-22-2026 10:45:12", "3\r\r", menu + "12-22-2026 10:45:12 ",
         "Illegal function call at address ", "cursor 3 1"},
        {"Quit and another key", "03-07-1985 09:30:00", "qn", menu + "03-07-1985 09:30:00 ", nullptr, "cursor 3 1"},
        {"Quit and Y", "03-07-1985 09:30:00", "qY", "", nullptr, "cursor 2 1"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const fs::path work = temp.path;
        put(work / "keys", c.keys);
        std::string cmd = std::string(SEVRANTO_REPLAY) + " --dir " + work.string() + " --clock \"" + c.clock +
                          "\" --screen " + (work / "out").string() + " " + (work / "keys").string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.what;
        std::string dump = slurp(work / "out");
        std::istringstream lines(dump);
        std::vector<std::string> rows;
        for (std::string l; std::getline(lines, l);) rows.push_back(l);
        ASSERT_EQ(rows.size(), 52u) << c.what;
        EXPECT_EQ(rows[1], c.row2.empty() ? std::string(80, ' ') : c.row2) << c.what;
        if (c.alsoShown) {
            EXPECT_NE(dump.find(c.alsoShown), std::string::npos) << c.what;
        }
        if (c.row2.empty()) {
            for (int r = 0; r < 25; ++r) EXPECT_EQ(rows[r], std::string(80, ' ')) << c.what << " row " << r + 1;
        }
        EXPECT_EQ(rows[51], c.cursor) << c.what;
    }
}

}  // namespace
}  // namespace sevranto

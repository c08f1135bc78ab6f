// The command lines of sevranto and sevranto-replay: help, version, bad
// arguments, and the replay tool's output files checked before the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

using testing::CommandRun;
using testing::copyExamples;
using testing::put;
using testing::slurp;

class CommandLine : public ::testing::Test {
protected:
    // Runs the program with the arguments (already quoted for the shell),
    // with a time limit, standard input from /dev/null.
    CommandRun run(const std::string& program, const std::string& args) const {
        // Should the program hang waiting for input, timeout ends it and reports status 124, which
        // none of these tests accept, so the test fails instead of blocking.
        return testing::runCommand("timeout 20 " + program + " " + args, work);
    }
    testing::TempFolder temp;
    // Members are initialised in the order of their declaration, so this has to stay below temp,
    // whose path it copies.
    const fs::path work{temp.path};
};

const std::string programUsage = "usage: sevranto [-h | --help | -V | --version]\n";
const std::string replayUsage =
    "usage: sevranto-replay [-h] [-V] [--dir DIR] [--clock \"MM-DD-YYYY HH:MM:SS[.hh]\"] [--printer FILE] "
    "[--screen FILE] KEYFILE\n";

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    struct Case {
        const char* program;
        const char* args;
        std::string startsWith;
    };
    const Case cases[] = {
        {SEVRANTO_PROGRAM, "-h", programUsage},
        {SEVRANTO_PROGRAM, "--help", programUsage},
        {SEVRANTO_PROGRAM, "-V", std::string("sevranto ") + SEVRANTO_VERSION + "\n"},
        {SEVRANTO_PROGRAM, "--version", std::string("sevranto ") + SEVRANTO_VERSION + "\n"},
        {SEVRANTO_REPLAY, "-h", replayUsage},
        {SEVRANTO_REPLAY, "--help", replayUsage},
        {SEVRANTO_REPLAY, "-V", std::string("sevranto-replay ") + SEVRANTO_VERSION + "\n"},
        {SEVRANTO_REPLAY, "--version", std::string("sevranto-replay ") + SEVRANTO_VERSION + "\n"},
        // The arguments are taken in order: the help comes before the fault.
        {SEVRANTO_REPLAY, "-h --bogus", replayUsage},
    };
    for (const Case& c : cases) {
        CommandRun r = run(c.program, c.args);
        EXPECT_EQ(r.status, 0) << c.program << " " << c.args;
        EXPECT_EQ(r.out.substr(0, c.startsWith.size()), c.startsWith) << c.program << " " << c.args;
        EXPECT_EQ(r.err, "") << c.program << " " << c.args;
        // An "h" in the arguments marks the help cases, as neither -V nor --version contains one.
        // Help goes on after the usage line, so just its start was compared above; the version
        // must be the whole output.
        if (std::string(c.args).find('h') != std::string::npos) {
            EXPECT_NE(r.out.find("man sevranto"), std::string::npos) << c.program << " " << c.args;
        } else {
            EXPECT_EQ(r.out, c.startsWith) << c.program << " " << c.args;
        }
    }
    CommandRun help = run(SEVRANTO_PROGRAM, "--help");
    EXPECT_NE(help.out.find("It works in the current folder"), std::string::npos);
    EXPECT_NE(help.out.find("press Return at the month to keep the date"), std::string::npos);
}

TEST_F(CommandLine, ABadArgumentIsNamedWithTheUsageAndStatus2) {
    // The key file exists, though empty, so that the arguments are the sole reason for a refusal.
    put(work / "keys", "");
    const std::string keys = (work / "keys").string();
    struct Case {
        const char* program;
        std::string args;
        std::string message;
    };
    // The program takes a single option, so a second argument is a fault even after --help, and an
    // unknown option is named before the first one is carried out. The replay tool works from left
    // to right instead: here --bogus is met before -h and wins, whereas "-h --bogus" above prints
    // the help.
    const Case cases[] = {
        {SEVRANTO_PROGRAM, "--bogus", "sevranto: unknown option '--bogus'\n"},
        {SEVRANTO_PROGRAM, "-x", "sevranto: unknown option '-x'\n"},
        {SEVRANTO_PROGRAM, "SEVRANTO", "sevranto: unexpected argument 'SEVRANTO'\n"},
        {SEVRANTO_PROGRAM, "--help --version", "sevranto: unexpected argument '--version'\n"},
        {SEVRANTO_PROGRAM, "-V --bogus", "sevranto: unknown option '--bogus'\n"},
        {SEVRANTO_REPLAY, "--bogus " + keys, "sevranto-replay: unknown option '--bogus'\n"},
        {SEVRANTO_REPLAY, "--bogus -h", "sevranto-replay: unknown option '--bogus'\n"},
        {SEVRANTO_REPLAY, "", "sevranto-replay: no key file given\n"},
        {SEVRANTO_REPLAY, keys + " " + keys, "sevranto-replay: unexpected argument '" + keys + "'\n"},
        {SEVRANTO_REPLAY, keys + " --dir", "sevranto-replay: --dir: 1 required DIR missing\n"},
        {SEVRANTO_REPLAY, "--clock '02-28-1985 23:59:59.5' " + keys,
         "sevranto-replay: bad --clock '02-28-1985 23:59:59.5', expected \"MM-DD-YYYY HH:MM:SS\" or "
         "\"MM-DD-YYYY HH:MM:SS.hh\"\n"},
    };
    for (const Case& c : cases) {
        CommandRun r = run(c.program, c.args);
        const std::string& usage = std::string(c.program) == SEVRANTO_PROGRAM ? programUsage : replayUsage;
        EXPECT_EQ(r.status, 2) << c.program << " " << c.args;
        // The whole error output is compared, so a further line of any kind would fail the case.
        EXPECT_EQ(r.err, c.message + usage) << c.program << " " << c.args;
        EXPECT_EQ(r.out, "") << c.program << " " << c.args;
    }
}

// An output that cannot be written is refused before the run: the keys,
// which would load, print and save, change nothing.
TEST_F(CommandLine, ReplayRefusesOutputsItCannotWrite) {
    const fs::path folder = work / "set";
    fs::create_directories(folder);
    copyExamples(folder);
    // Kept to show after each case that the save at the end of the keys did not happen.
    const std::string savedBefore = slurp(folder / "SEVRANTO.NUM");
    put(work / "keys", "lslqsy");
    // The old content shows whether a refused file was emptied by opening it for writing.
    put(work / "read-only", "old");
    // Permission bits do not hold back a process run by root, so the cases built on them need an
    // ordinary user.
    fs::permissions(work / "read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(work / "locked");
    // Without the write bit no file can be created inside, though the folder can still be entered
    // and listed.
    fs::permissions(work / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* option;
        fs::path file;
        const char* why;
    };
    // The last member is a piece of the message, looked for anywhere in it, because the full text
    // may also carry a path.
    const Case cases[] = {
        {"--printer", work / "missing" / "PRINTER.PRN", "no folder "},
        {"--printer", work, "it is a folder"},
        {"--printer", work / "read-only", "it is write-protected"},
        {"--screen", work / "missing" / "screen", "no folder "},
        {"--screen", work / "locked" / "screen", " is read-only"},
        {"--screen", work / "read-only", "it is write-protected"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.option) + " " + c.file.string();
        CommandRun r = run(SEVRANTO_REPLAY, "--dir " + folder.string() + " --clock '03-08-1985 10:00:00' " + c.option + " " +
                                         c.file.string() + " " + (work / "keys").string());
        EXPECT_EQ(r.status, 2) << what;
        const std::string kind = std::string(c.option) == "--printer" ? "printer" : "screen";
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(r.err.rfind("sevranto-replay: cannot write the " + kind + " file '" + c.file.string() + "': ", 0), 0u)
            << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(slurp(folder / "SEVRANTO.NUM"), savedBefore) << what << ": the run must not start";
        // Without --printer, reports go to PRINTER.PRN in the --dir folder, so in the --screen
        // cases this file would appear if the run had started.
        EXPECT_FALSE(fs::exists(folder / "PRINTER.PRN")) << what;
        EXPECT_EQ(slurp(work / "read-only"), "old") << what;
    }
}

// A --dir that names an ordinary file is refused before the run, whether the
// printer file would be found in it or is named apart.
TEST_F(CommandLine, ReplayRefusesADirThatIsAFile) {
    put(work / "keys", "lsll");
    put(work / "plain", "not a folder");
    const std::string dir = (work / "plain").string();
    for (const std::string& printer : {std::string(), " --printer " + (work / "PRINTER.PRN").string()}) {
        CommandRun r = run(SEVRANTO_REPLAY, "--dir " + dir + printer + " --clock '03-08-1985 10:00:00' --screen " +
                                                (work / "screen").string() + " " + (work / "keys").string());
        EXPECT_EQ(r.status, 2) << printer;
        EXPECT_EQ(r.err, "sevranto-replay: --dir '" + dir + "' is not a folder\n") << printer;
        EXPECT_EQ(r.out, "") << printer;
        // The screen file lies outside the bad --dir and could have been created, so its absence
        // shows that the check came first.
        EXPECT_FALSE(fs::exists(work / "screen")) << printer << ": the run must not start";
        EXPECT_FALSE(fs::exists(work / "PRINTER.PRN")) << printer;
        EXPECT_EQ(slurp(work / "plain"), "not a folder") << printer;
    }
}

// The printer file is appended to as each report ends; a printer that takes
// no bytes gives the program's own "Device Fault" report, and the run goes on.
TEST_F(CommandLine, ReplayPrintsToItsFileAndReportsAPrinterFault) {
    copyExamples(work);
    put(work / "keys", "lsll");
    // Eight bytes, counting the CR and LF, that must survive in front of the new reports.
    put(work / "PRINTER.PRN", "before\r\n");
    const std::string common = "--dir " + work.string() + " --clock '03-08-1985 10:00:00' --screen " +
                               (work / "screen").string() + " " + (work / "keys").string();
    CommandRun ok = run(SEVRANTO_REPLAY, common);
    ASSERT_EQ(ok.status, 0) << ok.err;
    const std::string printed = slurp(work / "PRINTER.PRN");
    // Stops here if little or nothing was printed; substr(8) below would throw on a text shorter
    // than 8 bytes.
    ASSERT_GT(printed.size(), 20u);
    EXPECT_EQ(printed.substr(0, 8), "before\r\n");
    // Two equal reports of n bytes make a file of 8 + 2n, so half of what follows the first 8
    // bytes is one report. The fixed --clock keeps the printed date the same on every run. If the
    // halves differ or the length is odd, the comparison below fails.
    const std::string report = printed.substr(8, (printed.size() - 8) / 2);
    EXPECT_EQ(printed, "before\r\n" + report + report) << "two reports appended";
    EXPECT_NE(report.find("Printout date: 03-08-1985"), std::string::npos);
    EXPECT_EQ(slurp(work / "screen").find("Device Fault"), std::string::npos);

    // On Linux every write to /dev/full fails as if the disk were full, though opening it works,
    // so the fault arises during printing and not in the check before the run. This run writes the
    // same screen file again, which is why the first run's screen is examined before it.
    CommandRun fault = run(SEVRANTO_REPLAY, "--printer /dev/full " + common);
    EXPECT_EQ(fault.status, 0) << fault.err;
    const std::string screen = slurp(work / "screen");
    std::istringstream lines(screen);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    // Rows 1 and 3 are read below, so a shorter dump has to end the test here.
    ASSERT_GE(rows.size(), 4u);
    // Just the 24 characters before the address are compared, since the address itself is of no
    // interest here.
    EXPECT_EQ(rows[3].substr(0, 24), "Device Fault at address ") << screen;
    EXPECT_EQ(rows[1].substr(0, 4), "Add ") << "back on the command line";
}

}  // namespace
}  // namespace sevranto

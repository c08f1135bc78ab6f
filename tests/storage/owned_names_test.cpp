// The files no tool takes for its output: the portfolio files, the import
// files of another kind, the printer file, the program's working files, and a
// file the user may not write. One rule in storage, and the tools that
// keep to it leaving the folder as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "storage/owned_names.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

using testing::CommandRun;
using testing::copyExamples;
using testing::filesIn;
using testing::put;
using testing::slurp;

// The names of the files that differ between the two, for a short message.
std::string changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    // Each name gets a space in front, and an empty result means the two folders are the same. The
    // second loop adds only names the first map lacks, so a file whose body changed is listed
    // once.
    std::string names;
    for (const auto& [name, body] : a)
        if (!b.count(name) || b.at(name) != body) names += " " + name;
    for (const auto& [name, body] : b)
        if (!a.count(name)) names += " " + name;
    return names;
}

// The sample portfolio, the printer file, write-protected files and links of
// every kind.
struct OwnedOutputs : ::testing::Test {
    // Must stay above dir, which is built from its path: members are initialised in the order they
    // are declared.
    testing::TempFolder temp;
    // A folder one level down, so that the key file of the tool test can lie beside it without
    // showing up as a change.
    const fs::path dir{fs::path(temp.path) / "folder"};
    void SetUp() override {
        fs::create_directories(dir);
        // Comes before the links, since a hard link can be made only to a file that exists.
        copyExamples(dir);
        put(dir / "PRINTER.PRN", "a report\r\n\f");
        put(dir / "old.pdf", "kept");
        // Set after the body is written, because the mode given here replaces the old one and
        // takes the right to write away.
        fs::permissions(dir / "old.pdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        put(dir / "RO.NEW", "kept");
        fs::permissions(dir / "RO.NEW", fs::perms::owner_read);
        put(dir / "RO.ADD", "kept");
        fs::permissions(dir / "RO.ADD", fs::perms::owner_read);
        // The target is relative, so it is looked up in the link's own folder. The name link.pdf
        // looks harmless, and only following it shows the portfolio file behind.
        fs::create_symlink("SEVRANTO.NUM", dir / "link.pdf");
        // Nothing here creates LATER.POR. Writing through the link would create it, so a dangling
        // link has to be judged by the name it points to.
        fs::create_symlink("LATER.POR", dir / "dangling.txt");
        // A hard link has no target to follow. Only the identity of the file tells that it is
        // SEVRANTO.MKT.
        fs::create_hard_link(dir / "SEVRANTO.MKT", dir / "hard.csv");
        fs::create_directories(dir / "sub");
        // The one existing file that may be replaced. The tool test also uses it as input.
        put(dir / "sub" / "free.pdf", "replace me");
    }
};

TEST_F(OwnedOutputs, TheRuleOfTheStorageLayer) {
    using K = OutputKind;
    struct Case {
        const char* name;
        OutputKind kind;
        // No value means that the file may be written.
        std::optional<std::string> why;
    };
    // The kind of output decides: TODAY.NEW is refused to a tool writing something else, but free
    // for a day's file. Names count even where no file exists, as with sub/NEVER.NUM, and case
    // does not matter. Only the real extension counts, so SEVRANTO.NUM.pdf and plain NUM are free.
    // The working files are refused to the printer as well.
    const Case cases[] = {
        {"SEVRANTO.NUM", K::other, "is a portfolio file"},
        {"sevranto.por", K::other, "is a portfolio file"},
        {"Other.Mkt", K::dayFile, "is a portfolio file"},
        {"sub/NEVER.NUM", K::other, "is a portfolio file"},
        {"TODAY.NEW", K::other, "is a day's file for the program (.NEW)"},
        {"today.new", K::extraStocks, "is a day's file for the program (.NEW)"},
        {"TODAY.NEW", K::dayFile, std::nullopt},
        {"SEVRANTO.ADD", K::dayFile, "is a file of extra stocks for the program (.ADD)"},
        {"SEVRANTO.ADD", K::extraStocks, std::nullopt},
        {"PRINTER.PRN", K::other, "is the printer file"},
        {"printer.prn", K::dayFile, "is the printer file"},
        {"PRINTER.PRN", K::printer, std::nullopt},
        {".sevranto-lock", K::other, "is a working file of the program"},
        {".SEVRANTO-commit", K::printer, "is a working file of the program"},
        {"old.pdf", K::other, "is write-protected"},
        {"RO.NEW", K::dayFile, "is write-protected"},
        {"link.pdf", K::other, "leads to " + fs::canonical(dir / "SEVRANTO.NUM").string() + ", which is a portfolio file"},
        {"dangling.txt", K::printer, "leads to LATER.POR, which is a portfolio file"},
        {"hard.csv", K::other, "is the file SEVRANTO.MKT under another name"},
        {"sub/free.pdf", K::other, std::nullopt},
        {"new.pdf", K::other, std::nullopt},
        {"SEVRANTO.NUM.pdf", K::other, std::nullopt},
        {"NUM", K::other, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outputRefusal(dir.string(), c.name, c.kind), c.why) << c.name;
        // A whole path stands on its own, so a folder that does not exist must change neither the
        // answer nor its wording.
        EXPECT_EQ(outputRefusal("/nowhere", (dir / c.name).string(), c.kind), c.why) << c.name << " as a whole path";
    }
}

// Every tool refuses those names with status 2 and its reason, and writes,
// appends and replaces nothing: a slip of tab completion costs nothing.
TEST_F(OwnedOutputs, NoToolWritesThem) {
    struct Case {
        const char* tool;
        std::string args;
        // Only the start of the error output is compared. Rows for link.pdf stop at "leads to",
        // leaving out the path, which differs from run to run.
        std::string message;
    };
    const std::string keys = (fs::path(temp.path) / "keys").string();
    put(keys, "lsl");  // loads SEVRANTO and prints the portfolio
    // The table below keeps a pointer into this string, so it has to outlive the loop and must not
    // be changed after the table is built.
    const std::string replay = std::string(SEVRANTO_REPLAY) + " --clock '03-08-1985 10:00:00' --dir . ";
    // The names given to quotes and add are completed before they are judged: "ro" becomes RO.NEW,
    // and "RO" becomes RO.ADD. In the row with both --printer and --screen the two spellings, with
    // and without "./", mean one file, which the screen output may not take from the printer.
    const Case cases[] = {
        {SEVRANTO_PRINT, "-o SEVRANTO.NUM", "sevranto-print: SEVRANTO.NUM is a portfolio file\n"},
        {SEVRANTO_PRINT, "-o sevranto.mkt", "sevranto-print: sevranto.mkt is a portfolio file\n"},
        {SEVRANTO_PRINT, "--output=TODAY.NEW", "sevranto-print: TODAY.NEW is a day's file for the program (.NEW)\n"},
        {SEVRANTO_PRINT, "-o .sevranto-lock", "sevranto-print: .sevranto-lock is a working file of the program\n"},
        {SEVRANTO_PRINT, "-o PRINTER.PRN sub/free.pdf", "sevranto-print: PRINTER.PRN is the printer file\n"},
        {SEVRANTO_PRINT, "-o old.pdf", "sevranto-print: old.pdf is write-protected\n"},
        {SEVRANTO_PRINT, "-o link.pdf", "sevranto-print: link.pdf leads to "},
        {SEVRANTO_HTML, "-o link.pdf", "sevranto-html: link.pdf leads to "},
        {SEVRANTO_HTML, "-o hard.csv", "sevranto-html: hard.csv is the file SEVRANTO.MKT under another name\n"},
        {SEVRANTO_CSV, "export -o SEVRANTO.POR", "sevranto-csv: SEVRANTO.POR is a portfolio file\n"},
        {SEVRANTO_CSV, "export -o SEVRANTO.ADD", "sevranto-csv: SEVRANTO.ADD is a file of extra stocks"},
        {SEVRANTO_CSV, "export -o PRINTER.PRN", "sevranto-csv: PRINTER.PRN is the printer file\n"},
        {SEVRANTO_CSV, "export -o hard.csv", "sevranto-csv: hard.csv is the file SEVRANTO.MKT under another name\n"},
        {SEVRANTO_CSV, "export -o old.pdf", "sevranto-csv: old.pdf is write-protected\n"},
        {SEVRANTO_CSV, "quotes -o ro sub/free.pdf", "sevranto-csv: RO.NEW is write-protected\n"},
        {SEVRANTO_CSV, "add -o RO sub/free.pdf", "sevranto-csv: RO.ADD is write-protected\n"},
        {replay.c_str(), "--screen SEVRANTO.NUM " + keys,
         "sevranto-replay: cannot write the screen file 'SEVRANTO.NUM': it is a portfolio file\n"},
        {replay.c_str(), "--screen PRINTER.PRN " + keys,
         "sevranto-replay: cannot write the screen file 'PRINTER.PRN': it is the printer file\n"},
        {replay.c_str(), "--printer sub/free.pdf --screen ./sub/free.pdf " + keys,
         "sevranto-replay: cannot write the screen file './sub/free.pdf': it is the printer file\n"},
        {replay.c_str(), "--printer SEVRANTO.POR " + keys,
         "sevranto-replay: cannot write the printer file 'SEVRANTO.POR': it is a portfolio file\n"},
        {replay.c_str(), "--printer hard.csv " + keys,
         "sevranto-replay: cannot write the printer file 'hard.csv': it is the file SEVRANTO.MKT under another name\n"},
        {replay.c_str(), "--printer TODAY.NEW " + keys,
         "sevranto-replay: cannot write the printer file 'TODAY.NEW': it is a day's file for the program (.NEW)\n"},
        {replay.c_str(), "--screen old.pdf " + keys,
         "sevranto-replay: cannot write the screen file 'old.pdf': it is write-protected\n"},
    };
    // Taken once and compared after every command, so damage done by one tool is reported for the
    // later rows too; the first row that names a file is the one to look at.
    const auto before = filesIn(dir);
    for (const Case& c : cases) {
        const std::string what = std::string(c.tool) + " " + c.args;
        // The command runs inside the folder because the names in the table are relative to it. A
        // tool that hangs is stopped after 20 seconds, and the status of timeout then fails the
        // check for 2.
        CommandRun r =
            testing::runCommand("cd '" + dir.string() + "' && timeout 20 " + c.tool + " " + c.args, temp.path);
        EXPECT_EQ(r.status, 2) << what << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << what;
        EXPECT_EQ(changed(before, filesIn(dir)), "") << what;
    }
}

}  // namespace
}  // namespace sevranto

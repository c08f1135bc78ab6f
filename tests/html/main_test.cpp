// sevranto-html as a user runs it in a copy of the sample portfolio.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

using testing::CommandRun;
using testing::filesIn;
using testing::slurp;

// GoogleTest builds a new fixture object and runs SetUp for each test, so every body starts with
// the samples copied into dir.
struct HtmlTool : ::testing::Test, testing::ToolFolder {
    void SetUp() override {
        testing::copyExamples(dir);
    }
    // The line needs a shell. args is pasted in unquoted so that one string can hold several
    // arguments, and a value with blanks must bring its own quotes. The cd makes relative names
    // such as missing/page.html resolve in dir. The timeout turns a hang into a status that the
    // tests reject, instead of a stalled suite.
    CommandRun tool(const std::string& args) {
        return testing::runCommand("cd '" + dir.string() + "' && timeout 30 '" SEVRANTO_HTML "' " + args, outputs);
    }
};

TEST_F(HtmlTool, WritesNamePageAndChangesNoPortfolioFile) {
    const auto before = filesIn(dir);
    CommandRun r = tool("");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "SEVRANTO.html: 24 stocks\n");
    EXPECT_EQ(r.err, "");
    // operator[] adds an empty entry when no page was written; the page checks below then fail on
    // the empty text.
    auto after = filesIn(dir);
    const std::string page = after["SEVRANTO.html"];
    after.erase("SEVRANTO.html");
    EXPECT_EQ(after, before);  // nothing else written, no lock or temporary file left
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<h1>Portfolio SEVRANTO</h1>"), std::string::npos);

    // "Portfolio SEVRANTO" has 18 characters and "March review" 12, so two replacements make this
    // page 2 * (18 - 12) = 12 characters shorter.
    CommandRun toOut = tool("--portfolio sevranto -o - --title 'March review'");
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    EXPECT_NE(toOut.out.find("<h1>March review</h1>"), std::string::npos);
    // The same page, the title and the heading changed.
    EXPECT_EQ(toOut.out.size(), page.size() - 2 * (std::string("Portfolio SEVRANTO").size() - std::string("March review").size()));
    // The one extra file is the page of the first run; with -o - the second page goes to standard
    // output alone.
    EXPECT_EQ(filesIn(dir).size(), before.size() + 1);
}

TEST_F(HtmlTool, RefusesTheProgramsOwnFilesAndWriteProtectedOnesWithStatusTwo) {
    testing::put(dir / "kept.html", "old");
    ::chmod((dir / "kept.html").c_str(), 0444);
    const auto before = filesIn(dir);
    // The mixed letter case and the detour through sub/.. mean that the refusal cannot rest on
    // comparing the spelling with the upper-case names.
    for (const char* name : {"SEVRANTO.NUM", "x.por", "other.Mkt", "TODAY.NEW", "sevranto.add", "printer.prn",
                             ".sevranto-lock", "sub/../SEVRANTO.POR", "kept.html"}) {
        SCOPED_TRACE(name);
        CommandRun r = tool(std::string("-o '") + name + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(std::string("sevranto-html: ") + name + " is ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: sevranto-html"), std::string::npos);
        EXPECT_EQ(filesIn(dir), before);
    }
}

// out and err are prefixes, so an empty one matches whatever that stream holds.
struct UsageCase {
    const char* args;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
};

// Status 2 goes with a command line that cannot be used, status 1 with a well-formed one that
// fails on its files.
const UsageCase usageCases[] = {
    {"--help", 0, "Writes the saved portfolio", ""},
    {"-V", 0, "sevranto-html 3.1.0\n", ""},
    {"--bogus", 2, "", "sevranto-html: unknown option '--bogus'\nusage: sevranto-html [--portfolio NAME]"},
    {"extra", 2, "", "sevranto-html: unexpected argument 'extra'\nusage:"},
    {"--portfolio TOO.LONG", 2, "", "sevranto-html: bad portfolio name 'TOO.LONG': 1 to 8 characters, no point\n"},
    {"-o", 2, "", "sevranto-html: "},
    {"--portfolio NOPE", 1, "", "sevranto-html: NOPE.NUM: File not found\n"},
    {"-o missing/page.html", 1, "", "sevranto-html: missing/page.html: No such file or directory\n"},
};

TEST_F(HtmlTool, HelpVersionAndFaultsFollowTheToolConventions) {
    for (const UsageCase& c : usageCases) {
        SCOPED_TRACE(c.args);
        CommandRun r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    EXPECT_EQ(filesIn(dir).size(), 5u);
}

TEST_F(HtmlTool, AMarketFileThatIsCutOffIsNamedAndNothingIsWritten) {
    testing::put(dir / "SEVRANTO.MKT", "\"FEB22\",1275.84\r\n");
    CommandRun r = tool("");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sevranto-html: SEVRANTO.MKT: Input past end\n");
    EXPECT_FALSE(fs::exists(dir / "SEVRANTO.html"));
}

TEST_F(HtmlTool, SomethingWhereTheLockFileBelongsIsSaidAndLeftAlone) {
    testing::put(dir / "TARGET", "the user's");
    fs::create_symlink("TARGET", dir / ".sevranto-lock");
    CommandRun r = tool("");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("sevranto-html: '.sevranto-lock' is a symbolic link to 'TARGET', where the folder's lock file belongs"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "SEVRANTO.html"));
    // is_symlink looks at the link itself, while slurp reads the target. Together these two checks
    // catch both a lock written through the link and a link replaced by a real file.
    EXPECT_TRUE(fs::is_symlink(dir / ".sevranto-lock"));
    EXPECT_EQ(slurp(dir / "TARGET"), "the user's");
}

}  // namespace
}  // namespace sevranto

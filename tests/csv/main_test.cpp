// sevranto-csv as a user runs it, in a portfolio folder, and the program
// reading what it wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "screens/program/headless.h"
#include "platform/directory_disk.h"
#include "storage/file_format.h"
#include "csv_folder.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace sevranto {
namespace {

using testing::CommandRun;
using testing::filesIn;
using testing::put;
using testing::slurp;

// The array counts from 0 and the portfolio from 1, so stock n is tickers[n - 1] wherever the two
// are compared.
const char* tickers[] = {"ALDN", "BRKW", "CALX", "DRVN", "ESTR"};

ProgramState fiveStocks() {
    ProgramState state = testing::portfolioOf({tickers, tickers + 5});
    // Byte 0x84 is an a with umlaut in the DOS code pages 437 and 850, and the name also holds a
    // comma. The export has to turn the byte into the UTF-8 pair C3 A4 and keep the comma inside
    // its cell.
    state.stock(2).exchName = "NYSE Breckwood, P\x84" "per";
    return state;
}

// A folder with the five-stock portfolio SEVRANTO; stock n is priced 10 n
// with a volume of 100 n hundreds.
struct CsvTool : ::testing::Test, testing::CsvFolder {
    // GoogleTest builds the fixture anew for each test, so each one starts from a folder made from
    // fiveStocks() again.
    CsvTool() : CsvFolder(fiveStocks()) {}
};

// Both files give the same five quotes, shuffled and with a ticker the portfolio lacks, so one set
// of expected values serves both. Row order must not matter: a quote goes to the stock whose
// ticker it names, even when written in lower case.
TEST_F(CsvTool, QuotesInAnyOrderLandOnTheirOwnStocksInTheProgram) {
    // Both spellings of ESTR's volume, 1,234,500 and 1.234.500, mean 1234500 shares, which is
    // 12345 hundreds. In the second file 55,5 is the price 55.5, and the semicolon inside the
    // quoted "Calyxa; Co" must not split the cell.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"commas",
         "\xEF\xBB\xBFSymbol,Last,Volume,Name\r\n"
         "estr,55.5,\"1,234,500\",\"Estra, Inc.\"\r\n"
         "ZZZZ,1,100,\"Nobody, Ltd.\"\r\n"
         "CALX,33.25,30000,Calyxa\r\n"
         "aldn,11.125,10000,\"Alden, Mills\"\r\n"
         "DRVN,44,40000,Dravon\r\n"
         "BRKW,22.75,20000,Breckwood\r\n"},
        {"semicolons",
         "Ticker;Name;Close;Vol\n"
         "ESTR;Estra;55,5;1.234.500\n"
         "DRVN;Dravon;44;40000\n"
         "CALX;\"Calyxa; Co\";33,25;30000\n"
         "BRKW;Breckwood;22,75;20000\n"
         "ALDN;Alden;11,125;10000\n"
         "YYYY;Other;1;1\n"},
    };
    for (const auto& [name, csv] : files) {
        SCOPED_TRACE(name);
        put(dir / "prices.csv", csv);
        // Taken after prices.csv is written, so that a difference from the later listing comes
        // from the tool alone.
        auto before = filesIn(dir);
        CommandRun r = tool("quotes prices.csv");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("warning"), std::string::npos) << "the ticker not in the portfolio is named";
        auto after = filesIn(dir);
        for (const char* portfolioFile : {"sevranto.num", "Sevranto.por", "SEVRANTO.MKT"})
            EXPECT_EQ(after[portfolioFile], before[portfolioFile]);
        ASSERT_TRUE(after.count("TODAY.NEW"));
        // The two passes share a folder, so TODAY.NEW may already be there in the second. It adds
        // one file when it is new and none when it is replaced; a higher count means a temporary
        // file stayed behind.
        EXPECT_EQ(after.size(), before.size() + (before.count("TODAY.NEW") ? 0 : 1)) << "no temporary left";

        ProgramState s = imported("TODAY");
        // Apart from the whole numbers, these prices end in eighths, quarters or halves, which a
        // float holds exactly, so EXPECT_EQ can compare them without a tolerance.
        const float prices[] = {11.125f, 22.75f, 33.25f, 44, 55.5f};
        const float volumes[] = {100, 200, 300, 400, 12345};
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(s.stock(n).ticker, tickers[n - 1]);
            EXPECT_EQ(s.stock(n).curPrice, prices[n - 1]) << n;
            EXPECT_EQ(s.stock(n).todayVolume, volumes[n - 1]) << n;
            // The price before the import, 10 n, has to move into the history. This holds in the
            // second pass too, so the first import must not have changed the portfolio the second
            // one starts from.
            EXPECT_EQ(s.stock(n).lastPrices[4], 10.0f * n) << n;
        }
    }
}

// A stock without a quote stops the run unless --keep-missing is given, and then its old price and
// volume are written again. The file here leaves out stocks 3 and 5.
TEST_F(CsvTool, MissingTickersFailWithoutAFileUnlessKeptFlat) {
    put(dir / "prices.csv", "Symbol,Price,Volume\nALDN,11,100\nBRKW,21,100\nDRVN,41,100\n");
    auto before = filesIn(dir);
    CommandRun refused = tool("quotes prices.csv");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no quote for CALX, ESTR"), std::string::npos) << refused.err;
    EXPECT_EQ(filesIn(dir), before) << "nothing written, no temporary";

    // The name is given as day2 and read back as DAY2, so the tool has to write it in capitals.
    CommandRun kept = tool("quotes --keep-missing -o day2 prices.csv");
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.err.find("warning: CALX"), std::string::npos) << kept.err;
    EXPECT_NE(kept.err.find("warning: ESTR"), std::string::npos) << kept.err;
    ProgramState s = imported("DAY2");
    // CALX is stock 3, so its kept values are price 30 and volume 300. The import still counts
    // this as a day: 30 enters the history and stays the current price.
    EXPECT_EQ(s.stock(3).curPrice, 30);
    EXPECT_EQ(s.stock(3).lastPrices[4], 30) << "rolled flat";
    EXPECT_EQ(s.stock(3).todayVolume, 300);
    EXPECT_EQ(s.stock(4).curPrice, 41);

    // With --keep-missing a file of foreign tickers alone would leave all five stocks flat, a day
    // without a single real quote. That has to be refused in spite of the option.
    put(dir / "other.csv", "Symbol,Price,Volume\nXOM,110,100\nIBM,150,100\n");
    before = filesIn(dir);
    CommandRun nothing = tool("quotes --keep-missing other.csv");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("other.csv: no stock of the portfolio SEVRANTO has a quote in it; nothing written"),
              std::string::npos)
        << nothing.err;
    EXPECT_EQ(filesIn(dir), before);
}

TEST_F(CsvTool, BadInputNamesFileLineAndColumnAndWritesNothing) {
    // An older output is put in place first, so the failing runs can show that they leave it as it
    // is, and the last run that it replaces it. Mode 0640 serves to tell whether the permissions
    // are carried over.
    put(dir / "TODAY.NEW", "\"OLD\",1,1\r\n\x1a");
    ::chmod((dir / "TODAY.NEW").c_str(), 0640);
    struct Case {
        std::string csv;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Symbol,Price\nALDN,1\nBRKW,2\nALDN,3\n", "prices.csv:4:1: ALDN has another price or volume here than on line 2"},
        {"Symbol,Price\nALDN,1\nBRKW,1O.5\n", "prices.csv:3:2: price '1O.5' is not a number (column Price)"},
        {"Symbol,Price\nALDN,1\n\"BRKW,2\n", "prices.csv:3:1: quoted field without its closing quote"},
        {"Name,Price\nALDN,1\n",
         "prices.csv:1: no row holds both a ticker and a price heading (lines 1 to 2 looked at); line 1 has: Name, Price"},
        {"Symbol\tPrice\tVolume\nALDN\t1\t1,000\n", "prices.csv:2:3: 1,000 could be 1000 or 1.000; say --decimal-comma or --decimal-point"},
    };
    for (const Case& c : cases) {
        put(dir / "prices.csv", c.csv);
        auto before = filesIn(dir);
        CommandRun r = tool("quotes prices.csv");
        EXPECT_EQ(r.status, 1);
        // The whole of stderr is compared, so a refusal is one message with no warnings around it.
        EXPECT_EQ(r.err, std::string("sevranto-csv: ") + c.message + "\n");
        EXPECT_EQ(filesIn(dir), before);
    }
    // A run that succeeds replaces the file under its own name and mode.
    put(dir / "prices.csv", "Symbol,Price\nALDN,1\nBRKW,2\nCALX,3\nDRVN,4\nESTR,5\n");
    // The lower-case name must find the existing TODAY.NEW and not create a second file beside it,
    // which a case-sensitive file system would allow.
    EXPECT_EQ(tool("quotes -o today prices.csv").status, 0);
    // A record is ticker, volume, price. The file has no volume column, so ESTR keeps its 500
    // hundreds next to the new price 5.
    EXPECT_NE(slurp(dir / "TODAY.NEW").find("\"ESTR\",500,5"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "today.NEW"));
    struct stat st{};
    ASSERT_EQ(::stat((dir / "TODAY.NEW").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Python's csv module serves as an independent reader, so quoting and encoding are not judged by
// the project's own parser. The test needs python3 on the PATH.
TEST_F(CsvTool, ExportReadsBackWithPythonsCsvModule) {
    CommandRun toFile = tool("export -o '" + (outputs / "portfolio.csv").string() + "'");
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    CommandRun toStdout = tool("export");
    // Both ways of exporting have to give the same bytes.
    EXPECT_EQ(toStdout.out, slurp(outputs / "portfolio.csv"));
    std::string script = outputs.string() + "/read.py";
    put(script,
         "import csv, sys\n"
         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
         "    rows = list(csv.DictReader(f))\n"
         "print(len(rows), rows[1]['ticker'], rows[1]['exchName'], rows[1]['curPrice'], rows[1]['costBasis'],\n"
         "      rows[4]['buyValueSignal'], rows[4]['roePeSignal'], len(rows[0]), sep='|')\n");
    std::string command = "python3 '" + script + "' '" + (outputs / "portfolio.csv").string() + "' >'" +
                          (outputs / "py").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Five rows were read and rows[1] is stock 2, priced 20. The last value, 50, is the number of
    // columns; a comma that had split the exchange name would shift the cells after it.
    EXPECT_EQ(slurp(outputs / "py"), "5|BRKW|NYSE Breckwood, P\xC3\xA4per|20|1600|SELL|SELL|50\n");
}

TEST_F(CsvTool, ExportsAFullPortfolioOfAHundredStocks) {
    ProgramState state;
    state.header.stockCount = maxStocks;
    for (int n = 1; n <= maxStocks; ++n) state.stock(n).ticker = "T" + std::to_string(n);
    // These two files replace the ones the fixture wrote, so the tool sees the full portfolio in
    // place of the five stocks.
    put(dir / "sevranto.num", numFileText(state.header));
    put(dir / "Sevranto.por", porFileText(state));
    CommandRun r = tool("export");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One heading line and a hundred stocks. It is an ASSERT because lines[100] below would be out
    // of range otherwise.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[100].substr(0, 11), "100,\"T100\",");
}

TEST_F(CsvTool, AddWritesTheFileTheXImportReads) {
    // NEWB has a cost but no price and no EPS: empty cells are allowed here, and its current price
    // then falls back to the buy price, 20.5.
    put(dir / "positions.csv", "Symbol,Avg Cost,Price,EPS\nNEWA,10,12,1.25\nNEWB,20.5,,\n");
    CommandRun r = tool("add positions.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("SEVRANTO.ADD: 2 stocks"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("then 2 at \"Number/stocks"), std::string::npos) << r.out;
    ProgramState s = added(2);
    // The five stocks stay and the two new ones follow as numbers 6 and 7, in the order of the
    // file.
    ASSERT_EQ(s.stockCount(), 7);
    EXPECT_EQ(s.stock(6).ticker, "NEWA");
    EXPECT_EQ(s.stock(6).curPrice, 12);
    EXPECT_EQ(s.stock(6).earnPerShare, 1.25f);
    EXPECT_EQ(s.stock(7).buyPrice, 20.5f);
    EXPECT_EQ(s.stock(7).curPrice, 20.5f);
}

// Status 0 is success, 2 a command line that cannot be understood and 1 a well-formed command that
// fails on its files. Opening a FIFO for reading blocks until a writer comes, so fifo.csv has to
// be refused by its type or this test would hang.
TEST_F(CsvTool, CommandLine) {
    ::mkfifo((dir / "fifo.csv").c_str(), 0600);
    struct Case {
        std::string args;
        int status;
        std::string out;  // a part of stdout
        std::string err;  // a part of stderr
    };
    // An empty out or err is found in any text and so checks nothing. Cases that leave one empty
    // rely on the other and on the status.
    const std::vector<Case> cases = {
        {"--help", 0, "quotes", ""},
        {"-h", 0, "Examples:", ""},
        {"quotes --help", 0, "--keep-missing", ""},
        {"quotes --help", 0, "--decimal-comma", ""},
        {"export --help", 0, "--excel-eu", ""},
        {"add --help", 0, "--decimal-point", ""},
        {"quotes --decimal-comma --decimal-point x.csv", 2, "", "excludes"},
        {"export --delimiter '|'", 2, "", "bad delimiter '|'"},
        {"export -h", 0, "--portfolio", ""},
        {"add --help", 0, "POSITIONS.csv", ""},
        {"--version", 0, "sevranto-csv 3.", ""},
        {"-V", 0, "sevranto-csv 3.", ""},
        {"", 2, "", "usage: sevranto-csv"},
        {"--bogus", 2, "", "sevranto-csv: unknown option '--bogus'\nusage: sevranto-csv"},
        {"quotes --bogus x.csv", 2, "", "unknown option '--bogus'\nusage: sevranto-csv quotes"},
        {"frobnicate", 2, "", "unknown command 'frobnicate'"},
        {"quotes", 2, "", "usage: sevranto-csv quotes"},
        {"quotes a.csv b.csv", 2, "", "unexpected argument 'b.csv'"},
        {"quotes --portfolio TOOLONGNAME x.csv", 2, "", "bad portfolio name 'TOOLONGNAME'"},
        {"add -o A.B x.csv", 2, "", "bad output name 'A.B'"},
        {"export -o sevranto.por", 2, "", "sevranto-csv: sevranto.por is a portfolio file\nusage: sevranto-csv export"},
        {"quotes none.csv", 1, "", "sevranto-csv: none.csv: No such file or directory"},
        {"quotes fifo.csv", 1, "", "sevranto-csv: fifo.csv: not a regular file"},
        {"export --portfolio OTHER", 1, "", "sevranto-csv: OTHER.NUM: File not found"},
    };
    for (const Case& c : cases) {
        CommandRun r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        // The search for an empty err passes whatever was printed, so success needs this separate
        // check that stderr stayed silent.
        if (c.status == 0) {
            EXPECT_EQ(r.err, "") << c.args;
        }
    }
}

TEST_F(CsvTool, AnUnfinishedSaveIsWaitedForAndNeverTouched) {
    // The record of a save that nobody is carrying on: waiting cannot help, so the tool has to
    // give up with status 1. It must leave the record and the portfolio files as they are, since
    // finishing the save is not its task.
    put(dir / DirectoryDisk::intentRecordName, "sevranto intent 1\nend\n");
    auto before = filesIn(dir);
    CommandRun r = tool("export");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a save of the portfolio is unfinished"), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(dir), before);
}

// A save of another copy holds the folder's lock: the tool waits for it, and
// reads the set as the save leaves it; it gives up when the lock is not let go.
TEST_F(CsvTool, ASaveUnderWayIsWaitedForThroughTheFolderLock) {
    DirectoryDisk saver(dir.string());
    {
        // The hold lasts to the end of this block, longer than the tool is willing to wait. It has
        // to be gone before the fork, as the child takes the lock for itself.
        FolderHold hold(saver, FolderAccess::Replace);
        CommandRun r = tool("export");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("SEVRANTO: File already open"), std::string::npos) << r.err;
    }
    // The child plays the other copy: it takes the lock, waits 300 ms and only then changes the
    // portfolio. The parent starts the tool after 100 ms, when the child should hold the lock and
    // has not yet written. The tool then has some 200 ms to wait.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DirectoryDisk late(dir.string());
        FolderHold hold(late, FolderAccess::Replace);
        ::usleep(300 * 1000);
        std::string por = slurp(dir / "Sevranto.por");
        // ALDX is as long as ALDN, so the rest of the file keeps its place.
        put(dir / "Sevranto.por", por.replace(por.find("ALDN"), 4, "ALDX"));
        // _Exit runs no destructors and no exit handlers, so the child does not go on into the
        // test runner and hold ends with the process.
        std::_Exit(0);
    }
    ::usleep(100 * 1000);
    CommandRun r = tool("export");
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    // The child ended without running hold's destructor, and still no lock file may be left once
    // the tool is done.
    EXPECT_EQ(fs::exists(dir / DirectoryDisk::lockFileName), false);
    // ALDX is on disk only after the child's write, so finding it shows that the tool read the
    // portfolio after the wait and not before.
    EXPECT_NE(r.out.find("\n1,\"ALDX\","), std::string::npos) << r.out;
}

}  // namespace
}  // namespace sevranto

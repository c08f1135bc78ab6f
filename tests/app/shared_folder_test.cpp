// Copies of the program sharing one folder: real processes over a temporary
// folder, each loop bounded by a count and a deadline.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <random>
#include <set>
#include <sstream>

#include "bounded.h"
#include "platform/directory_disk.h"
#include "platform/folder_lock.h"
#include "screens/program/headless.h"
#include "storage/file_format.h"
#include "temp_folder.h"

namespace sevranto {
namespace {

namespace fs = std::filesystem;
using testing::inChild;
using testing::rawNames;
using testing::slurp;
using testing::TempFolder;
using Clock = std::chrono::steady_clock;

// A set whose every file carries its save's id: the .NUM as its market P/E,
// the .POR as the stocks' prices, the .MKT as the Dow closes. Long names
// make the files big enough for saves to overlap.
ProgramState saveOf(int id) {
    // The id is stored in floats, which hold whole numbers exactly up to 16,777,216. The ids of
    // these tests stay below 2,100,000, so they come back unchanged from the files.
    ProgramState st;
    // The fields go by position; the last one is the market P/E that idOf reads back. The count of
    // 3 has to match the stocks filled below.
    st.header = {3, "", 1, 13, static_cast<float>(id)};
    for (int k = 1; k <= 3; ++k) {
        st.stocks[k].ticker = "S" + std::to_string(k);
        st.stocks[k].exchName = std::string(200 + 20 * k, 'x');
        st.stocks[k].curPrice = static_cast<float>(id);
    }
    for (int r = 1; r <= marketDays; ++r) st.market[r].dowClose = static_cast<float>(id);
    st.portfolioName = "K";
    return st;
}

// Changes the figures that carry the id and leaves the rest of the header and portfolioName as the
// last load or save set them. Assigning a whole saveOf to the state would wipe those as well.
void putSave(ProgramState& st, int id) {
    ProgramState fresh = saveOf(id);
    st.header.marketPe = fresh.header.marketPe;
    st.stocks = fresh.stocks;
    st.market = fresh.market;
}

// The id of a loaded set; -1 when its files come from different saves.
int idOf(const ProgramState& st) {
    // The id from the .NUM is the yardstick: a single stock price or Dow close that differs from
    // it means that the files come from different saves.
    int id = static_cast<int>(st.header.marketPe);
    for (int k = 1; k <= 3; ++k)
        if (st.stocks[k].curPrice != static_cast<float>(id)) return -1;
    for (int r = 1; r <= marketDays; ++r)
        if (st.market[r].dowClose != static_cast<float>(id)) return -1;
    return id;
}

// Goes to the disk directly, without the dialog or a Headless, so a test has a known set in the
// folder that no running copy has loaded or saved.
void writeSet(const std::string& dir, int id) {
    ProgramState st = saveOf(id);
    DirectoryDisk(dir).replaceFiles(
        {{"K.POR", porFileText(st)}, {"K.NUM", numFileText(st.header)}, {"K.MKT", mktFileText(st)}});
}

// The exact content of a folder at rest. Comparing rawNames with it catches a temporary, a commit
// record or a lock file left behind.
const std::set<std::string> justTheSet = {"K.MKT", "K.NUM", "K.POR"};

// Runs the keys; the first report they brought, or "ok".
std::string reportOf(Headless& h, const char* keys, Next start = Next::MainMenu) {
    // The number of reports is noted first, since the list may still hold some from earlier runs;
    // the one returned is the first new one, not the last.
    std::size_t before = h.con.reports().size();
    h.run(keys, start);
    return h.con.reports().size() > before ? h.con.reports()[before] : "ok";
}

// On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is empty.
std::string row(const Headless& h, int r) {
    std::string t = h.screen().rowText(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The monotonic clock is one for all processes on the machine and does not jump when the time of
// day is set, so stamps taken by different copies can be compared in expectNoLaterSave.
long long monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Saves through the save dialog; a question about another copy's save is
// answered Y, and so is the question again when yet another save came
// between (the keys of one run must hold every answer, so the Ys follow
// either way: the main menu ignores them). Returns the report, or "ok".
std::string saveThroughDialog(Headless& h) {
    // Bounded at 20 tries, so a copy that is overtaken again and again ends with an error line in
    // its log and not in an endless loop.
    for (int attempt = 0; attempt < 20; ++attempt) {
        h.con.clear();
        std::string r = reportOf(h, "syyyyyyyyy");
        // Goes round again only when no report came and row 2 still shows the question, which
        // means that the Ys ran out while the other copy kept saving.
        if (r != "ok" || row(h, 2).find("changed on disk since loaded") == std::string::npos) return r;
    }
    return "asked again and again";
}

std::string loadThroughMenu(Headless& h) { return reportOf(h, "loK<ret>"); }

// One copy of the program in a child process, writing what it did to a log:
// "S id start end" for a save reported as successful, "L id" for a load,
// "E text" for anything else.
struct Copy {
    // waitForAll waits on pid; log is a path, read with readLog once the process has ended.
    pid_t pid = -1;
    std::string log;
};

// The child makes its own DirectoryDisk and Headless after the fork, so it shares no program state
// with the parent or with other copies. The parent gets the Copy back at once and has to pass it
// to waitForAll, which collects the process.
Copy startCopy(const std::string& dir, const std::string& log, const std::function<void(Headless&, std::ostream&)>& work) {
    Copy c;
    c.log = log;
    c.pid = ::fork();
    if (c.pid == 0) {
        {
            // These live in an inner block because _exit runs no destructors: leaving the block
            // flushes the log and takes down the program and its disk first. _exit in turn keeps
            // the child out of the test runner's own exit work.
            std::ofstream out(log);
            DirectoryDisk disk(dir);
            Headless h(disk);
            // Nothing may escape the child: an exception that reached the test runner would let
            // the child carry on with the remaining tests as a second runner.
            try {
                work(h, out);
            } catch (...) {
                out << "E exception\n";
            }
        }
        ::_exit(0);
    }
    return c;
}

// Ids tell the copies apart: 1 000 000 and up for one, 2 000 000 and up for
// the other; each copy's ids grow with its saves.
constexpr int copyA = 1000000, copyB = 2000000;

void saveAndLog(Headless& h, int id, std::ostream& out) {
    putSave(h.state, id);
    // Read before the first key, while the end is read after the report, so the moment at which
    // the set was replaced lies between the two.
    long long start = monotonicNs();
    std::string r = saveThroughDialog(h);
    // The flush puts the line in the file at once, so it is there even if the copy is killed
    // later.
    if (r == "ok") out << "S " << id << " " << start << " " << monotonicNs() << "\n" << std::flush;
    else out << "E save " << r << "\n";
}

// Uses the ids first to first + count - 1: saves(copyA + 1, 200) ends with 1000200. The state is
// made here and not loaded, so the copy has not read the set it saves over.
void saves(int first, int count, Headless& h, std::ostream& out) {
    h.state = saveOf(first);
    for (int id = first; id < first + count; ++id) saveAndLog(h, id, out);
}

// A set that mixes saves is logged as L -1 and not as an error; expectWholeSetsInOrder then
// catches the negative id.
void loads(int count, Headless& h, std::ostream& out) {
    for (int i = 0; i < count; ++i) {
        std::string r = loadThroughMenu(h);
        if (r != "ok") out << "E load " << r << "\n";
        else out << "L " << idOf(h.state) << "\n" << std::flush;
    }
}

// Waits for every copy, killing them all and failing at the deadline.
void waitForAll(std::vector<Copy>& copies, std::chrono::seconds limit) {
    // One deadline for all the copies together, not one for each.
    const auto deadline = Clock::now() + limit;
    for (Copy& c : copies) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the copy still runs, so the deadline is looked at
        // about every 2 ms.
        while (::waitpid(c.pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                for (Copy& k : copies) ::kill(k.pid, SIGKILL);
                for (Copy& k : copies) ::waitpid(k.pid, &status, 0);
                FAIL() << "the copies did not finish within " << limit.count() << " s";
            }
            ::usleep(2000);
        }
        // A copy ended by a signal counts as a failure, even if its log is in order.
        EXPECT_TRUE(WIFEXITED(status)) << c.log;
    }
}

struct Save {
    int id;
    long long start, end;
};

// loaded and saved keep the order in which the copy did things, and expectWholeSetsInOrder needs
// that order.
struct Log {
    std::vector<std::string> errors;
    std::vector<int> loaded;
    std::vector<Save> saved;
};

Log readLog(const std::string& path) {
    Log log;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Skips the letter and the blank that open each line.
        std::istringstream f(line.substr(2));
        if (line[0] == 'S') {
            Save s{};
            f >> s.id >> s.start >> s.end;
            log.saved.push_back(s);
        } else if (line[0] == 'L') {
            int id;
            f >> id;
            log.loaded.push_back(id);
        } else {
            // The whole line is kept, so a failed comparison prints what went wrong.
            log.errors.push_back(line);
        }
    }
    return log;
}

// The ids a copy loaded are whole sets, and those of each saver only grow.
void expectWholeSetsInOrder(const std::vector<int>& loaded, const std::string& who) {
    std::map<int, int> lastOfSaver;  // saver (id / 1 000 000) -> last id seen
    // The last id is kept per saver: 1000005, 2000003, 1000007 passes, while 1000004 after 1000005
    // fails. The same id twice is fine, since two loads may fall between two saves. A saver met
    // for the first time is compared with the map's default of 0.
    for (int id : loaded) {
        ASSERT_GE(id, 0) << who << ": a load found a mixed set";
        int saver = id / 1000000;
        EXPECT_GE(id, lastOfSaver[saver]) << who << ": an older save came back";
        lastOfSaver[saver] = id;
    }
}

// The set in the folder at the end, loaded by a fresh copy.
int finalId(const std::string& dir) {
    // A new disk and a new Headless, so the answer rests on the files and not on what a running
    // copy remembers.
    DirectoryDisk disk(dir);
    Headless h(disk);
    EXPECT_EQ(loadThroughMenu(h), "ok");
    return idOf(h.state);
}

// No save that started after `last` ended was reported: `last` is the save
// the folder must hold at the end.
void expectNoLaterSave(const std::vector<Save>& all, int last) {
    // Saves that overlap are allowed, since either may have been committed last. If the set on
    // disk was saved from 100 to 200, another save that started at 150 passes, while one that
    // started at 210 should have replaced it and fails.
    auto it = std::find_if(all.begin(), all.end(), [&](const Save& s) { return s.id == last; });
    ASSERT_NE(it, all.end()) << "the set on disk, " << last << ", is no save that was reported";
    for (const Save& s : all) EXPECT_FALSE(s.start > it->end) << "save " << s.id << " came after " << last << " and was lost";
}

long long msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// One copy saves 1000001 to 1000200 while another loads 200 times. With a single saver the last
// save is known in advance, so the test can name the exact id left at the end.
TEST(SharedFolder, ALoaderBesideASaverSeesOnlyWholeSets) {
    // The logs lie in a folder of their own, so that the check of the names in t.path sees the set
    // alone.
    TempFolder t, logs;
    writeSet(t.path, copyA);
    const auto started = Clock::now();
    std::vector<Copy> copies = {
        startCopy(t.path, logs.file("a"), [](Headless& h, std::ostream& o) { saves(copyA + 1, 200, h, o); }),
        startCopy(t.path, logs.file("b"),
                  [](Headless& h, std::ostream& o) {
                      // The loads start once the saves have.
                      const auto deadline = Clock::now() + std::chrono::seconds(30);
                      // Loads without logging until the set is no longer the one written above, so
                      // that the 200 counted loads run beside the saves and not before them. The
                      // deadline ends the wait if the saver does not get going.
                      while (loadThroughMenu(h) == "ok" && idOf(h.state) == copyA && Clock::now() < deadline) {
                      }
                      loads(200, h, o);
                  }),
    };
    waitForAll(copies, std::chrono::seconds(180));
    Log a = readLog(copies[0].log), b = readLog(copies[1].log);
    EXPECT_EQ(a.errors, std::vector<std::string>{});
    EXPECT_EQ(b.errors, std::vector<std::string>{});
    EXPECT_EQ(a.saved.size(), 200u);
    ASSERT_EQ(b.loaded.size(), 200u);
    expectWholeSetsInOrder(b.loaded, "the loader");
    EXPECT_EQ(rawNames(t.path), justTheSet) << "no temporary, record or lock is left";
    EXPECT_EQ(finalId(t.path), copyA + 200);
    // How many different sets the loader met depends on the machine, so the figure is printed and
    // not checked.
    std::set<int> distinct(b.loaded.begin(), b.loaded.end());
    std::cout << "[ figures  ] 200 saves beside 200 loads in " << msSince(started) << " ms; " << distinct.size()
              << " different sets loaded\n";
}

// The order of the saves is not known in advance here, so the test checks two other things: each
// saver's ids only grow in the loader's log, and no reported save began after the one left on disk
// had ended.
TEST(SharedFolder, TwoSaversAndALoaderLoseNoSave) {
    TempFolder t, logs;
    writeSet(t.path, copyA);
    const auto started = Clock::now();
    std::vector<Copy> copies = {
        startCopy(t.path, logs.file("a"), [](Headless& h, std::ostream& o) { saves(copyA + 1, 100, h, o); }),
        startCopy(t.path, logs.file("b"), [](Headless& h, std::ostream& o) {
            // This copy loads the set first, so its saves find the other
            // copy's and ask.
            loads(1, h, o);
            // Calls saveAndLog directly, since saves would first replace the loaded state by a new
            // one.
            for (int id = copyB + 1; id <= copyB + 100; ++id) saveAndLog(h, id, o);
        }),
        startCopy(t.path, logs.file("c"), [](Headless& h, std::ostream& o) { loads(200, h, o); }),
    };
    waitForAll(copies, std::chrono::seconds(180));
    Log a = readLog(copies[0].log), b = readLog(copies[1].log), c = readLog(copies[2].log);
    for (const Log* l : {&a, &b, &c}) EXPECT_EQ(l->errors, std::vector<std::string>{});
    EXPECT_EQ(a.saved.size(), 100u);
    EXPECT_EQ(b.saved.size(), 100u);
    expectWholeSetsInOrder(c.loaded, "the loader");
    EXPECT_EQ(rawNames(t.path), justTheSet) << "no temporary, record or lock is left";
    // Either saver may have come last, so their saves are judged as one list.
    std::vector<Save> all = a.saved;
    all.insert(all.end(), b.saved.begin(), b.saved.end());
    expectNoLaterSave(all, finalId(t.path));
    std::cout << "[ figures  ] 2 x 100 saves beside 200 loads in " << msSince(started) << " ms\n";
}

// A copy that saves is killed at random moments while a second copy loads
// and saves beside it; after every kill a fresh copy finds one whole set.
TEST(SharedFolder, KillsDuringSavesBesideASecondCopy) {
    TempFolder t, logs;
    writeSet(t.path, copyA);
    // A signal between processes: a variable set after the fork would not reach the child, but
    // both can see a file. It lies in logs and so stays out of the folder under test.
    const std::string stop = logs.file("stop");
    Copy second = startCopy(t.path, logs.file("b"), [stop](Headless& h, std::ostream& o) {
        loads(1, h, o);
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        // Three things end the loop: the stop file in the normal case, else the deadline or the
        // count. The count also keeps the ids within the 2 000 000 range that marks this copy as a
        // saver.
        for (int id = copyB + 1; id < copyB + 100000 && !fs::exists(stop) && Clock::now() < deadline; ++id) {
            saveAndLog(h, id, o);
            loads(1, h, o);
        }
    });
    // The fixed seed gives the same delays each time the test is run; where in a save a kill falls
    // still depends on the machine.
    std::mt19937 rng(1985);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    std::vector<int> seen;
    const int runs = 60;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::seconds(120);
    int run = 0;
    for (; run < runs && Clock::now() < deadline; ++run) {
        std::string killed = testing::killWhenUnderWay(
            [&](int ready) {
                DirectoryDisk disk(t.path);
                Headless h(disk);
                h.state = saveOf(0);
                // Each run starts 1000 higher, 1001000 for run 0 and 1002000 for run 1, so ids
                // grow from run to run as long as a run makes no more than 1000 saves. The order
                // check on seen depends on that.
                for (int id = copyA + 1000 * (run + 1);; ++id) {
                    putSave(h.state, id);
                    // Tells the parent only after a save that was reported as ok, so the kill
                    // falls in a child that is known to be saving.
                    if (saveThroughDialog(h) == "ok") testing::tellUnderWay(ready);
                }
            },
            std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(killed, "") << "run " << run;

        // Made anew for each run, so that the load starts from what the killed copy left in the
        // folder.
        DirectoryDisk disk(t.path);
        Headless h(disk);
        ASSERT_EQ(loadThroughMenu(h), "ok") << "run " << run;
        seen.push_back(idOf(h.state));
    }
    // Has to come before the wait, or the second copy goes on until its own deadline.
    std::ofstream(stop) << "stop";
    std::vector<Copy> rest = {second};
    waitForAll(rest, std::chrono::seconds(60));
    EXPECT_EQ(run, runs) << "the runs did not finish within the deadline";
    expectWholeSetsInOrder(seen, "the fresh copies");
    Log b = readLog(second.log);
    EXPECT_EQ(b.errors, std::vector<std::string>{});
    expectWholeSetsInOrder(b.loaded, "the second copy");
    // Either copy may have saved last, so any whole set will do. This load also has to come before
    // the check of the names, since it clears away what the last kill left.
    EXPECT_GE(finalId(t.path), 0);
    EXPECT_EQ(rawNames(t.path), justTheSet) << "the fresh load recovered everything";
    std::cout << "[ figures  ] " << run << " kills in " << msSince(started) << " ms; the second copy saved "
              << b.saved.size() << " times and loaded " << b.loaded.size() << " times beside them\n";
}

// Two copies of the program in one folder that holds the set 1.
struct TwoCopies {
    // Members are made in the order of their declaration: the folder first, then the disks that
    // need its path, then the programs that run on those disks; they go in reverse. The set is
    // written after that, and neither copy has loaded it yet.
    TwoCopies() : diskA(t.path), diskB(t.path), a(diskA), b(diskB) { writeSet(t.path, 1); }
    TempFolder t;
    DirectoryDisk diskA, diskB;
    Headless a, b;
};

// Both copies load set 1, B saves 2, and A then tries to save 3 without having seen it. The steps
// build on one another, since what a copy knows of the set changes with its loads and saves, so
// their order cannot be changed freely.
TEST(SharedFolder, ASaveOverAnotherCopysSaveAsksFirst) {
    TwoCopies copies;
    TempFolder& t = copies.t;
    Headless &a = copies.a, &b = copies.b;
    ASSERT_EQ(loadThroughMenu(a), "ok");
    ASSERT_EQ(loadThroughMenu(b), "ok");
    putSave(b.state, 2);
    ASSERT_EQ(reportOf(b, "sy"), "ok");
    EXPECT_EQ(row(b, 2).substr(0, 9), "Load Save") << "B's save found the set as B loaded it and asked nothing";

    putSave(a.state, 3);
    // The keys end while the question is still open, so that row 2 can be read.
    a.run("sy", Next::MainMenu);
    EXPECT_EQ(row(a, 2), "K changed on disk since loaded. Replace (Y/N):");
    // A date that is easy to tell, put in memory so that a refused save that touched it would
    // show.
    const std::string dateBefore = "01-01-1985 00:00:00";
    a.state.header.portfolioDate = dateBefore;
    a.run("syn", Next::MainMenu);
    EXPECT_EQ(finalId(t.path), 2) << "N leaves the other copy's set";
    EXPECT_EQ(a.state.header.portfolioDate, dateBefore) << "and memory as it was";
    EXPECT_EQ(a.state.portfolioName, "K");
    EXPECT_EQ(row(a, 2).substr(0, 9), "Load Save");

    // The capital Y is taken as well as the small one that saveThroughDialog types.
    EXPECT_EQ(reportOf(a, "syY"), "ok");
    EXPECT_EQ(finalId(t.path), 3) << "Y replaces it";
    a.con.clear();
    // A saved 3 itself just now, so what it knows matches the folder and the save goes straight
    // through.
    a.run("sy", Next::MainMenu);
    EXPECT_EQ(row(a, 2).substr(0, 9), "Load Save") << "a copy's own save is no change";
    EXPECT_EQ(finalId(t.path), 3);

    // B last saved 2, and A's 3 is on disk by now. B types the name as k, and the question still
    // comes.
    b.run("snk<ret>", Next::MainMenu);
    EXPECT_EQ(row(b, 2), "k changed on disk since loaded. Replace (Y/N):") << "the same set in another case";
    // Sets the name back, so that the check after N does not depend on what the run before left
    // there.
    b.state.portfolioName = "K";
    b.run("snk<ret>n", Next::MainMenu);
    EXPECT_EQ(b.state.portfolioName, "K");
    EXPECT_EQ(finalId(t.path), 3);
    EXPECT_EQ(rawNames(t.path), justTheSet);
}

TEST(SharedFolder, AHeldFolderMakesTheOtherCopyWaitThenGiveUp) {
    struct Case {
        FolderAccess held;
        const char* keys;
        const char* report;
    };
    // A hold for reading lets another copy load but stops its save; a hold for replacing stops
    // both.
    const Case cases[] = {
        {FolderAccess::Read, "loK<ret>", "ok"},
        {FolderAccess::Read, "lf", "ok"},
        {FolderAccess::Read, "sy", "File already open"},
        {FolderAccess::Replace, "loK<ret>", "File already open"},
        {FolderAccess::Replace, "lf", "File already open"},
        {FolderAccess::Replace, "sy", "File already open"},
    };
    for (const Case& c : cases) {
        TempFolder t;
        writeSet(t.path, 1);
        const std::string before = slurp(t.file("K.POR"));
        // Both disks live in this one process. That is enough, since an flock lock belongs to the
        // open file and not to the process, so the holder shuts out the second disk as another
        // program would.
        DirectoryDisk holder(t.path);
        holder.holdFolder(c.held);
        DirectoryDisk disk(t.path);
        // Shortened, so that each of the four refused cases waits 300 ms.
        disk.setLockTimeout(std::chrono::milliseconds(300));
        Headless h(disk);
        // Memory holds 2 and the folder 1, so a change on either side would show.
        h.state = saveOf(2);
        EXPECT_EQ(reportOf(h, c.keys), c.report) << c.keys;
        if (std::string(c.report) != "ok") {
            EXPECT_EQ(h.state.portfolioName, "K") << c.keys;
            EXPECT_EQ(idOf(h.state), 2) << c.keys << ": nothing changes in memory";
        }
        EXPECT_EQ(slurp(t.file("K.POR")), before) << c.keys << ": nor on disk";
        // Released before the names are read, because the lock file is there as long as the folder
        // is held.
        holder.releaseFolder();
        EXPECT_EQ(rawNames(t.path), justTheSet) << "the last holder removes the lock file";
    }
}

// Starts the real replay program with the waiting time it has by itself, where the test above sets
// its own.
TEST(SharedFolder, TheProgramGivesUpOnAHeldFolderAfterTwoSeconds) {
    TempFolder t;
    fs::copy(fs::path(SEVRANTO_SOURCE_DIR) / "examples", t.path, fs::copy_options::recursive);
    // The test makes and locks the file itself with plain flock, so the program meets a lock taken
    // by another process.
    int lock = ::open(t.file(DirectoryDisk::lockFileName).c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::ofstream(t.file("keys")) << "ls";
    const auto started = Clock::now();
    // timeout ends a program that hangs; the status is then not 0, and the ASSERT on it fails.
    std::string command = std::string("timeout 30 ") + SEVRANTO_REPLAY + " --dir " + t.path +
                          " --clock '03-07-1985 09:30:00' --printer /dev/null --screen " + t.file("screen") + " " +
                          t.file("keys");
    int status = std::system(command.c_str());
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    ::close(lock);
    ASSERT_EQ(status, 0);
    EXPECT_NE(slurp(t.file("screen")).find("File already open at address "), std::string::npos);
    // The bound lies 100 ms below the two seconds, which leaves room for rounding and timer slack.
    EXPECT_GE(waited.count(), 1900) << "it waits for the other copy first";
    std::cout << "[ figures  ] gave up after " << waited.count() << " ms\n";
}

// Something other than a file where the writer keeps its commit record or
// its lock: nothing blocks, nothing is followed, and nothing wedges the
// folder for good.
TEST(SharedFolder, OddEntriesInTheWritersPlaces) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const std::string&)> make;
        const char* outcome;  // the load, a save, and a second save
    };
    auto fifo = [](const std::string& p) { ::mkfifo(p.c_str(), 0644); };
    auto emptyDir = [](const std::string& p) { fs::create_directory(p); };
    // The file inside keeps a plain removal of the directory from working, which sets this case
    // apart from the empty one.
    auto fullDir = [](const std::string& p) {
        fs::create_directory(p);
        std::ofstream(p + "/inside") << "keep";
    };
    auto link = [](const std::string& p) { fs::create_symlink("TARGET", p); };
    const char* record = DirectoryDisk::intentRecordName;
    const char* lock = DirectoryDisk::lockFileName;
    // An odd entry as the record costs one save: the first reports Device I/O Error and the next
    // goes through. The directory with a file in it is the exception and refuses both saves. An
    // odd entry as the lock refuses the load and both saves.
    const Case cases[] = {
        {"a FIFO as the record", record, fifo, "ok, Device I/O Error, ok"},
        {"a directory as the record", record, emptyDir, "ok, Device I/O Error, ok"},
        {"a directory with a file as the record", record, fullDir, "ok, Too many files, Too many files"},
        {"a link as the record", record, link, "ok, Device I/O Error, ok"},
        {"a FIFO as the lock", lock, fifo, "File not found, Too many files, Too many files"},
        {"a directory as the lock", lock, emptyDir, "File not found, Too many files, Too many files"},
        {"a link as the lock", lock, link, "File not found, Too many files, Too many files"},
    };
    for (const Case& c : cases) {
        TempFolder t;
        writeSet(t.path, 1);
        // A text in the shape of a commit record, so that a reader going through the link would
        // find something to act on and a writer would change it; the comparison below would show
        // the change.
        const std::string target = "sevranto intent 1\n.sevranto-tmp-1\tK.NUM\nend\n";
        std::ofstream(t.file("TARGET")) << target;
        c.make(t.file(c.name));
        // Runs in a child because opening a FIFO can block for good; no value means that the child
        // did not finish.
        std::optional<std::string> outcome = inChild([&] {
            DirectoryDisk disk(t.path);
            Headless h(disk);
            std::string r = loadThroughMenu(h);
            h.state = saveOf(2);
            r += ", " + saveThroughDialog(h);
            return r + ", " + saveThroughDialog(h);
        });
        ASSERT_TRUE(outcome.has_value()) << c.what << ": blocked";
        EXPECT_EQ(*outcome, c.outcome) << c.what;
        EXPECT_EQ(slurp(t.file("TARGET")), target) << c.what << ": never followed";
        // True for the full directory alone, the one case that makes this file.
        if (fs::exists(t.file(c.name) + "/inside")) {
            EXPECT_EQ(slurp(t.file(c.name) + "/inside"), "keep") << c.what << ": nothing of the user's is removed";
        }
        // The odd entry has to go before finalId, whose load needs the lock's place free. On a
        // link remove_all takes the link and not its target.
        fs::remove_all(t.file(c.name));
        fs::remove(t.file("TARGET"));
        // The search includes the comma, because an ok at the very start is the load's. If a save
        // got through, the folder holds 2, else still the 1 from writeSet.
        EXPECT_EQ(finalId(t.path), std::string(c.outcome).rfind(", ok") != std::string::npos ? 2 : 1) << c.what;
    }
}

// Waits until the child stops (or ends); false at the deadline.
bool waitForStop(pid_t child, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        // WUNTRACED makes waitpid report a stopped child as well as an ended one. A child that
        // ended gives false at once, without waiting for the deadline.
        pid_t r = ::waitpid(child, &status, WNOHANG | WUNTRACED);
        if (r == child) return WIFSTOPPED(status);
        ::usleep(2000);
    }
    return false;
}

// A copy stopped in the middle of its save; the user, told "File already
// open" by a second copy, removes the lock file; the second copy loads; the
// first is continued. Its save commits nothing and says so, and the set is
// the one the second copy loaded.
TEST(SharedFolder, ASaveContinuedAfterItsLockWentCommitsNothing) {
    TempFolder t;
    writeSet(t.path, 1);
    // The saver sends its two reports through this pipe. The parent closes its own write end, so
    // that the child's exit shows as end of file.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::close(out[0]);
        // Stops itself once the second of its temporaries is synced.
        struct StopInTheSave : FileSystemCalls {
            int fsyncs = 0;
            // Syncs first and stops afterwards, so the second temporary is complete when the
            // process halts. The set has three files, so the save is then still under way and
            // nothing is committed.
            int fsync(int fd) override {
                int rc = FileSystemCalls::fsync(fd);
                if (++fsyncs == 2) ::raise(SIGSTOP);
                return rc;
            }
        } calls;
        DirectoryDisk disk(t.path, calls);
        Headless h(disk);
        std::string r = loadThroughMenu(h);
        putSave(h.state, 2);
        r += ", " + reportOf(h, "sy");
        if (::write(out[1], r.data(), r.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    if (!waitForStop(saver, std::chrono::seconds(30))) {
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        FAIL() << "the saver did not stop in its save";
    }
    {
        // The stopped process still holds the lock, so the first load here gives up after 200 ms.
        DirectoryDisk disk(t.path);
        disk.setLockTimeout(std::chrono::milliseconds(200));
        Headless h(disk);
        EXPECT_EQ(loadThroughMenu(h), "File already open");
        // Removing the name does not end the first copy's lock, which stays with the file that has
        // lost its name. The second copy gets a new lock file and a lock of its own on that.
        fs::remove(t.file(DirectoryDisk::lockFileName));
        EXPECT_EQ(loadThroughMenu(h), "ok");
        EXPECT_EQ(idOf(h.state), 1);
        std::size_t temporaries = 0;
        // rfind with position 0 asks whether the name starts with the prefix; each match adds 1.
        for (const std::string& n : rawNames(t.path)) temporaries += n.rfind(DirectoryDisk::temporaryPrefix, 0) == 0;
        EXPECT_EQ(temporaries, 2u) << "the stopped save's temporaries are left to it";
    }
    ::kill(saver, SIGCONT);
    std::string said;
    pollfd p{out[0], POLLIN, 0};
    char buf[256];
    // Reads until end of file, an error or 30 s without data; n starts at 1 just to enter the
    // loop.
    for (ssize_t n = 1; n > 0 && ::poll(&p, 1, 30000) == 1;) {
        n = ::read(out[0], buf, sizeof buf);
        if (n > 0) said.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    EXPECT_EQ(said, "ok, Device I/O Error");
    EXPECT_EQ(finalId(t.path), 1) << "the set as the second copy left it";
    EXPECT_EQ(rawNames(t.path), justTheSet) << "the first copy removed what it wrote";
}

// Copies take the lock exclusive and let it go, the last holder removing
// the lock file each time, while others wait for it: a lock taken on a file
// that was removed meanwhile is never counted, so no two hold it at once.
TEST(SharedFolder, TheLockIsNeverHeldTwiceWhileItsFileComesAndGoes) {
    TempFolder t;
    // Lives in memory shared by all the children, so the counts are atomics and no change by one
    // process is lost to another.
    struct Counts {
        std::atomic<int> exclusive, shared, overlaps, taken, failures;
    };
    // Mapped as shared and before the forks, so the children all work on the same memory and not
    // on copies of it.
    void* mem = ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Counts* counts = new (mem) Counts{};
    const int copies = 8, rounds = 300;
    std::vector<Copy> all;
    for (int c = 0; c < copies; ++c) {
        Copy copy;
        copy.pid = ::fork();
        if (copy.pid == 0) {
            FileSystemCalls sys;
            FolderLock lock(t.path, sys);
            // With c in the sum below, the copies read in different rounds: copy 0 in rounds 0, 4
            // and 8, copy 1 in rounds 3, 7 and 11.
            for (int i = 0; i < rounds; ++i) {
                // One take in four is a reader's.
                const bool exclusive = (i + c) % 4 != 0;
                try {
                    lock.take(exclusive, Clock::now() + std::chrono::seconds(20));
                } catch (...) {
                    // Nothing was taken, so the round ends without a release.
                    ++counts->failures;
                    continue;
                }
                ++counts->taken;
                int ex = exclusive ? ++counts->exclusive : counts->exclusive.load();
                int sh = exclusive ? counts->shared.load() : ++counts->shared;
                // Two writers at once, or a writer beside a reader, make an overlap; several
                // readers together do not. The yield that follows gives other copies a turn while
                // the lock is still held.
                if (ex > 1 || (ex == 1 && sh > 0)) ++counts->overlaps;
                ::sched_yield();
                // Counted out before the release: in the other order the next holder could still
                // see this one's count and report an overlap that was not there.
                if (exclusive) --counts->exclusive;
                else --counts->shared;
                lock.release();
            }
            ::_exit(0);
        }
        all.push_back(copy);
    }
    waitForAll(all, std::chrono::seconds(120));
    EXPECT_EQ(counts->failures.load(), 0);
    // 8 copies of 300 rounds each make 2400 takes.
    EXPECT_EQ(counts->taken.load(), copies * rounds);
    EXPECT_EQ(counts->overlaps.load(), 0) << "two copies held the lock at once";
    EXPECT_EQ(rawNames(t.path), std::set<std::string>{}) << "the last holder removed the lock file";
    ::munmap(mem, sizeof(Counts));
}

// A file system whose times are too coarse to tell two saves apart: the
// other copy's save still shows, since its .NUM is another file.
TEST(SharedFolder, AnotherCopysSaveShowsWhateverTheTimesSay) {
    TwoCopies copies;
    TempFolder& t = copies.t;
    Headless &a = copies.a, &b = copies.b;
    ASSERT_EQ(loadThroughMenu(a), "ok");
    // A saves once itself, so what it remembers of the set comes from its own save and not from a
    // load.
    ASSERT_EQ(reportOf(a, "sy"), "ok");
    ASSERT_EQ(loadThroughMenu(b), "ok");
    struct stat before{};
    ASSERT_EQ(::stat(t.file("K.NUM").c_str(), &before), 0);
    ASSERT_EQ(reportOf(b, "sy"), "ok") << "the same .NUM again: the same stamp and size";
    // Puts back the access and modification times from before B's save, as a coarse clock would
    // have left them.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, t.file("K.NUM").c_str(), times, 0), 0);
    struct stat after{};
    ASSERT_EQ(::stat(t.file("K.NUM").c_str(), &after), 0);
    // These two checks hold the test to its premise: size and time are the same as before, so
    // neither can be what brings up the question.
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    a.con.clear();
    a.run("sy", Next::MainMenu);
    EXPECT_EQ(row(a, 2), "K changed on disk since loaded. Replace (Y/N):");
}

// Something other than a lock file where the lock file belongs: the
// program's report stays its own, the tools tell on stderr what stands there
// and what to do, and it is never followed or removed.
TEST(SharedFolder, TheToolsSayWhatStandsWhereTheLockFileBelongs) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a link", [](const std::string& p) { fs::create_symlink("TARGET", p); },
         "'.sevranto-lock' is a symbolic link to 'TARGET', where the folder's lock file belongs"},
        {"a directory", [](const std::string& p) { fs::create_directory(p); },
         "'.sevranto-lock' is a directory, where the folder's lock file belongs"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         "'.sevranto-lock' is a FIFO (named pipe), where the folder's lock file belongs"},
    };
    for (const Case& c : cases) {
        // The keys, the screen and the tools' output go to scratch, so the folder itself holds
        // just the set, TARGET and the odd entry.
        TempFolder t, scratch;
        writeSet(t.path, 1);
        // Renamed because the keys ls and the CSV tool look for the set SEVRANTO and not for K.
        fs::rename(t.file("K.NUM"), t.file("SEVRANTO.NUM"));
        fs::rename(t.file("K.POR"), t.file("SEVRANTO.POR"));
        fs::rename(t.file("K.MKT"), t.file("SEVRANTO.MKT"));
        std::ofstream(t.file("TARGET")) << "the user's";
        c.make(t.file(DirectoryDisk::lockFileName));
        std::ofstream(scratch.file("keys")) << "ls";
        const std::string replay = "cd '" + t.path + "' && timeout 30 " + SEVRANTO_REPLAY +
                                   " --clock '03-07-1985 09:30:00' --printer /dev/null --screen " +
                                   scratch.file("screen") + " " + scratch.file("keys");
        testing::CommandRun r = testing::runCommand(replay, scratch.path);
        // The replay ends with 0 although the load failed, since that error belongs on the
        // program's screen; the CSV tool below ends with 1.
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_NE(slurp(scratch.file("screen")).find("File not found at address "), std::string::npos) << c.what;
        EXPECT_NE(r.err.find(std::string("sevranto-replay: ") + c.says), std::string::npos) << c.what << ": " << r.err;

        r = testing::runCommand("cd '" + t.path + "' && timeout 30 " SEVRANTO_CSV " export", scratch.path);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("sevranto-csv: SEVRANTO: File not found\n"), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(std::string("sevranto-csv: ") + c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("then try again"), std::string::npos) << c.what << ": " << r.err;

        EXPECT_EQ(slurp(t.file("TARGET")), "the user's") << c.what << ": never followed";
        struct stat st{};
        // lstat looks at the entry itself; stat would follow the link and tell of TARGET instead.
        EXPECT_EQ(::lstat(t.file(DirectoryDisk::lockFileName).c_str(), &st), 0) << c.what << ": never removed";
    }
}

TEST(SharedFolder, PortfolioFilesThatAreNoFilesAreRefusedAtOnce) {
    struct Case {
        const char* name;
        const char* keys;
        // Where the keys are typed: the imports run from the command line, the loads and the save
        // from the main menu.
        Next start;
        const char* report;
    };
    const Case cases[] = {
        {"K.NUM", "loK<ret>", Next::MainMenu, "File not found"},
        {"K.POR", "loK<ret>", Next::MainMenu, "File not found"},
        {"K.MKT", "loK<ret>", Next::MainMenu, "File not found"},
        {"DAY.NEW", "nDAY<ret>", Next::CommandLine, "File not found"},
        {"K.ADD", "x<ret>1<ret>", Next::CommandLine, "File not found"},
        {"K.MKT", "sy", Next::MainMenu, "Device I/O Error"},
    };
    for (const Case& c : cases) {
        TempFolder t;
        writeSet(t.path, 1);
        DirectoryDisk disk(t.path);
        Headless h(disk);
        // Loads while the three files are still regular ones; the child then inherits this state
        // through the fork.
        ASSERT_EQ(loadThroughMenu(h), "ok");
        const std::string por = slurp(t.file("K.POR"));
        fs::remove(t.file(c.name));
        ASSERT_EQ(::mkfifo(t.file(c.name).c_str(), 0644), 0);
        // Opening a FIFO can block, so the keys run in a child. What they change in h.state there
        // does not reach the parent, hence the check of the memory is made inside the child as
        // well.
        std::optional<std::string> report = inChild([&] {
            putSave(h.state, 2);
            std::string r = reportOf(h, c.keys, c.start);
            if (DirectoryDisk(t.path).readFile(c.name)) r += " but the disk read it";
            return r + (idOf(h.state) == 2 && h.state.stockCount() == 3 ? "" : " and memory changed");
        });
        ASSERT_TRUE(report.has_value()) << c.name << " " << c.keys << ": blocked";
        EXPECT_EQ(*report, c.report) << c.name << " " << c.keys;
        // In the K.POR case that name is a FIFO by now, and reading it here could block the test
        // itself.
        if (std::string(c.name) != "K.POR") {
            EXPECT_EQ(slurp(t.file("K.POR")), por) << c.keys;
        }
        EXPECT_TRUE(fs::is_fifo(t.file(c.name))) << c.keys;
    }
}

TEST(SharedFolder, AReadOnlyPortfolioFileIsWriteProtected) {
    struct Case {
        const char* name;
        fs::perms mode;
        const char* report;
    };
    using P = fs::perms;
    // One protected file is enough to refuse the save, whichever of the three it is. In the last
    // row the owner may still write, so the save goes through.
    const Case cases[] = {
        {"K.POR", P::owner_read | P::group_read | P::others_read, "Disk Write Protect"},
        {"K.NUM", P::owner_read, "Disk Write Protect"},
        {"K.MKT", P::none, "Disk Write Protect"},
        {"K.MKT", P::owner_read | P::owner_write, "ok"},
    };
    for (const Case& c : cases) {
        TempFolder t;
        writeSet(t.path, 1);
        fs::permissions(t.file(c.name), c.mode);
        // Keeps all three files, since a refused save must leave the other two alone as well as
        // the protected one.
        std::map<std::string, std::string> before;
        for (const char* n : {"K.POR", "K.NUM", "K.MKT"}) before[n] = slurp(t.file(n));
        DirectoryDisk disk(t.path);
        Headless h(disk);
        h.state = saveOf(2);
        EXPECT_EQ(reportOf(h, "sy"), c.report) << c.name;
        // Checked after the save that succeeds too: K.MKT has to come out with owner read and
        // write and nothing more, although its content was replaced.
        EXPECT_EQ(fs::status(t.file(c.name)).permissions() & P::all, c.mode) << c.name;
        EXPECT_EQ(rawNames(t.path), justTheSet) << c.name;
        if (std::string(c.report) != "ok") {
            for (const auto& [n, body] : before) EXPECT_EQ(slurp(t.file(n)), body) << c.name << ": " << n;
        }
    }
}

}  // namespace
}  // namespace sevranto

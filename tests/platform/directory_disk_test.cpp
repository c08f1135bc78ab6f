#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "model/failure.h"
#include "platform/directory_disk.h"
#include "bounded.h"
#include "temp_folder.h"

namespace sevranto {
namespace {

namespace fs = std::filesystem;
using FileSet = std::vector<std::pair<std::string, std::string>>;

using TempDir = testing::TempFolder;
using testing::put;
using testing::rawNames;
using testing::slurp;

const FileSet oldSet = {{"P.POR", "old por\r\n\x1a"}, {"P.NUM", "old num\r\n\x1a"}, {"P.MKT", "old mkt\r\n\x1a"}};
const FileSet newSet = {{"P.POR", std::string(5000, 'p')}, {"P.NUM", "new num"}, {"P.MKT", std::string(3000, 'm')}};

void expectSet(const std::string& dir, const FileSet& set, const std::string& what) {
    std::set<std::string> expectNames;
    for (const auto& [name, body] : set) {
        expectNames.insert(name);
        EXPECT_EQ(slurp(dir + "/" + name), body) << what << ": " << name;
    }
    EXPECT_EQ(rawNames(dir), expectNames) << what << ": nothing else is left behind";
}

// Makes the n-th call of one kind fail with an errno, and can cut writes short.
struct FaultyCalls : FileSystemCalls {
    enum Op { Open, Write, Fsync, Close, Rename, Unlink, Read, Rmdir, Flock, Dup, Stat, Lstat, Fstat, OpCount };
    Op failOp = OpCount;
    int failAt = 0;
    int err = 0;
    bool shortWrites = false;
    int calls[OpCount] = {};

    bool fails(Op op) {
        if (++calls[op] == failAt && op == failOp) {
            errno = err;
            return true;
        }
        return false;
    }
    int open(const std::string& p, int flags, mode_t mode) override {
        return fails(Open) ? -1 : FileSystemCalls::open(p, flags, mode);
    }
    ssize_t write(int fd, const char* data, std::size_t size) override {
        if (fails(Write)) return -1;
        return FileSystemCalls::write(fd, data, shortWrites ? std::min<std::size_t>(size, 7) : size);
    }
    int fsync(int fd) override { return fails(Fsync) ? -1 : FileSystemCalls::fsync(fd); }
    int close(int fd) override {
        // The descriptor is closed even when the close reports a fault, as the system does.
        bool f = fails(Close);
        int rc = FileSystemCalls::close(fd);
        return f ? -1 : rc;
    }
    int rename(const std::string& a, const std::string& b) override {
        return fails(Rename) ? -1 : FileSystemCalls::rename(a, b);
    }
    int unlink(const std::string& p) override { return fails(Unlink) ? -1 : FileSystemCalls::unlink(p); }
    ssize_t read(int fd, char* into, std::size_t size) override {
        return fails(Read) ? -1 : FileSystemCalls::read(fd, into, size);
    }
    int rmdir(const std::string& p) override { return fails(Rmdir) ? -1 : FileSystemCalls::rmdir(p); }
    int flock(int fd, int op) override { return fails(Flock) ? -1 : FileSystemCalls::flock(fd, op); }
    int duplicate(int fd) override { return fails(Dup) ? -1 : FileSystemCalls::duplicate(fd); }
    int stat(const std::string& p, struct stat* st) override { return fails(Stat) ? -1 : FileSystemCalls::stat(p, st); }
    int lstat(const std::string& p, struct stat* st) override {
        return fails(Lstat) ? -1 : FileSystemCalls::lstat(p, st);
    }
    int fstat(int fd, struct stat* st) override { return fails(Fstat) ? -1 : FileSystemCalls::fstat(fd, st); }
};

std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Failure& e) {
        return e.message;
    }
    return "";
}

TEST(DirectoryDisk, ReplacesReadsAndListsOnlyOrdinaryFiles) {
    TempDir d;
    DirectoryDisk disk(d.path);
    disk.replaceFiles(oldSet);
    disk.replaceFiles(newSet);
    expectSet(d.path, newSet, "second save");
    put(d.path + "/.sevranto-commitx", "not ours");
    std::vector<std::string> listed = disk.listFiles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              (std::set<std::string>{"P.MKT", "P.NUM", "P.POR", ".sevranto-commitx"}));
    EXPECT_EQ(disk.readFile("P.NUM"), "new num");
    fs::create_directory(d.path + "/sub");
    put(d.path + "/sub/X.NUM", "inside");
    for (const char* bad : {"../P.NUM", "sub/X.NUM", "sub", ".", "..", "", "MISSING.NUM", ".sevranto-commit"})
        EXPECT_FALSE(disk.readFile(bad).has_value()) << bad;
    EXPECT_EQ(failureOf([&] { disk.replaceFiles({{"../ESCAPE.NUM", "x"}}); }), "Bad file number");
    EXPECT_FALSE(fs::exists(fs::path(d.path).parent_path() / "ESCAPE.NUM"));
    fs::create_directory(d.path + "/P.MKT.D");
    EXPECT_EQ(failureOf([&] { disk.replaceFiles({{"P.NUM", "x"}, {"P.MKT.D", "y"}}); }), "Too many files");
    EXPECT_EQ(disk.readFile("P.NUM"), "new num") << "nothing was replaced";
}

TEST(DirectoryDisk, KeepsTheModeOfAReplacedFile) {
    TempDir d;
    DirectoryDisk disk(d.path);
    disk.replaceFiles(oldSet);
    fs::permissions(d.path + "/P.NUM", fs::perms::owner_read | fs::perms::owner_write);
    disk.replaceFiles(newSet);
    EXPECT_EQ(fs::status(d.path + "/P.NUM").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DirectoryDisk, ShortWritesAreContinued) {
    TempDir d;
    FaultyCalls calls;
    calls.shortWrites = true;
    DirectoryDisk disk(d.path, calls);
    disk.replaceFiles(newSet);
    expectSet(d.path, newSet, "short writes");
    EXPECT_GT(calls.calls[FaultyCalls::Write], 1000);
}

// Each stage before the commit point: the lock file (the first open), three
// temporary files, the intent record, the directory sync and the rename that
// commits.
TEST(DirectoryDisk, FailureBeforeTheCommitLeavesTheOldSet) {
    using F = FaultyCalls;
    struct Case {
        F::Op op;
        int at;
        int err;
        const char* message;
    };
    const Case cases[] = {
        {F::Open, 1, EMFILE, "Too many files"},     {F::Open, 2, ENOSPC, "Disk full"},
        {F::Open, 3, EROFS, "Disk Write Protect"},  {F::Open, 4, EACCES, "Disk Write Protect"},
        {F::Open, 5, EIO, "Device I/O Error"},      {F::Open, 6, EIO, "Device I/O Error"},
        {F::Write, 1, ENOSPC, "Disk full"},
        {F::Write, 2, EIO, "Device I/O Error"},     {F::Write, 3, EDQUOT, "Disk full"},
        {F::Write, 4, EIO, "Device I/O Error"},     {F::Fsync, 1, EIO, "Device I/O Error"},
        {F::Fsync, 3, ENOSPC, "Disk full"},         {F::Fsync, 4, EIO, "Device I/O Error"},
        {F::Fsync, 5, EIO, "Device I/O Error"},     {F::Close, 2, EIO, "Device I/O Error"},
        {F::Close, 4, EIO, "Device I/O Error"},     {F::Rename, 1, EIO, "Device I/O Error"},
        {F::Rename, 1, EROFS, "Disk Write Protect"},
    };
    for (const Case& c : cases) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        FaultyCalls calls;
        calls.failOp = c.op;
        calls.failAt = c.at;
        calls.err = c.err;
        DirectoryDisk disk(d.path, calls);
        std::string what = "op " + std::to_string(c.op) + " call " + std::to_string(c.at);
        EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), c.message) << what;
        EXPECT_EQ(calls.calls[c.op], c.at) << what << ": the failing call was reached";
        expectSet(d.path, oldSet, what);
        DirectoryDisk(d.path).listFiles();
        expectSet(d.path, oldSet, what + ", after recovery");
    }
}

// The calls of the lock, the checks and the recovery fail as the system
// might: each leaves one whole set, old or new, and a cut-off save is
// finished by the next read.
TEST(DirectoryDisk, FaultsInTheLockTheChecksAndTheRecovery) {
    using F = FaultyCalls;
    struct Case {
        const char* what;
        F::Op op;
        int at;
        int err;
        const char* record;  // put where the save's record goes first; null: none
        const char* message;
        bool saved;
    };
    const Case cases[] = {
        {"the lock file's type cannot be read", F::Fstat, 1, EIO, nullptr, "Too many files", false},
        {"a file system without locks works as for one copy", F::Flock, 1, ENOLCK, nullptr, "", true},
        {"the lock's path cannot be checked: taken again", F::Lstat, 1, EIO, nullptr, "", true},
        {"a record that cannot be read", F::Read, 1, EIO, "sevranto intent 1\nend\n", "Device I/O Error", false},
        {"a directory at the record's name that cannot go", F::Rmdir, 1, EBUSY, "", "Too many files", false},
        {"the record cannot be removed after the renames", F::Unlink, 1, EIO, nullptr, "Device I/O Error", true},
        {"a file's mode cannot be read", F::Stat, 4, EIO, nullptr, "", true},
        {"no descriptor left to keep a temporary", F::Dup, 2, EMFILE, nullptr, "Too many files", false},
    };
    for (const Case& c : cases) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        if (c.record && *c.record) put(d.path + "/" + DirectoryDisk::intentRecordName, c.record);
        if (c.record && !*c.record) fs::create_directory(d.path + "/" + DirectoryDisk::intentRecordName);
        FaultyCalls calls;
        calls.failOp = c.op;
        calls.failAt = c.at;
        calls.err = c.err;
        DirectoryDisk disk(d.path, calls);
        EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), c.message) << c.what;
        EXPECT_GE(calls.calls[c.op], c.at) << c.what << ": the failing call was reached";
        // What stays for good: a lock file where locks are not kept, and the
        // user's directory.
        fs::remove(d.path + "/" + DirectoryDisk::lockFileName);
        if (fs::is_directory(d.path + "/" + DirectoryDisk::intentRecordName))
            fs::remove(d.path + "/" + DirectoryDisk::intentRecordName);
        DirectoryDisk(d.path).listFiles();
        expectSet(d.path, c.saved ? newSet : oldSet, c.what);
    }
}

TEST(DirectoryDisk, FailureAfterTheCommitIsFinishedByTheNextRead) {
    for (int at : {2, 3, 4}) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        FaultyCalls calls;
        calls.failOp = FaultyCalls::Rename;
        calls.failAt = at;
        calls.err = EIO;
        DirectoryDisk disk(d.path, calls);
        EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "Device I/O Error");
        EXPECT_TRUE(rawNames(d.path).count(DirectoryDisk::intentRecordName)) << at;
        DirectoryDisk reader(d.path);
        EXPECT_EQ(reader.readFile("P.MKT"), newSet[2].second) << at;
        expectSet(d.path, newSet, "rename " + std::to_string(at));
    }
}

TEST(DirectoryDisk, RecoveryOfRecordsAndTemporaries) {
    struct Case {
        const char* what;
        std::string record;       // empty: no record
        bool firstAlreadyRenamed; // the cut came after the first rename
        const FileSet& expect;
    };
    const std::string good = "sevranto intent 1\n.sevranto-tmp-1-0\tP.POR\n.sevranto-tmp-1-1\tP.NUM\n"
                             ".sevranto-tmp-1-2\tP.MKT\nend\n";
    const Case cases[] = {
        {"a committed record", good, false, newSet},
        {"a record cut after one rename", good, true, newSet},
        {"stray temporaries and no record", "", false, oldSet},
        {"a damaged record", good.substr(0, good.size() - 4), false, oldSet},
        {"a record naming a path", "sevranto intent 1\n.sevranto-tmp-1-0\t../P.POR\nend\n", false, oldSet},
        // complete records, padded after their end to the size limit and one byte past it
        {"a record of 64 KiB", good + std::string(64 * 1024 - good.size(), '\n'), false, newSet},
        {"a record over 64 KiB", good + std::string(64 * 1024 + 1 - good.size(), '\n'), false, oldSet},
    };
    for (const Case& c : cases) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        for (int i = 0; i < 3; ++i) put(d.path + "/.sevranto-tmp-1-" + std::to_string(i), newSet[i].second);
        if (c.firstAlreadyRenamed) fs::rename(d.path + "/.sevranto-tmp-1-0", d.path + "/P.POR");
        if (!c.record.empty()) put(d.path + "/" + DirectoryDisk::intentRecordName, c.record);
        DirectoryDisk disk(d.path);
        std::vector<std::string> listed = disk.listFiles();
        EXPECT_EQ(listed.size(), 3u) << c.what;
        expectSet(d.path, c.expect, c.what);
    }
}

// A committed record that cannot be opened for the moment (no descriptor
// left) is not a damaged one: the read fails and keeps it, and the next read
// finishes the save.
TEST(DirectoryDisk, ARecordThatCannotBeOpenedIsKept) {
    struct RecordUnopened : FileSystemCalls {
        int open(const std::string& p, int flags, mode_t mode) override {
            if (fs::path(p).filename() == DirectoryDisk::intentRecordName) {
                errno = EMFILE;
                return -1;
            }
            return FileSystemCalls::open(p, flags, mode);
        }
    };
    TempDir d;
    DirectoryDisk(d.path).replaceFiles(oldSet);
    for (int i = 0; i < 3; ++i) put(d.path + "/.sevranto-tmp-1-" + std::to_string(i), newSet[i].second);
    fs::rename(d.path + "/.sevranto-tmp-1-0", d.path + "/P.POR");  // cut after the first rename
    put(d.path + "/" + DirectoryDisk::intentRecordName,
        "sevranto intent 1\n.sevranto-tmp-1-0\tP.POR\n.sevranto-tmp-1-1\tP.NUM\n.sevranto-tmp-1-2\tP.MKT\nend\n");
    RecordUnopened calls;
    DirectoryDisk disk(d.path, calls);
    EXPECT_EQ(failureOf([&] { disk.listFiles(); }), "Device I/O Error");
    EXPECT_TRUE(rawNames(d.path).count(DirectoryDisk::intentRecordName));
    EXPECT_EQ(DirectoryDisk(d.path).listFiles().size(), 3u);
    expectSet(d.path, newSet, "the next read");
}

// Runs `then` once, right after the n-th fsync of a save: the moment a copy
// stopped in the middle of its save lets another hand at the folder.
struct PausingCalls : FileSystemCalls {
    int at = 0;
    int fsyncs = 0;
    std::function<void()> then;
    int fsync(int fd) override {
        int rc = FileSystemCalls::fsync(fd);
        if (++fsyncs == at) then();
        return rc;
    }
};

std::vector<std::string> temporariesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& n : rawNames(dir))
        if (n.rfind(DirectoryDisk::temporaryPrefix, 0) == 0) names.push_back(n);
    return names;
}

// A save that lost the folder while it was stopped (its lock file removed,
// another copy in) commits nothing and leaves the set as the other hand did;
// it removes what it wrote and nothing else, and the other copy's recovery
// leaves its temporaries alone while it lives.
TEST(DirectoryDisk, ASaveThatLostTheFolderCommitsNothing) {
    const FileSet otherSet = {{"P.POR", "other por"}, {"P.NUM", "other num"}, {"P.MKT", "other mkt"}};
    const std::string lock = std::string("/") + DirectoryDisk::lockFileName;
    struct Case {
        const char* what;
        int at;  // fsyncs 1 to 3 are the files', 4 the record's
        std::function<void(const std::string& dir)> meanwhile;
        const FileSet& left;
        const char* kept;  // a file of another hand that must stay; null: none
    };
    const Case cases[] = {
        {"the lock file removed, another copy loads and recovers", 2,
         [&](const std::string& dir) {
             fs::remove(dir + lock);
             DirectoryDisk other(dir);
             EXPECT_EQ(other.listFiles().size(), 3u);
             EXPECT_EQ(temporariesOf(dir).size(), 2u) << "the living save's temporaries are left";
         },
         oldSet, nullptr},
        {"the lock file removed, another copy saves", 3,
         [&](const std::string& dir) {
             fs::remove(dir + lock);
             DirectoryDisk(dir).replaceFiles(otherSet);
         },
         otherSet, nullptr},
        {"the lock file removed and made anew", 4,
         [&](const std::string& dir) {
             fs::remove(dir + lock);
             put(dir + lock, "");
         },
         oldSet, DirectoryDisk::lockFileName},
        {"a temporary removed by hand", 3, [](const std::string& dir) { fs::remove(dir + "/" + temporariesOf(dir)[0]); },
         oldSet, nullptr},
        {"a temporary replaced under its name", 4,
         [](const std::string& dir) {
             std::string name = dir + "/" + temporariesOf(dir)[1];
             fs::remove(name);
             put(name, "another hand's");
         },
         oldSet, "another hand's"},
    };
    for (const Case& c : cases) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        PausingCalls calls;
        calls.at = c.at;
        calls.then = [&] { c.meanwhile(d.path); };
        DirectoryDisk disk(d.path, calls);
        EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "Device I/O Error") << c.what;
        EXPECT_GE(calls.fsyncs, c.at) << c.what;
        std::set<std::string> expectNames;
        for (const auto& [name, body] : c.left) {
            expectNames.insert(name);
            EXPECT_EQ(slurp(d.path + "/" + name), body) << c.what << ": " << name;
        }
        std::set<std::string> names = rawNames(d.path);
        if (c.kept && std::string(c.kept) == DirectoryDisk::lockFileName) {
            expectNames.insert(c.kept);
        } else if (c.kept) {
            ASSERT_EQ(temporariesOf(d.path).size(), 1u) << c.what;
            EXPECT_EQ(slurp(d.path + "/" + temporariesOf(d.path)[0]), c.kept) << c.what;
            expectNames.insert(temporariesOf(d.path)[0]);
        }
        EXPECT_EQ(names, expectNames) << c.what << ": the save removed what it wrote, and only that";
    }
}

// A small tmpfs on a temporary folder, for the length of a test; `why` says
// why there is none (mounting needs root).
struct Tmpfs {
    explicit Tmpfs(const char* options) {
        if (::geteuid() != 0) why = "mounting a tmpfs needs root";
        else if (::mount("tmpfs", d.path.c_str(), "tmpfs", 0, options) != 0)
            why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~Tmpfs() {
        if (why.empty()) ::umount2(d.path.c_str(), MNT_DETACH);
    }
    TempDir d;
    std::string why;
};

// A real full disk: a small tmpfs, filled up before the save.
TEST(DirectoryDisk, FullDiskLeavesTheOldSet) {
    Tmpfs fs64k("size=64k");
    if (!fs64k.why.empty()) GTEST_SKIP() << fs64k.why;
    const TempDir& d = fs64k.d;

    std::string dir = d.path + "/p";
    fs::create_directory(dir);
    DirectoryDisk disk(dir);
    disk.replaceFiles(oldSet);
    {
        std::ofstream filler(d.path + "/filler", std::ios::binary);
        std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size()), filler.flush();
    }
    EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "Disk full");
    expectSet(dir, oldSet, "full disk");
    fs::remove(d.path + "/filler");
    disk.replaceFiles(newSet);
    expectSet(dir, newSet, "room again");
}

// A folder nobody may write to holds no lock file: reads go on without one,
// since no copy can be saving there, and a save is write-protected.
TEST(DirectoryDisk, AReadOnlyFolderIsReadWithoutALock) {
    Tmpfs small("size=64k");
    if (!small.why.empty()) GTEST_SKIP() << small.why;
    const TempDir& d = small.d;
    DirectoryDisk(d.path).replaceFiles(oldSet);
    ASSERT_EQ(::mount("tmpfs", d.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0) << std::strerror(errno);
    DirectoryDisk disk(d.path);
    EXPECT_EQ(disk.listFiles().size(), 3u);
    EXPECT_EQ(disk.readFile("P.NUM"), oldSet[1].second);
    EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "Disk Write Protect");
    expectSet(d.path, oldSet, "read-only folder");
}

// Some file systems cannot sync a directory and say so with EINVAL; they
// keep the directory anyway, so the save goes on.
TEST(DirectoryDisk, ADirectoryThatCannotBeSyncedStillTakesTheSave) {
    // Fsyncs 1 to 4 are the files and the record; 5 is the directory before
    // the commit, 6 to 8 those after it.
    for (int at : {5, 6, 7, 8}) {
        TempDir d;
        DirectoryDisk(d.path).replaceFiles(oldSet);
        FaultyCalls calls;
        calls.failOp = FaultyCalls::Fsync;
        calls.failAt = at;
        calls.err = EINVAL;
        DirectoryDisk disk(d.path, calls);
        EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "") << "fsync " << at;
        EXPECT_GE(calls.calls[FaultyCalls::Fsync], at) << "the failing call was reached";
        expectSet(d.path, newSet, "fsync " + std::to_string(at));
    }
}

// A file system with blocks left but no file entries: creating a file fails
// with ENOSPC, which is a full directory, not a full disk.
TEST(DirectoryDisk, NoFreeFileEntriesIsTooManyFiles) {
    Tmpfs few("size=1m,nr_inodes=16");
    if (!few.why.empty()) GTEST_SKIP() << few.why;
    const TempDir& d = few.d;

    std::string dir = d.path + "/p";
    fs::create_directory(dir);
    DirectoryDisk disk(dir);
    disk.replaceFiles(oldSet);
    int fillers = 0;
    for (; fillers < 64; ++fillers) {
        int fd = ::open((d.path + "/f" + std::to_string(fillers)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) break;
        ::close(fd);
    }
    ASSERT_EQ(errno, ENOSPC) << "the file entries ran out";
    // One entry left: the lock takes it, the first temporary finds none.
    fs::remove(d.path + "/f0");
    EXPECT_EQ(failureOf([&] { disk.replaceFiles(newSet); }), "Too many files");
    expectSet(dir, oldSet, "no file entries");
    for (int i = 1; i < fillers; ++i) fs::remove(d.path + "/f" + std::to_string(i));
    disk.replaceFiles(newSet);
    expectSet(dir, newSet, "entries again");
}

}  // namespace
}  // namespace sevranto

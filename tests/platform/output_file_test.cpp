/*
 * Checks that an output file takes its name only when it is complete, using real files in a
 * temporary folder of its own for each fixture test. The tests drive open, write and commit,
 * mostly through writeWhole, and put InjectedCalls beneath them to fail one chosen call. Child
 * processes that die by SIGKILL play the interrupted runs, and the folder is then listed, hidden
 * names included, to see what they left. The last tests check how leftover temporary names are
 * read and who removes them, first another OutputFile and then the built programs.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "temp_folder.h"

namespace sevranto {
namespace {

namespace fs = std::filesystem;
using Step = OutputFault::Step;

using testing::put;
using testing::rawNames;
using testing::slurp;

// The mask drops the file type and keeps the permission bits, so a plain file with st_mode 0100644
// gives 0644. A file that cannot be examined gives 0, which matches no mode the tests expect.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Fails the chosen calls with the chosen errno; a folder's sync apart from a file's.
struct InjectedCalls : FileSystemCalls {
    bool noUnnamedFiles = false;
    // Zero lets the call through. The failure test picks one of these by pointer to member, so
    // they have to stay plain ints.
    int writeError = 0, fileSyncError = 0, renameError = 0, folderSyncError = 0;

    static int failWith(int error) {
        errno = error;
        return -1;
    }
    int open(const std::string& p, int flags, mode_t mode) override {
        // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared. A test for any
        // common bit would also refuse an ordinary open of a folder.
        if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) return failWith(EOPNOTSUPP);
        return FileSystemCalls::open(p, flags, mode);
    }
    // At most 5 bytes go through per call, so a body of 70000 bytes takes at least 14000 calls.
    // With writeError set, nothing is written at all.
    ssize_t write(int fd, const char* data, std::size_t size) override {
        // Short writes, so that the rest of a buffer is written again.
        return writeError ? failWith(writeError) : FileSystemCalls::write(fd, data, std::min<std::size_t>(size, 5));
    }
    int fsync(int fd) override {
        struct stat st {};
        ::fstat(fd, &st);
        // Only the descriptor is known here, so its type decides which of the two errors applies.
        const int error = S_ISDIR(st.st_mode) ? folderSyncError : fileSyncError;
        return error ? failWith(error) : FileSystemCalls::fsync(fd);
    }
    int rename(const std::string& a, const std::string& b) override {
        return renameError ? failWith(renameError) : FileSystemCalls::rename(a, b);
    }
};

// Writes in two pieces, the second taking the odd byte: "new" goes as 1 and 2 bytes. The chain
// stops at the first failure, so commit is not reached after a failed write and the fault stays
// that of the failing step.
bool writeWhole(OutputFile& file, const std::string& path, const std::string& body, const OutputOptions& o = {}) {
    return file.open(path, o) && file.write(body.data(), body.size() / 2) &&
           file.write(body.data() + body.size() / 2, body.size() - body.size() / 2) && file.commit();
}

class OutputFileTest : public ::testing::Test {
protected:
    // The umask belongs to the whole process, so it is fixed here and put back afterwards. Under
    // 022 a file created with 0666 ends as 0644, which the first test expects whatever mask the
    // runner had.
    void SetUp() override { oldMask = ::umask(022); }
    void TearDown() override { ::umask(oldMask); }
    mode_t oldMask = 0;
    testing::TempFolder dir;
};

TEST_F(OutputFileTest, WritesANewFileOrReplacesOneKeepingItsMode) {
    struct Case {
        bool noUnnamedFiles;
        mode_t existingMode;  // 0: no file there yet
        mode_t expectMode;
    };
    // The 0777 row shows that a kept mode is not cut by the umask: passed through it, 0777 would
    // come out as 0755.
    const Case cases[] = {
        {false, 0, 0644}, {true, 0, 0644}, {false, 0640, 0640}, {true, 0600, 0600}, {false, 0777, 0777},
    };
    for (const Case& c : cases) {
        const std::string target = dir.file("OUT.NEW");
        // Removes the result of the case before, so that a row with mode 0 really starts without a
        // target.
        fs::remove(target);
        if (c.existingMode) {
            put(target, "old");
            ::chmod(target.c_str(), c.existingMode);
        }
        InjectedCalls calls;
        calls.noUnnamedFiles = c.noUnnamedFiles;
        OutputFile file(calls);
        const std::string body(70000, 'x');
        EXPECT_TRUE(writeWhole(file, target, body)) << int(file.fault().step) << " " << file.fault().error;
        EXPECT_EQ(slurp(target), body);
        EXPECT_EQ(modeOf(target), c.expectMode) << std::oct << c.existingMode;
        EXPECT_EQ(rawNames(dir.path), std::set<std::string>{"OUT.NEW"}) << "no temporary is left";
    }
}

TEST_F(OutputFileTest, RefusesATargetThatIsNotAPlainFileOrIsTheOneNamed) {
    fs::create_directory(dir.file("folder"));
    // A blocking open of a FIFO for writing waits for a reader, and there is none here, so the
    // target has to be recognised by its type for the test to finish.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    put(dir.file("input"), "keep");
    put(dir.file("other"), "keep");
    struct stat input {};
    ASSERT_EQ(::stat(dir.file("input").c_str(), &input), 0);
    // Device and inode identify the file itself, not one spelling of its path.
    const OutputOptions notInput{false, FileIdentity{input.st_dev, input.st_ino}};
    struct Case {
        std::string path;
        Step step;
    };
    // "folder/" and ".." both lead to folders yet must give badName and not notRegular, so an
    // unusable last part of the path takes precedence over the type of what it names.
    const Case cases[] = {
        {dir.file("folder"), Step::notRegular}, {dir.file("fifo"), Step::notRegular},
        {dir.file("input"), Step::refused},     {dir.file("folder/"), Step::badName},
        {dir.file(".."), Step::badName},
    };
    const auto before = rawNames(dir.path);
    for (const Case& c : cases) {
        OutputFile file;
        EXPECT_FALSE(file.open(c.path, notInput)) << c.path;
        EXPECT_TRUE(file.failed());
        EXPECT_EQ(file.fault().step, c.step) << c.path;
        // After a refused open the object must stay failed: later calls return false and the
        // folder listing taken before the loop must still hold.
        EXPECT_FALSE(file.write("x", 1));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(rawNames(dir.path), before);
    EXPECT_EQ(slurp(dir.file("input")), "keep");
    OutputFile other;
    EXPECT_TRUE(writeWhole(other, dir.file("other"), "new", notInput)) << "only the named file is refused";
}

TEST_F(OutputFileTest, AFailureLeavesTheOldFileAndNoTemporary) {
    struct Case {
        bool noUnnamedFiles;
        // Selects the call to fail. In the first row it points at writeError, so the loop's
        // assignment through it sets that field to ENOSPC and leaves the others at 0.
        int InjectedCalls::*call;
        int error;
        Step step;
    };
    // Each failure runs with and without unnamed files, because the temporary to be cleaned up
    // differs. A failed sync of the file counts as Step::write, since the data did not reach the
    // disk.
    const Case cases[] = {
        {false, &InjectedCalls::writeError, ENOSPC, Step::write},
        {true, &InjectedCalls::writeError, EIO, Step::write},
        {false, &InjectedCalls::fileSyncError, EIO, Step::write},
        {true, &InjectedCalls::fileSyncError, EDQUOT, Step::write},
        {false, &InjectedCalls::renameError, EROFS, Step::replace},
        {true, &InjectedCalls::renameError, EXDEV, Step::replace},
    };
    // Written once for all cases, so a case that damaged the target would make the following ones
    // fail too.
    put(dir.file("OUT.NEW"), "old");
    for (const Case& c : cases) {
        InjectedCalls calls;
        calls.noUnnamedFiles = c.noUnnamedFiles;
        calls.*c.call = c.error;
        OutputFile file(calls);
        EXPECT_FALSE(writeWhole(file, dir.file("OUT.NEW"), "new body"));
        EXPECT_EQ(file.fault().step, c.step);
        EXPECT_EQ(file.fault().error, c.error);
        EXPECT_EQ(slurp(dir.file("OUT.NEW")), "old");
        EXPECT_EQ(rawNames(dir.path), std::set<std::string>{"OUT.NEW"});
    }
    {
        // Leaves the scope without a commit, so the destructor alone has to drop the temporary.
        OutputFile abandoned;
        ASSERT_TRUE(abandoned.open(dir.file("OUT.NEW")));
        ASSERT_TRUE(abandoned.write("new", 3));
    }
    EXPECT_EQ(slurp(dir.file("OUT.NEW")), "old") << "a file never committed";
    EXPECT_EQ(rawNames(dir.path), std::set<std::string>{"OUT.NEW"});
}

TEST_F(OutputFileTest, AFolderThatCannotBeSyncedIsToleratedOnlyForEinval) {
    struct Case {
        int error;
        bool committed;
    };
    // EINVAL is what fsync gives for an object that does not support syncing, so the commit still
    // counts. EIO is a real failure and must be reported, although the new file already has its
    // name by then.
    for (const Case c : {Case{EINVAL, true}, Case{EIO, false}}) {
        InjectedCalls calls;
        calls.folderSyncError = c.error;
        OutputFile file(calls);
        EXPECT_EQ(writeWhole(file, dir.file("OUT.NEW"), "body"), c.committed) << c.error;
        if (!c.committed) {
            EXPECT_EQ(file.fault().step, Step::syncFolder);
            EXPECT_EQ(file.fault().error, c.error);
            EXPECT_EQ(file.folder(), dir.path);
        }
        EXPECT_EQ(slurp(dir.file("OUT.NEW")), "body") << "the rename stands";
        EXPECT_EQ(rawNames(dir.path), std::set<std::string>{"OUT.NEW"});
    }
}

TEST_F(OutputFileTest, ARunKilledWhileWritingLeavesNothing) {
    // SIGKILL cannot be caught, so no destructor cleans up in the child. Nothing remains only if
    // the half-written file had no name, which needs a temporary folder on a filesystem that
    // supports O_TMPFILE.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file;
        // A failed open or write ends in a normal exit, which WIFSIGNALED tells from the kill.
        // _exit keeps the child from returning through the fixture, whose folder object would
        // delete the parent's folder.
        if (!file.open(dir.file("OUT.NEW")) || !file.write("half", 4)) ::_exit(3);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(rawNames(dir.path).empty());
}

// Killed at the last step: the file is finished and named, the rename is
// the next call.
struct KilledAtRename : InjectedCalls {
    int rename(const std::string&, const std::string&) override {
        ::raise(SIGKILL);
        return -1;
    }
};

// Writes NAME in the folder in a child killed before its rename, which
// leaves the temporary name behind; the child's process id.
pid_t killedWriter(const std::string& folder, const std::string& name, bool noUnnamedFiles) {
    // A child that fails before the rename reaches _exit, so the result is -1 and not a process id
    // whose leftover does not exist.
    const pid_t child = ::fork();
    if (child == 0) {
        KilledAtRename calls;
        calls.noUnnamedFiles = noUnnamedFiles;
        OutputFile file(calls);
        writeWhole(file, folder + "/" + name, "finished");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? child : -1;
}

TEST(OutputTemporaries, TheirNamesHoldTheWriter) {
    struct Case {
        const char* name;
        pid_t writer;  // 0: not a temporary name of an output file
    };
    // The last ".tmp-" counts: ".a.b.tmp-1-2.tmp-31-0" belongs to 31, not to 1. Refused are names
    // without the leading dot, without a target name ("..tmp-5-0"), with process id 0, with a
    // missing or non-numeric part, or with an id of ten digits.
    const Case cases[] = {
        {".PRINTER.pdf.tmp-4242-0", 4242}, {".screen.tmp-7-99", 7}, {".a.b.tmp-1-2.tmp-31-0", 31},
        {"PRINTER.pdf.tmp-4242-0", 0},     {"..tmp-5-0", 0},         {".x.tmp-0-0", 0},
        {".x.tmp-12-", 0},                 {".x.tmp--3", 0},         {".x.tmp-12a-0", 0},
        {".x.tmp-1234567890-0", 0},        {".sevranto-tmp-4242-9f-0", 0}, {"screen.tmp4242", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputTemporaryWriter(c.name).value_or(0), c.writer) << c.name;
}

// A writer killed between naming its finished file and the rename leaves the
// name; the next output file in the folder removes it, and only the names of
// writers that are gone.
TEST_F(OutputFileTest, ATemporaryOfAKilledWriterIsRemovedByTheNextRun) {
    for (bool noUnnamedFiles : {false, true}) {
        const pid_t dead = killedWriter(dir.path, "OUT.pdf", noUnnamedFiles);
        ASSERT_GT(dead, 0);
        const std::string litter = ".OUT.pdf.tmp-" + std::to_string(dead) + "-0";
        ASSERT_EQ(rawNames(dir.path), std::set<std::string>{litter}) << "the kill leaves the finished file";
        EXPECT_EQ(slurp(dir.file(litter)), "finished");
        // This test's own process id is certainly alive, so this name must survive. So must the
        // two entries after it: one has no process id in its name, the other carries the dead
        // writer's id but is a folder.
        const std::string alive = ".LIVE.pdf.tmp-" + std::to_string(::getpid()) + "-0";
        put(dir.file(alive), "being written");
        put(dir.file(".notes.tmp-draft-1"), "the user's");
        fs::create_directory(dir.file(".DIR.tmp-" + std::to_string(dead) + "-1"));

        // Writes under another name than the killed run did, which shows that the clearing covers
        // the whole folder and not just leftovers of the same target.
        OutputFile next;
        EXPECT_TRUE(writeWhole(next, dir.file("OTHER.csv"), "next"));
        EXPECT_EQ(rawNames(dir.path), (std::set<std::string>{alive, ".notes.tmp-draft-1",
                                                             ".DIR.tmp-" + std::to_string(dead) + "-1", "OTHER.csv"}))
            << (noUnnamedFiles ? "named from the start" : "named at the commit");
        // Empties the folder but keeps its path, which the next pass and the fixture's cleanup
        // still use.
        fs::remove_all(dir.path);
        fs::create_directory(dir.path);
    }
}

// A temporary name of a writer that is gone, as a kill at the last step
// leaves it.
std::string deadWritersTemporary(const std::string& folder, const std::string& name) {
    // The child puts its own process id in the name and the parent rebuilds it from fork's result.
    // Waiting for the child matters: until it is reaped, its id still belongs to a process and the
    // writer would not count as gone.
    const pid_t child = ::fork();
    if (child == 0) {
        put(folder + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-0", "finished");
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return "." + name + ".tmp-" + std::to_string(child) + "-0";
}

// The program and every tool clear the folder they work in, whether or not
// they write an output there, and whatever becomes of their run.
TEST_F(OutputFileTest, EveryToolAndTheProgramClearTheirFolder) {
    // One level down, so that the "stdout" and "stderr" files of runCommand land beside the folder
    // and not in it.
    const std::string folder = dir.file("folder");
    fs::create_directory(folder);
    put(dir.file("keys"), "");
    const std::string runs[] = {
        std::string("cd '") + folder + "' && " + SEVRANTO_PROGRAM,
        std::string(SEVRANTO_REPLAY) + " --dir '" + folder + "' --printer /dev/null '" + dir.file("keys") + "'",
        std::string("cd '") + folder + "' && " + SEVRANTO_CSV + " export",
        std::string("cd '") + folder + "' && " + SEVRANTO_PRINT,
        std::string("cd '") + folder + "' && " + SEVRANTO_HTML,
    };
    for (const std::string& run : runs) {
        // Made anew for each run, because the run before should have removed its own.
        const std::string litter = deadWritersTemporary(folder, "PRINTER.pdf");
        ASSERT_TRUE(fs::exists(fs::path(folder) / litter));
        // The exit status is ignored on purpose: the clearing must happen however the run ends,
        // even at the 20 second limit. The run stands inside double quotes, which is why the paths
        // in it are in single ones.
        testing::runCommand("timeout 20 sh -c \"" + run + "\"", dir.path);
        EXPECT_FALSE(fs::exists(fs::path(folder) / litter)) << run;
    }
}

}  // namespace
}  // namespace sevranto

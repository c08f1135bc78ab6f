/*
 * Checks what FilePrinter does with the kinds of file its path may lead to: ordinary files,
 * devices, a folder, and FIFOs with and without a reader. Most tests send and flush inside
 * inChild, whose empty result is taken to mean that the printer blocked. Errors that a real file
 * would not give on demand come from FailingPrinterCalls. The last test works in the test process
 * itself and checks that one flush appends to the one before.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "bounded.h"
#include "model/failure.h"
#include "platform/printer_sink.h"
#include "temp_folder.h"

namespace sevranto {
namespace {

using testing::inChild;
using testing::TempFolder;

// Makes the printer's write or close fail with an errno.
struct FailingPrinterCalls : FileSystemCalls {
    int writeErr = 0;
    int closeErr = 0;
    ssize_t write(int fd, const char* data, std::size_t size) override {
        if (writeErr) {
            errno = writeErr;
            return -1;
        }
        return FileSystemCalls::write(fd, data, size);
    }
    int close(int fd) override {
        // The descriptor is really closed before the failure is reported, so none is left open.
        // errno is set afterwards because the real close may change it.
        int rc = FileSystemCalls::close(fd);
        if (closeErr) {
            errno = closeErr;
            return -1;
        }
        return rc;
    }
};

// The empty string means success. A fault leaves flush as an exception, so the return is not
// reached.
std::string flushOnce(FilePrinter& printer, const std::string& bytes) {
    printer.send(bytes);
    printer.flush();
    return "";
}

// Each printer in its own child, so that a printer that blocks fails the
// test instead of hanging it.
TEST(FilePrinterDevices, EveryKindOfPrinterFileAnswersOrFaults) {
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> printerPath;  // made ready in the child
        int writeErr, closeErr;
        const char* result;  // "" printed, otherwise the failure
    };
    auto at = [](const char* p) { return [p](const TempFolder&) { return std::string(p); }; };
    auto file = [](const TempFolder& t) { return t.file("PRINTER.PRN"); };
    auto fifo = [](const TempFolder& t) {
        std::string p = t.file("PRINTER.PRN");
        ::mkfifo(p.c_str(), 0644);
        return p;
    };
    // Only the FIFO without a reader is expected to time out, since a reader may still come. The
    // other failures are faults at once; /dev/full, for one, opens normally and refuses each write
    // with ENOSPC.
    const Case cases[] = {
        {"an ordinary file", file, 0, 0, ""},
        {"a device that takes everything", at("/dev/null"), 0, 0, ""},
        {"a device that is always full", at("/dev/full"), 0, 0, "FAILURE: Device Fault"},
        {"a directory", [](const TempFolder& t) { return t.path; }, 0, 0, "FAILURE: Device Fault"},
        {"a FIFO nobody reads", fifo, 0, 0, "FAILURE: Device Timeout"},
        {"a failed write", file, EIO, 0, "FAILURE: Device Fault"},
        {"a failed close", file, 0, EIO, "FAILURE: Device Fault"},
    };
    for (const Case& c : cases) {
        // Made in the parent, which removes it even when the child ends badly.
        TempFolder t;
        std::optional<std::string> result = inChild([&] {
            FailingPrinterCalls calls;
            calls.writeErr = c.writeErr;
            calls.closeErr = c.closeErr;
            FilePrinter printer(c.printerPath(t), calls);
            return flushOnce(printer, "LINE\r\n");
        });
        ASSERT_TRUE(result.has_value()) << c.what << ": the printer blocked";
        EXPECT_EQ(*result, c.result) << c.what;
    }
}

TEST(FilePrinterDevices, APrintPipeWithAReaderGetsTheReport) {
    TempFolder t;
    std::string path = t.file("PRINTER.PRN");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // O_NONBLOCK lets the reading end open before there is a writer. It stays open in the parent,
    // so the bytes are kept in the pipe after the child has ended.
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::optional<std::string> result = inChild([&] {
        FilePrinter printer(path);
        flushOnce(printer, "ONE\r\n");
        return flushOnce(printer, "TWO\r\n\f");
    });
    ASSERT_TRUE(result.has_value()) << "the printer blocked";
    EXPECT_EQ(*result, "");
    char buf[64];
    // Both flushes are over by now, so a single read can return all 11 bytes, 5 and then 6. A
    // failed read gives -1, which the line after the close turns into length 0 instead of a huge
    // size.
    ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "ONE\r\nTWO\r\n\f");
}

TEST(FilePrinterDevices, APrintPipeThatStopsReadingTimesOut) {
    TempFolder t;
    std::string path = t.file("PRINTER.PRN");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileSystemCalls calls;
    std::optional<std::string> result = inChild([&] {
        // The reader stays open but takes nothing, so the pipe fills and only the time limit ends
        // the flush. It is set to 200 ms to keep the test short.
        FilePrinter printer(path, calls, std::chrono::milliseconds(200));
        return flushOnce(printer, std::string(1 << 20, 'x'));  // more than a pipe holds
    });
    ::close(reader);
    ASSERT_TRUE(result.has_value()) << "the printer blocked";
    EXPECT_EQ(*result, "FAILURE: Device Timeout");
}

TEST(FilePrinterDevices, APrintPipeWhoseReaderLeavesIsAFaultNotTheEnd) {
    TempFolder t;
    std::string path = t.file("PRINTER.PRN");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    std::optional<std::string> result = inChild([&] {
        // Opened in the child, so that this is the only reading descriptor. A copy held by the
        // parent would keep the pipe readable after the close below.
        int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        struct LeavingReader : FileSystemCalls {
            int reader;
            ssize_t write(int fd, const char* data, std::size_t size) override {
                // Closes just before the first write: the printer has opened the pipe with a
                // reader present and then writes to none. Such a write raises SIGPIPE, which by
                // default ends the process. Setting -1 keeps a second write from closing the
                // number again.
                if (reader >= 0) ::close(reader), reader = -1;
                return FileSystemCalls::write(fd, data, size);
            }
        } calls;
        calls.reader = reader;
        FilePrinter printer(path, calls);
        std::string r;
        try {
            flushOnce(printer, "LOST\r\n");
        } catch (const Failure& f) {
            // Caught in the child, so the text added below proves that the code after the fault
            // still ran.
            r = f.message;
        }
        return r + " and the program goes on";
    });
    ASSERT_TRUE(result.has_value()) << "the printer blocked";
    EXPECT_EQ(*result, "Device Fault and the program goes on");
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

TEST(FilePrinter, AppendsEachReportAndReportsAFault) {
    testing::TempFolder temp;
    const std::string dir = temp.path;
    FilePrinter printer(dir + "/PRINTER.PRN");
    printer.send("one\r\n");
    printer.flush();
    printer.send("two\r\n");
    printer.flush();
    EXPECT_EQ(testing::slurp(dir + "/PRINTER.PRN"), "one\r\ntwo\r\n");

    // The folder in this path does not exist. send stands outside the try, so the fault has to
    // come from flush.
    FilePrinter nowhere(dir + "/missing/PRINTER.PRN");
    nowhere.send("lost");
    try {
        nowhere.flush();
        FAIL() << "no fault";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message, "Device Fault");
    }
}

}  // namespace
}  // namespace sevranto

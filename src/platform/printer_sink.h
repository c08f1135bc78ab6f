// Where printed bytes go. The real printer appends to PRINTER.PRN in the
// current directory; tests keep the bytes in memory.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/system_calls.h"

namespace sevranto {

class PrinterSink {
public:
    virtual ~PrinterSink() = default;
    virtual void send(std::string_view bytes) = 0;
    // Called at the end of each report; a sink that cannot write throws a
    // Failure ("Device Fault", or "Device Timeout" for a printer that does not
    // answer).
    virtual void flush() = 0;
};

class MemoryPrinter : public PrinterSink {
public:
    void send(std::string_view bytes) override { pending_ += bytes; }
    void flush() override { output += pending_; pending_.clear(); }
    std::string all() const { return output + pending_; }
    std::string output;

private:
    std::string pending_;
};

// The printer as a file: an ordinary file the reports are appended to, a
// FIFO read by a spooler, or a character device. Opening never blocks: a
// FIFO that nobody reads is a printer that does not answer, and so is one
// that takes no byte for `timeout`.
class FilePrinter : public PrinterSink {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{5000};
    explicit FilePrinter(std::string path) : path_(std::move(path)), sys_(ownCalls_) {}
    FilePrinter(std::string path, FileSystemCalls& sys, std::chrono::milliseconds timeout = defaultTimeout)
        : path_(std::move(path)), sys_(sys), timeout_(timeout) {}
    void send(std::string_view bytes) override { pending_ += bytes; }
    void flush() override;

private:
    std::string path_;
    FileSystemCalls ownCalls_;
    FileSystemCalls& sys_;
    std::chrono::milliseconds timeout_ = defaultTimeout;
    std::string pending_;
};

}  // namespace sevranto

// Where printed bytes go. The real printer appends to PRINTER.PRN in the
// current directory; tests keep the bytes in memory.
#pragma once

#include <string>
#include <string_view>

namespace sevranto {

class PrinterSink {
public:
    virtual ~PrinterSink() = default;
    virtual void send(std::string_view bytes) = 0;
    // Called at the end of each report; a sink that cannot write throws a
    // Failure ("Device Fault").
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

class FilePrinter : public PrinterSink {
public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    void send(std::string_view bytes) override { pending_ += bytes; }
    void flush() override;

private:
    std::string path_;
    std::string pending_;
};

}  // namespace sevranto

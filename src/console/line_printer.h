// The line printer: 80 columns, the same item rules as the screen, CR LF
// line ends, and a line end after the 80th character of a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer_sink.h"

namespace sevranto {

class LinePrinter {
public:
    static constexpr int columns = 80;

    explicit LinePrinter(PrinterSink& sink) : sink_(sink) {}

    LinePrinter& text(std::string_view bytes);
    LinePrinter& number(float value);
    LinePrinter& formatted(std::string_view templ, float value);
    LinePrinter& formatted(std::string_view templ, std::string_view text);
    LinePrinter& tab(int col);
    LinePrinter& endLine();
    LinePrinter& formFeed();  // character 12 sent as a text
    // The end of a report: the bytes reach the printer (may throw "Device Fault").
    void flush() { sink_.flush(); }
    int column() const { return col_; }

private:
    void put(std::string_view bytes);
    PrinterSink& sink_;
    int col_ = 1;
};

}  // namespace sevranto

/*
 * Follows the print column in col_, from 1 to 80, while bytes go to the sink. Every item passes
 * through text, which may start a new line first, and then put.
 */
#include "console/line_printer.h"

#include "model/number_text.h"
#include "model/screen.h"

namespace sevranto {

void LinePrinter::put(std::string_view bytes) {
    for (char c : bytes) {
        sink_.send(std::string_view(&c, 1));
        // The 80th character takes col_ to 81, which ends the line and sets it back to 1.
        if (++col_ > columns) endLine();
    }
}

LinePrinter& LinePrinter::text(std::string_view bytes) {
    if (itemStartsNewLine(bytes.size(), col_, columns)) endLine();
    put(bytes);
    return *this;
}

LinePrinter& LinePrinter::number(float value) { return text(plainNumberText(value, false)); }
LinePrinter& LinePrinter::formatted(std::string_view templ, float value) { return text(formattedText(templ, value)); }
LinePrinter& LinePrinter::formatted(std::string_view templ, std::string_view t) { return text(formattedText(templ, t)); }

LinePrinter& LinePrinter::tab(int col) {
    if (col < 1) col = 1;
    // Column 81 or more could never be reached, as put wraps after 80, and the loop below would
    // not end.
    if (col > columns) col = columns;
    if (col_ > col) endLine();
    while (col_ < col) put(" ");
    return *this;
}

LinePrinter& LinePrinter::endLine() {
    sink_.send("\r\n");
    col_ = 1;
    return *this;
}

LinePrinter& LinePrinter::formFeed() {
    sink_.send("\f");
    return *this;
}

}  // namespace sevranto

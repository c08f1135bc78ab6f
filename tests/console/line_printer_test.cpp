/*
 * Pins the exact bytes a LinePrinter sends to an in-memory sink when it wraps, tabs and feeds
 * pages.
 */
#include "console/line_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/printer_sink.h"

namespace sevranto {
namespace {

TEST(LinePrinter, EightiethCharacterEndsTheLine) {
    MemoryPrinter sink;
    LinePrinter p(sink);
    // The 80th x already ends its line, so endLine adds an empty one before "ab".
    p.text(std::string(80, 'x')).endLine();
    p.text("ab").endLine();
    EXPECT_EQ(sink.all(), std::string(80, 'x') + "\r\n\r\nab\r\n");
}

TEST(LinePrinter, PlacementTabAndFormFeed) {
    MemoryPrinter sink;
    LinePrinter p(sink);
    // Six characters fill column 6, so tab(6) starts a new line; after five, it stays on the same
    // one.
    p.text("ABCDEF").tab(6).text("a").endLine();
    p.text("ABCDE").tab(6).text("b").endLine();
    p.text(std::string(75, '-')).text("123456").endLine();
    p.formFeed().endLine();
    EXPECT_EQ(sink.all(), "ABCDEF\r\n     a\r\nABCDEb\r\n" + std::string(75, '-') + "\r\n123456\r\n\f\r\n");
}

}  // namespace
}  // namespace sevranto

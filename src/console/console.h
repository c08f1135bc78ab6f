// The console: the screen model, the keyboard and the line prompts, the
// error report. Every screen draws through it; it shows the model on the
// terminal whenever the program waits for a key or pauses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/screen.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace sevranto {

constexpr int promptLine = 2;

class Console {
public:
    explicit Console(Terminal& terminal) : terminal_(terminal) {}

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Drawing. Each write is one item placed by the item placement rule and
    // continues the line; endLine() ends it.
    Console& clear();
    Console& colour(int fg, int bg);
    Console& colour(Colour c) { return colour(c.fg, c.bg); }
    Console& normal() { return colour(7, 0); }
    Console& at(int row, int col);
    Console& atCol(int col);  // the row is kept
    Console& text(std::string_view cp437);
    Console& number(float value);  // plain number text
    Console& formatted(std::string_view templ, float value);
    Console& formatted(std::string_view templ, std::string_view text);
    Console& endLine();
    Console& tab(int col);
    Console& repeat(std::uint8_t ch, int count);  // N copies of one character, as one item
    // Row 2, column 1: 80 spaces in the current colours, then back to row 2, column 1.
    Console& clearPromptLine();

    // Keys, without echo.
    std::optional<Key> pollKey();        // returns at once
    std::optional<Key> waitKeyFor(int ms);
    Key waitKey();                       // blocks until a key arrives

    // Line prompts: the prompt at the cursor, then the typed line (echoed,
    // Backspace, at most 255 characters, Enter). Control-C throws Break.
    std::string readLine(std::string_view prompt);
    std::string readText(std::string_view prompt);
    float readNumber(std::string_view prompt);

    void beep() { terminal_.beep(); }
    // Shows the screen and waits so that a message can be read.
    void pause(int ms = 1500) { terminal_.pause(screen_, ms); }
    void show() { terminal_.show(screen_, false); }

    // The error report: message, " at address ", location, line end, line end.
    void errorReport(std::string_view message, std::string_view location = "");
    // Every report shown so far (message only), for tests and the replay tool.
    const std::vector<std::string>& reports() const { return reports_; }

private:
    Terminal& terminal_;
    Screen screen_;
    std::vector<std::string> reports_;
};

// "SSSS:OOOO" for an operation name: the location of the error report.
std::string reportLocation(std::string_view operation);

}  // namespace sevranto

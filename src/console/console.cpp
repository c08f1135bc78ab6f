/*
 * Passes drawing on to the screen model and puts that model on the terminal only when a key is
 * awaited or show or pause is called, so a run of writes appears as one picture. Numbers and
 * templates become text first and are placed as one item. The prompts build on one another:
 * readText and readNumber judge what readLine returns and ask again until the answer is accepted.
 */
#include "console/console.h"

#include <cstdio>

#include "model/answer.h"
#include "model/failure.h"
#include "model/number_text.h"

namespace sevranto {

namespace {
constexpr std::size_t maxLine = 255;
}

Console& Console::clear() {
    screen_.clear();
    return *this;
}
Console& Console::colour(int fg, int bg) {
    screen_.setColour(fg, bg);
    return *this;
}
Console& Console::at(int row, int col) {
    screen_.move(row, col);
    return *this;
}
Console& Console::atCol(int col) {
    screen_.move(screen_.row(), col);
    return *this;
}
Console& Console::text(std::string_view cp437) {
    screen_.item(cp437);
    return *this;
}
Console& Console::number(float value) { return text(plainNumberText(value, false)); }
Console& Console::formatted(std::string_view templ, float value) { return text(formattedText(templ, value)); }
Console& Console::formatted(std::string_view templ, std::string_view t) { return text(formattedText(templ, t)); }
Console& Console::endLine() {
    screen_.lineEnd();
    return *this;
}
Console& Console::tab(int col) {
    screen_.tab(col);
    return *this;
}
Console& Console::repeat(std::uint8_t ch, int count) {
    return text(std::string(static_cast<std::size_t>(count > 0 ? count : 0), static_cast<char>(ch)));
}
// Eighty spaces fill the whole row, so the cursor has to be set again before a prompt is written
// there.
Console& Console::clearPromptLine() {
    screen_.move(promptLine, 1);
    screen_.put(std::string(80, ' '));
    screen_.move(promptLine, 1);
    return *this;
}

std::optional<Key> Console::pollKey() {
    terminal_.show(screen_, false);
    return terminal_.readKey(0);
}

std::optional<Key> Console::waitKeyFor(int ms) {
    terminal_.show(screen_, false);
    // readKey takes -1 as a wait without limit, so a negative time is turned into 0 to keep this
    // call from blocking.
    return terminal_.readKey(ms < 0 ? 0 : ms);
}

Key Console::waitKey() {
    terminal_.show(screen_, false);
    for (;;) {
        // Even an unlimited wait can come back without a key, hence the loop.
        if (auto k = terminal_.readKey(-1)) return *k;
    }
}

std::string Console::readLine(std::string_view prompt) {
    screen_.item(prompt);
    std::string line;
    // Keys refused one after another as they arrived together (a paste) are
    // refused with one beep, and the line is shown once they are all read.
    bool refusing = false;
    for (;;) {
        // Asked before the key is read: it tells whether this key was already queued, in which
        // case drawing is put off until the queue is empty.
        const bool together = terminal_.keyWaiting();
        if (!together) terminal_.show(screen_, true);
        auto key = terminal_.readKey(-1);
        if (!key) continue;
        bool refused = false;
        switch (key->kind) {
            case Key::Kind::Enter:
                screen_.lineEnd();
                return line;
            case Key::Kind::Break:
                throw Break{};
            case Key::Kind::Backspace:
                // On an empty line Backspace does nothing and does not beep, which keeps the
                // prompt itself from being rubbed out.
                if (!line.empty()) {
                    line.pop_back();
                    screen_.rubOut();
                }
                break;
            case Key::Kind::Char:
                // Control characters such as Tab are refused, and so is the 256th character; a
                // refused key changes neither line nor screen, so the two stay in step.
                refused = key->ch < 32 || line.size() >= maxLine;
                if (!refused) {
                    line += static_cast<char>(key->ch);
                    screen_.put(std::string(1, static_cast<char>(key->ch)));
                }
                break;
            case Key::Kind::Special:
                refused = true;
                break;
        }
        // Three refused keys that arrive together beep once: the first finds refusing false, the
        // others find both flags true. Typed one at a time, each beeps, because together is false.
        if (refused && !(refusing && together)) terminal_.beep();
        refusing = refused;
        // With the line full, the rest of a long paste would be refused key by key, so the waiting
        // text is dropped in one go.
        if (refused && line.size() >= maxLine && terminal_.keyWaiting()) terminal_.dropWaitingText();
    }
}

std::string Console::readText(std::string_view prompt) {
    for (;;) {
        TextAnswer a = textAnswer(readLine(prompt));
        if (!a.redo) return a.text;
        text("?Redo from start").endLine();
    }
}

float Console::readNumber(std::string_view prompt) {
    for (;;) {
        NumberAnswer a = numberAnswer(readLine(prompt));
        // An overflow comes without redo set, so testing redo alone would return the unusable
        // value to the caller.
        if (a.overflow) {
            text(message::overflow).endLine();
            text("?Redo from start").endLine();
            continue;
        }
        if (!a.redo) return a.value;
        text("?Redo from start").endLine();
    }
}

void Console::errorReport(std::string_view message, std::string_view location) {
    // The report starts at column 1 and does not run on from a half-written line.
    if (screen_.col() != 1) screen_.lineEnd();
    std::string where = location.empty() ? reportLocation(message) : std::string(location);
    screen_.item(std::string(message) + " at address " + where);
    screen_.lineEnd();
    screen_.lineEnd();
    reports_.emplace_back(message);
}

std::string reportLocation(std::string_view operation) {
    // An FNV-1a hash of the name, so the same operation shows the same address on every run. The
    // high 16 bits go before the colon and the low 16 after it: "a" hashes to E40C292C and gives
    // "E40C:292C".
    unsigned h = 2166136261u;
    for (char c : operation) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", (h >> 16) & 0xFFFF, h & 0xFFFF);
    return buf;
}

}  // namespace sevranto

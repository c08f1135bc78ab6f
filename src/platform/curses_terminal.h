// The real terminal, through ncursesw: code page 437 shown as Unicode, the
// PC colours, raw keys, and the terminal restored on every way out.
#pragma once

#include "model/screen.h"
#include "platform/terminal.h"

namespace sevranto {

class CursesTerminal : public Terminal {
public:
    CursesTerminal() = default;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;
    ~CursesTerminal() override { stop(); }

    bool start();
    void stop();

    void show(const Screen& screen, bool cursorVisible) override;
    std::optional<Key> readKey(int timeoutMs) override;
    void beep() override;
    void pause(const Screen& screen, int ms) override;

private:
    bool tooSmall() const;
    void waitForSize();
    void paint(const Screen& screen, bool all);
    short pairFor(Colour c);

    bool started_ = false;
    bool bright16_ = false;
    Screen shown_;
    bool shownValid_ = false;
    bool cursorVisible_ = false;
    Screen last_;  // the model last asked for, painted again after a resize
};

// Decodes one key as curses delivers it (get_wch's result and value).
// Returns no key for what is not a key of the program (a resize).
std::optional<Key> decodeCursesKey(int status, unsigned value);

}  // namespace sevranto

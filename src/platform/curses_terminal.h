// The real terminal's session, through ncursesw: taking the terminal and
// giving it back, showing the model, reading and decoding keys, pauses, the
// stop and continue, and the wait while the window is too small.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/screen.h"
#include "platform/signal_relay.h"
#include "platform/terminal.h"

struct screen;  // curses' SCREEN

namespace sevranto {

class TerminalRenderer;

// The words shown while the window is smaller than the screen, given by the
// layer that owns the program's texts.
struct SizeWords {
    // The message of a window of cols x rows.
    std::function<std::string(int cols, int rows)> tooSmall;
    // Asked when the user leaves there with work in memory: Y leaves.
    std::string quitWithWork;
};

// Curses sets the terminal up, keeps its modes and reads the keys; the screen
// model is drawn by a TerminalRenderer of our own, whose bytes go straight to
// the terminal. Curses draws only while the model is not shown (the message
// of a window too small) and is handed the terminal back in the state it
// left it.
class CursesTerminal : public Terminal {
public:
    CursesTerminal();
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;
    ~CursesTerminal() override;

    // Takes the terminal on standard input and output. When that cannot be
    // done (standard input or output not a terminal, TERM unset, unknown or
    // unable to place the cursor) nothing is touched and the result is one
    // line naming the problem; nothing is returned when the terminal is ours.
    std::optional<std::string> start();
    // Gives the terminal back as it was found.
    void stop();

    void setSizeWords(SizeWords words) { sizeWords_ = std::move(words); }
    // Asked when the user leaves at the message of a window too small: while
    // it answers true (a portfolio is in memory) the program asks first.
    void setWorkInMemory(std::function<bool()> workInMemory) { workInMemory_ = std::move(workInMemory); }

    void show(const Screen& screen, bool cursorVisible) override;
    std::optional<Key> readKey(int timeoutMs) override;
    // Keys read ahead, or bytes of the terminal not read yet.
    bool keyWaiting() override;
    std::size_t dropWaitingText() override;
    void beep() override;
    void pause(const Screen& screen, int ms) override;

private:
    bool tooSmall() const;
    // What comes before every wait: the signals passed on are handled and a
    // window too small is waited out. True when the size was waited for (the
    // screen is then drawn anew).
    bool settle();
    void waitForSize();
    void drawSizeMessage(bool asking);
    // Bytes for the terminal drawn on.
    void emit(const std::string& bytes);
    // Sends what brings the terminal to the model.
    void paint(const Screen& screen, bool cursorVisible);
    // Puts the terminal in the state curses left it in, before curses writes.
    void release();
    void redrawAll();
    // Draws again what the terminal should show: the model, or the message
    // of a window too small.
    void repaint();
    // Handles what the signal handlers passed on: a stop, a continue, a resize.
    void serviceSignals();
    // After a stop: the window's size taken again, and everything drawn anew.
    void resume();
    void suspend(bool wholeGroup);
    // Control-Z: the program stops as its job, unless no shell could ever
    // continue it; then the key only beeps.
    void stopAtKey();
    // Takes one key read ahead, or one curses already has or can read at
    // once.
    std::optional<Key> takeKey();
    // One key from curses alone, past the keys read ahead. Control-Z and
    // Control-L are done here, at whatever wait they come, and never reach
    // the program.
    std::optional<Key> readCursesKey();
    // At start-up in a window too small, asks a terminal that takes the
    // request to grow to the screen's size, and waits a moment for it.
    void askForSize();
    // Blocks until input, a signal or the deadline (-1: none). Throws
    // SessionEnded when the terminal is gone.
    void waitForInput(int timeoutMs, bool keys = true);
    [[noreturn]] void leave();

    ::screen* screen_ = nullptr;
    bool started_ = false;
    int fd_ = -1;  // the terminal drawn on
    SignalRelay signals_;
    std::unique_ptr<TerminalRenderer> renderer_;
    bool cursorVisible_ = false;
    Screen last_;  // the model last asked for, painted again after a resize or a stop
    int emptyReads_ = 0;
    // Keys typed during a pause, for the next key wait.
    std::deque<Key> ahead_;
    // Bytes given back to curses that it may not have read yet: the next
    // keys, at most this many, come from them before any byte of the
    // terminal's.
    std::size_t pushedBack_ = 0;
    bool askingQuit_ = false;  // the size message asks whether to quit
    SizeWords sizeWords_;
    std::function<bool()> workInMemory_;
};

// Decodes one key as curses delivers it (get_wch's result and value).
// Returns no key for what is not a key of the program (a resize).
std::optional<Key> decodeCursesKey(int status, unsigned value);

// Words of a text in lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrapWords(const std::string& text, int width);

}  // namespace sevranto

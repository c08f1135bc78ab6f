// The terminal behind the console: it shows the screen model and delivers
// keys. The real one is ncursesw (curses_terminal.h); tests and the replay
// tool use ScriptedTerminal.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace sevranto {

class Screen;

// Thrown by a scripted terminal when the program waits for a key and none is left.
struct OutOfKeys {};

// Thrown by a terminal when the session ends beneath the program: the user
// left where the program could not draw (`lost` false), or the terminal went
// away: end of input, a read error, a hangup (`lost` true, `why` says which).
struct SessionEnded {
    bool lost = false;
    std::string why;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    // Brings the terminal up to date with the model. The cursor is shown only
    // while a line prompt is being typed.
    virtual void show(const Screen& screen, bool cursorVisible) = 0;
    // Waits up to timeoutMs for a key (0 polls, a negative timeout waits for ever).
    virtual std::optional<Key> readKey(int timeoutMs) = 0;
    virtual void beep() = 0;
    // Shows the screen and lets the given time pass, so a message can be read.
    virtual void pause(const Screen& screen, int ms) = 0;
};

// Plays keys from a list, takes no real time for pauses, and remembers beeps
// and the time the last key wait was given.
// After the list, keys may come one at a time from a source, so that a long
// run holds none of them in advance.
// When the keys run out, the first timed wait returns no key (the program
// sees an idle moment, as a person would leave it) and the next wait ends
// the run with OutOfKeys.
class ScriptedTerminal : public Terminal {
public:
    explicit ScriptedTerminal(std::deque<Key> keys = {}) : keys_(std::move(keys)) {}
    void add(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    // Keys to play when the list is empty, until the source gives no key.
    void addSource(std::function<std::optional<Key>()> source) { source_ = std::move(source); }
    void show(const Screen&, bool) override {}
    std::optional<Key> readKey(int timeoutMs) override {
        lastTimeoutMs = timeoutMs;
        if (keys_.empty() && source_) {
            if (auto k = source_()) keys_.push_back(std::move(*k));
            else source_ = nullptr;
        }
        if (!keys_.empty()) {
            Key k = keys_.front();
            keys_.pop_front();
            idleGiven_ = false;
            return k;
        }
        if (timeoutMs >= 0 && !idleGiven_) {
            idleGiven_ = true;
            return std::nullopt;
        }
        throw OutOfKeys{};
    }
    void beep() override { ++beeps; }
    void pause(const Screen&, int ms) override { pausedMs += ms; }
    std::size_t keysLeft() const { return keys_.size(); }

    int beeps = 0;
    long pausedMs = 0;
    int lastTimeoutMs = -1;

private:
    std::deque<Key> keys_;
    std::function<std::optional<Key>()> source_;
    bool idleGiven_ = false;
};

}  // namespace sevranto

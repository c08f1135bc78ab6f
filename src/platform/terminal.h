// The terminal behind the console: it shows the screen model and delivers
// keys. The real one is ncursesw (curses_terminal.h); tests and the replay
// tool use ScriptedTerminal.
#pragma once

#include <cstddef>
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
    // Whether the next key has already arrived with the one read before it
    // (typed ahead, or pasted), so that reading it does not wait.
    virtual bool keyWaiting() { return false; }
    // Drops the printable characters waiting in a row, up to the first key
    // that is not one, without reading them key by key: a line that is full
    // refuses them all. Returns how many were dropped.
    virtual std::size_t dropWaitingText() { return 0; }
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
// the run with OutOfKeys. Added keys are typed one at a time; pasted keys
// arrive together, each waiting behind the one before.
class ScriptedTerminal : public Terminal {
public:
    explicit ScriptedTerminal(std::deque<Key> keys = {}) { add({keys.begin(), keys.end()}); }
    void add(const std::vector<Key>& keys) {
        for (const Key& k : keys) keys_.push_back({k, false});
    }
    void paste(const std::vector<Key>& keys) {
        for (const Key& k : keys) keys_.push_back({k, &k != keys.data()});
    }
    // Keys to play when the list is empty, until the source gives no key.
    void addSource(std::function<std::optional<Key>()> source) { source_ = std::move(source); }
    void show(const Screen&, bool) override { ++shows; }
    std::optional<Key> readKey(int timeoutMs) override {
        lastTimeoutMs = timeoutMs;
        if (keys_.empty() && source_) {
            if (auto k = source_()) keys_.push_back({std::move(*k), false});
            else source_ = nullptr;
        }
        if (!keys_.empty()) {
            Key k = std::move(keys_.front().key);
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
    bool keyWaiting() override { return !keys_.empty() && keys_.front().withPrevious; }
    std::size_t dropWaitingText() override {
        std::size_t dropped = 0;
        for (; keyWaiting() && keys_.front().key.kind == Key::Kind::Char && keys_.front().key.ch >= 32; ++dropped)
            keys_.pop_front();
        return dropped;
    }
    void beep() override { ++beeps; }
    void pause(const Screen&, int ms) override { pausedMs += ms; }

    int beeps = 0;
    int shows = 0;
    long pausedMs = 0;
    int lastTimeoutMs = -1;

private:
    struct Arrival {
        Key key;
        bool withPrevious;
    };
    std::deque<Arrival> keys_;
    std::function<std::optional<Key>()> source_;
    bool idleGiven_ = false;
};

}  // namespace sevranto

// A key is a value: an ordinary key is one code page 437 character, every
// other key (function, cursor, ...) is a special key with a name that
// matches no menu letter. Keys have a text notation for test files:
// plain characters stand for themselves, and <ret> <bs> <c-c> <esc> <tab>
// <lt> <gt> <nl> <nul> <up> <down> <left> <right> <home> <end> <ins> <del>
// <pgup> <pgdn> <f1>..<f12> <xNN> (any byte in hex) name the rest; <sNN> is
// an extended key with no name of its own (NN its second byte in hex).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sevranto {

struct Key {
    enum class Kind : std::uint8_t { Char, Enter, Backspace, Break, Special };
    Kind kind = Kind::Special;
    std::uint8_t ch = 0;  // the character for Char
    std::string name;     // the name for Special

    static Key character(std::uint8_t c) { return Key{Kind::Char, c, {}}; }
    static Key enter() { return Key{Kind::Enter, 13, {}}; }
    static Key backspace() { return Key{Kind::Backspace, 8, {}}; }
    static Key ctrlC() { return Key{Kind::Break, 3, {}}; }
    static Key special(std::string n) { return Key{Kind::Special, 0, std::move(n)}; }

    // The letter for menu comparisons: the character of an ordinary key, 0 otherwise.
    char letter() const { return kind == Kind::Char ? static_cast<char>(ch) : '\0'; }
    // True for an ordinary key that is c in either case.
    bool is(char c) const;
    // The key as the one-character (or, for special keys, two-character) text
    // the program stores in menuKey and answerKey.
    std::string text() const;
    std::string notation() const;
    bool operator==(const Key&) const = default;
};

// Reads the text notation above. Line ends in the notation are ignored, so a
// key file may be split over lines; a real Return is <ret>.
std::vector<Key> parseKeyNotation(std::string_view text);

// Reads the replay tool's key file: one byte a key; 13 and 10 are Enter, 8
// Backspace, 3 Control-C; a NUL and the byte after it are one special key.
std::vector<Key> keysFromBytes(std::string_view bytes);
// The key of the key file that starts at byte `at` (which must be inside the
// bytes); moves `at` past it.
Key keyFromBytes(std::string_view bytes, std::size_t& at);

}  // namespace sevranto

// A key is a value: an ordinary key is one code page 437 character, every
// other key (function, cursor, ...) is a special key that matches no menu
// letter. Keys have a text notation for test files: plain characters stand
// for themselves, and <ret> <bs> <c-c> <esc> <tab> <lt> <gt> <nl> <nul>
// <xNN> (any byte in hex) name the rest, with the special keys by the names
// of their table (<up>, <pgdn>, <f1>, ...). A special key with no name of its
// own is <sNN> (a PC keyboard's extended key, NN its second byte in hex),
// <kNNN> (a terminal's key, its curses number in hex) or <uNNNN> (a character
// code page 437 lacks, its code point in hex).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sevranto {

enum class SpecialKey : std::uint8_t {
    Up, Down, Left, Right, Home, End, Ins, Del, PgUp, PgDn,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Keys with no name of their own, told apart by their code.
    Extended,  // a PC keyboard's extended key: the code is its second byte
    Terminal,  // a terminal's key: the code is curses' number for it
    Unicode,   // a character code page 437 lacks: the code is its code point
};

// The special keys with a name: the one list of their names, read both ways.
struct NamedKey {
    SpecialKey key;
    std::string_view name;
    std::uint8_t pcCode;  // the second byte of the PC keyboard's extended key
};
std::span<const NamedKey> namedSpecialKeys();

struct Key {
    enum class Kind : std::uint8_t { Char, Enter, Backspace, Break, Special };
    Kind kind = Kind::Special;
    std::uint8_t ch = 0;                     // the character for Char
    SpecialKey special = SpecialKey::Extended;  // which key for Special
    std::uint32_t code = 0;                  // for a Special key with no name

    static Key character(std::uint8_t c) { return Key{Kind::Char, c, SpecialKey::Extended, 0}; }
    static Key enter() { return Key{Kind::Enter, 13, SpecialKey::Extended, 0}; }
    static Key backspace() { return Key{Kind::Backspace, 8, SpecialKey::Extended, 0}; }
    static Key ctrlC() { return Key{Kind::Break, 3, SpecialKey::Extended, 0}; }
    static Key named(SpecialKey k) { return Key{Kind::Special, 0, k, 0}; }
    static Key unnamed(SpecialKey k, std::uint32_t code) { return Key{Kind::Special, 0, k, code}; }

    // The letter for menu comparisons: the character of an ordinary key, 0 otherwise.
    char letter() const { return kind == Kind::Char ? static_cast<char>(ch) : '\0'; }
    // True for an ordinary key that is c in either case.
    bool is(char c) const;
    // The name of a special key as in the notation, without the brackets.
    std::string name() const;
    // The key as the text the program stores in menuKey and answerKey: the
    // character of an ordinary key, a NUL and the name for a special key.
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

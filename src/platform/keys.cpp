/*
 * Converts between the Key value and its outside forms: the text notation, the bytes of a key file
 * and the text the program stores. Both readers go through their input one key at a time and
 * accept odd input instead of failing: unknown notation stands for its plain characters, an
 * unknown extended code becomes an unnamed key. Special keys are written and read through the same
 * table rows, so a change to a row changes both directions.
 */
#include "platform/keys.h"

#include <optional>
#include <cstdio>

namespace sevranto {

namespace {

constexpr NamedKey specialKeyTable[] = {
    {SpecialKey::Up, "up", 0x48},      {SpecialKey::Down, "down", 0x50}, {SpecialKey::Left, "left", 0x4B},
    {SpecialKey::Right, "right", 0x4D}, {SpecialKey::Home, "home", 0x47}, {SpecialKey::End, "end", 0x4F},
    {SpecialKey::Ins, "ins", 0x52},    {SpecialKey::Del, "del", 0x53},   {SpecialKey::PgUp, "pgup", 0x49},
    {SpecialKey::PgDn, "pgdn", 0x51},  {SpecialKey::F1, "f1", 0x3B},     {SpecialKey::F2, "f2", 0x3C},
    {SpecialKey::F3, "f3", 0x3D},      {SpecialKey::F4, "f4", 0x3E},     {SpecialKey::F5, "f5", 0x3F},
    {SpecialKey::F6, "f6", 0x40},      {SpecialKey::F7, "f7", 0x41},     {SpecialKey::F8, "f8", 0x42},
    {SpecialKey::F9, "f9", 0x43},      {SpecialKey::F10, "f10", 0x44},   {SpecialKey::F11, "f11", 0x85},
    {SpecialKey::F12, "f12", 0x86},
};

// The other keys with a name in the notation.
struct NamedOther {
    std::string_view name;
    Key key;
};
const NamedOther otherNames[] = {
    {"ret", Key::enter()},          {"bs", Key::backspace()},       {"c-c", Key::ctrlC()},
    {"esc", Key::character(27)},    {"tab", Key::character(9)},     {"lt", Key::character('<')},
    {"gt", Key::character('>')},    {"nl", Key::character(10)},     {"nul", Key::character(0)},
};

// The forms of a key with no name: a letter and its code in hex.
struct UnnamedForm {
    // The number of hex digits after the letter must lie between minDigits and maxDigits when
    // read; minDigits is also the width to which a written code is padded with zeros.
    SpecialKey key;
    char letter;
    int minDigits, maxDigits;
};
constexpr UnnamedForm unnamedForms[] = {
    {SpecialKey::Extended, 's', 2, 2},
    {SpecialKey::Terminal, 'k', 3, 8},
    {SpecialKey::Unicode, 'u', 4, 8},
};

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Gives nothing if any character is not a hex digit. Callers pass at most eight digits, which just
// fit 32 bits.
std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    std::uint32_t n = 0;
    for (char c : digits) {
        if (!isHex(c)) return std::nullopt;
        // After isHex, anything above '9' is a letter, and setting bit 0x20 makes it lower case:
        // 'B' becomes 'b', then 11.
        int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return n;
}

// Pads to at least `digits` places but never cuts a longer number: 0x1b with 3 gives "01b". Eight
// digits are the most a 32-bit value needs, so the buffer is large enough.
std::string hex(std::uint32_t n, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*x", digits, static_cast<unsigned>(n));
    return buf;
}

// The key a name in the notation stands for, if any.
std::optional<Key> keyNamed(std::string_view name) {
    for (const NamedKey& k : specialKeyTable)
        if (k.name == name) return Key::named(k.key);
    for (const NamedOther& o : otherNames)
        if (o.name == name) return o.key;
    if (name.empty()) return std::nullopt;
    // The first character is the form's letter, so it is not counted. Whole names were tried
    // before this, which is why "up" is not taken for a 'u' form.
    const auto digits = static_cast<int>(name.size()) - 1;
    if (name[0] == 'x' && digits == 2)
        if (auto n = hexNumber(name.substr(1))) return Key::character(static_cast<std::uint8_t>(*n));
    for (const UnnamedForm& f : unnamedForms)
        if (name[0] == f.letter && digits >= f.minDigits && digits <= f.maxDigits)
            if (auto n = hexNumber(name.substr(1))) return Key::unnamed(f.key, *n);
    return std::nullopt;
}

}  // namespace

std::span<const NamedKey> namedSpecialKeys() { return specialKeyTable; }

// Folds only A to Z; other characters must match exactly. The cast to unsigned char lets
// characters above 127 compare equal to `ch`, which is unsigned.
bool Key::is(char c) const {
    if (kind != Kind::Char) return false;
    auto lower = [](int x) { return (x >= 'A' && x <= 'Z') ? x - 'A' + 'a' : x; };
    return lower(ch) == lower(static_cast<unsigned char>(c));
}

std::string Key::name() const {
    if (kind != Kind::Special) return {};
    for (const NamedKey& k : specialKeyTable)
        if (k.key == special) return std::string(k.name);
    // A key without a row in the name table is written from its code: Terminal with code 0x199
    // gives "k199".
    for (const UnnamedForm& f : unnamedForms)
        if (f.key == special) return f.letter + hex(code, f.minDigits);
    return {};
}

std::string Key::text() const {
    switch (kind) {
        case Kind::Char: return std::string(1, static_cast<char>(ch));
        case Kind::Enter: return "\r";
        case Kind::Backspace: return "\b";
        case Kind::Break: return "\x03";
        case Kind::Special: break;
    }
    // The length is given because a plain C string would end at the NUL and lose it. Up becomes a
    // NUL followed by "up".
    return std::string("\0", 1) + name();
}

std::string Key::notation() const {
    switch (kind) {
        case Kind::Enter: return "<ret>";
        case Kind::Backspace: return "<bs>";
        case Kind::Break: return "<c-c>";
        case Kind::Special: return "<" + name() + ">";
        case Kind::Char: break;
    }
    if (ch == '<') return "<lt>";
    if (ch == '>') return "<gt>";
    // Printable ASCII stands for itself; any other byte is written in hex, so character 27 comes
    // out as <x1b>, not <esc>, and reads back as the same key.
    if (ch >= 32 && ch < 127) return std::string(1, static_cast<char>(ch));
    return "<x" + hex(ch, 2) + ">";
}

std::vector<Key> parseKeyNotation(std::string_view text) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') continue;
        if (c == '<') {
            auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto key = keyNamed(text.substr(i + 1, close - i - 1))) {
                    keys.push_back(*key);
                    // The loop's own step then moves past the '>': in "a<up>b" i goes from 1 to 4,
                    // and the next turn reads 'b' at 5.
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by a '<' that is never closed or encloses no known name; only the '<' is
        // consumed, and the text after it is read as usual.
        keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    return keys;
}

Key keyFromBytes(std::string_view bytes, std::size_t& at) {
    auto b = static_cast<std::uint8_t>(bytes[at++]);
    if (b == 13 || b == 10) return Key::enter();
    if (b == 8) return Key::backspace();
    if (b == 3) return Key::ctrlC();
    if (b != 0) return Key::character(b);
    // A NUL that ends the bytes has no second byte to read, so it becomes an Extended key with
    // code 0.
    if (at >= bytes.size()) return Key::unnamed(SpecialKey::Extended, 0);
    auto code = static_cast<std::uint8_t>(bytes[at++]);
    // A code in the table gives the named key, so bytes 0 and 0x48 are Up; any other keeps its
    // code as an Extended key.
    for (const NamedKey& k : specialKeyTable)
        if (k.pcCode == code) return Key::named(k.key);
    return Key::unnamed(SpecialKey::Extended, code);
}

std::vector<Key> keysFromBytes(std::string_view bytes) {
    std::vector<Key> keys;
    for (std::size_t at = 0; at < bytes.size();) keys.push_back(keyFromBytes(bytes, at));
    return keys;
}

}  // namespace sevranto

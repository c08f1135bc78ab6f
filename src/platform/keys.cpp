#include "platform/keys.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace sevranto {

bool Key::is(char c) const {
    if (kind != Kind::Char) return false;
    auto lower = [](int x) { return (x >= 'A' && x <= 'Z') ? x - 'A' + 'a' : x; };
    return lower(ch) == lower(static_cast<unsigned char>(c));
}

std::string Key::text() const {
    switch (kind) {
        case Kind::Char: return std::string(1, static_cast<char>(ch));
        case Kind::Enter: return "\r";
        case Kind::Backspace: return "\b";
        case Kind::Break: return "\x03";
        case Kind::Special: break;
    }
    return std::string("\0", 1) + name;
}

namespace {

const std::map<std::string, Key, std::less<>>& namedKeys() {
    static const std::map<std::string, Key, std::less<>> keys = [] {
        std::map<std::string, Key, std::less<>> m;
        m["ret"] = Key::enter();
        m["bs"] = Key::backspace();
        m["c-c"] = Key::ctrlC();
        m["esc"] = Key::character(27);
        m["tab"] = Key::character(9);
        m["lt"] = Key::character('<');
        m["gt"] = Key::character('>');
        m["nl"] = Key::character(10);
        m["nul"] = Key::character(0);
        for (const char* n : {"up", "down", "left", "right", "home", "end", "ins", "del", "pgup", "pgdn"})
            m[n] = Key::special(n);
        for (int i = 1; i <= 12; ++i) m["f" + std::to_string(i)] = Key::special("f" + std::to_string(i));
        return m;
    }();
    return keys;
}

}  // namespace

std::string Key::notation() const {
    switch (kind) {
        case Kind::Enter: return "<ret>";
        case Kind::Backspace: return "<bs>";
        case Kind::Break: return "<c-c>";
        case Kind::Special: return "<" + name + ">";
        case Kind::Char: break;
    }
    if (ch == '<') return "<lt>";
    if (ch == '>') return "<gt>";
    if (ch >= 32 && ch < 127) return std::string(1, static_cast<char>(ch));
    char buf[8];
    std::snprintf(buf, sizeof buf, "<x%02x>", ch);
    return buf;
}

std::vector<Key> parseKeyNotation(std::string_view text) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') continue;
        if (c == '<') {
            auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view name = text.substr(i + 1, close - i - 1);
                if (auto it = namedKeys().find(name); it != namedKeys().end()) {
                    keys.push_back(it->second);
                    i = close;
                    continue;
                }
                if (name.size() == 3 && name[0] == 's' && std::isxdigit(static_cast<unsigned char>(name[1])) &&
                    std::isxdigit(static_cast<unsigned char>(name[2]))) {
                    keys.push_back(Key::special(std::string(name)));
                    i = close;
                    continue;
                }
                if (name.size() == 3 && name[0] == 'x' && std::isxdigit(static_cast<unsigned char>(name[1])) &&
                    std::isxdigit(static_cast<unsigned char>(name[2]))) {
                    keys.push_back(Key::character(static_cast<std::uint8_t>(std::stoi(std::string(name.substr(1)), nullptr, 16))));
                    i = close;
                    continue;
                }
            }
        }
        keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    return keys;
}

namespace {

// The second byte of a PC keyboard's extended key.
std::string extendedKeyName(std::uint8_t code) {
    switch (code) {
        case 0x48: return "up";
        case 0x50: return "down";
        case 0x4B: return "left";
        case 0x4D: return "right";
        case 0x47: return "home";
        case 0x4F: return "end";
        case 0x52: return "ins";
        case 0x53: return "del";
        case 0x49: return "pgup";
        case 0x51: return "pgdn";
        case 0x85: return "f11";
        case 0x86: return "f12";
        default: break;
    }
    if (code >= 0x3B && code <= 0x44) return "f" + std::to_string(code - 0x3B + 1);
    char buf[8];
    std::snprintf(buf, sizeof buf, "s%02x", code);
    return buf;
}

}  // namespace

Key keyFromBytes(std::string_view bytes, std::size_t& at) {
    auto b = static_cast<std::uint8_t>(bytes[at++]);
    if (b == 13 || b == 10) return Key::enter();
    if (b == 8) return Key::backspace();
    if (b == 3) return Key::ctrlC();
    if (b == 0) return Key::special(at < bytes.size() ? extendedKeyName(static_cast<std::uint8_t>(bytes[at++])) : "s00");
    return Key::character(b);
}

std::vector<Key> keysFromBytes(std::string_view bytes) {
    std::vector<Key> keys;
    for (std::size_t at = 0; at < bytes.size();) keys.push_back(keyFromBytes(bytes, at));
    return keys;
}

}  // namespace sevranto

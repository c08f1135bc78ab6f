/*
 * Checks how keys are read from three sources: curses status and code pairs through
 * decodeCursesKey, key file bytes through keysFromBytes, and text through parseKeyNotation. Much
 * of it works by round trip, where a key is printed with notation(), parsed again and compared
 * with the key it came from. The table from namedSpecialKeys() ties the sources together, as each
 * entry is looked for in all three.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string_view>

#include "platform/curses_terminal.h"

// After the program's headers: curses defines macros such as move().
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace sevranto {
namespace {

TEST(TerminalKeys, DecodedInOnePlace) {
    struct Case {
        int status;
        unsigned value;
        Key expect;
    };
    const Case cases[] = {
        {OK, 13, Key::enter()},
        {OK, 10, Key::enter()},
        {KEY_CODE_YES, KEY_ENTER, Key::enter()},
        {OK, 8, Key::backspace()},
        {OK, 127, Key::backspace()},
        {KEY_CODE_YES, KEY_BACKSPACE, Key::backspace()},
        {OK, 3, Key::ctrlC()},
        {OK, 'q', Key::character('q')},
        {OK, 0x2550, Key::character(205)},  // typed as Unicode, kept as code page 437
        {OK, 0xE9, Key::character(130)},
        {OK, 27, Key::character(27)},
    };
    for (const Case& c : cases) {
        auto k = decodeCursesKey(c.status, c.value);
        ASSERT_TRUE(k.has_value()) << c.value;
        EXPECT_EQ(*k, c.expect) << c.value;
    }
}

TEST(TerminalKeys, SpecialKeysMatchNoMenuLetter) {
    // The last pair comes in as typed text, yet code page 437 has no place for U+4E2D, so it must
    // be Special like the arrow and function keys.
    for (auto [status, value] : {std::pair{KEY_CODE_YES, unsigned(KEY_UP)}, std::pair{KEY_CODE_YES, unsigned(KEY_F(1))},
                                 std::pair{OK, 0x4E2Du}}) {
        auto k = decodeCursesKey(status, value);
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->kind, Key::Kind::Special);
        EXPECT_EQ(k->letter(), '\0');
        for (char c : std::string("acdilmnpqstwxy")) EXPECT_FALSE(k->is(c));
    }
    EXPECT_FALSE(decodeCursesKey(KEY_CODE_YES, KEY_RESIZE).has_value()) << "a resize is not a key";
    EXPECT_FALSE(decodeCursesKey(ERR, 0).has_value());
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

TEST(KeyFile, BytesAndNotationAgree) {
    // The length is passed because the literal holds NULs, where a plain C string would end.
    // Thirteen bytes make ten keys, as each of the three NULs joins the byte after it: NUL H is
    // Up, NUL ; is F1.
    const std::string bytes("a\r\n\b\x7f\x03\x00H\x00;\x00\x99<", 13);
    std::vector<Key> keys = keysFromBytes(bytes);
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[1], Key::enter());
    EXPECT_EQ(keys[2], Key::enter());
    EXPECT_EQ(keys[4], Key::character(127)) << "only byte 8 is Backspace in a key file";
    EXPECT_EQ(keys[5], Key::ctrlC());
    EXPECT_EQ(keys[6], Key::named(SpecialKey::Up));
    EXPECT_EQ(keys[7], Key::named(SpecialKey::F1));
    EXPECT_EQ(keys[8].kind, Key::Kind::Special);
    std::string notation;
    for (const Key& k : keys) notation += k.notation();
    EXPECT_EQ(notation, "a<ret><ret><bs><x7f><c-c><up><f1><s99><lt>");
    EXPECT_EQ(parseKeyNotation(notation), keys) << "the notation reads back as the same keys";
    // Found by fuzzing: a NUL and a letter once read back as the plain letter.
    EXPECT_EQ(parseKeyNotation(keysFromBytes(std::string("\0H", 2))[0].notation()), keysFromBytes(std::string("\0H", 2)));
}

}  // namespace
}  // namespace sevranto

namespace sevranto {
namespace {

// Every named special key reads the same way from the notation, from a key
// file's two bytes and from the real terminal, and prints back as its name.
TEST(SpecialKeys, EveryNameReadsBothWaysInEveryPlace) {
    std::set<std::string_view> names;
    std::set<SpecialKey> viaTerminal;
    for (unsigned code = KEY_MIN; code <= KEY_MAX; ++code) {
        auto k = decodeCursesKey(KEY_CODE_YES, code);
        if (!k || k->kind != Key::Kind::Special) continue;
        EXPECT_EQ(parseKeyNotation(k->notation()), std::vector<Key>{*k}) << k->notation();
        // Terminal is shared by keys without a name and has no table entry, so keeping it here
        // would leave the set non-empty at the end.
        if (k->special != SpecialKey::Terminal) viaTerminal.insert(k->special);
    }
    for (const NamedKey& named : namedSpecialKeys()) {
        const std::string name(named.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(named.name).second) << "a name used twice";
        const Key key = Key::named(named.key);
        EXPECT_EQ(key.name(), name);
        EXPECT_EQ(key.notation(), "<" + name + ">");
        EXPECT_EQ(parseKeyNotation("<" + name + ">"), std::vector<Key>{key});
        EXPECT_EQ(keysFromBytes(std::string{'\0', static_cast<char>(named.pcCode)}), std::vector<Key>{key});
        EXPECT_EQ(viaTerminal.count(named.key), 1u) << "the terminal never gives this key";
        // Erasing leaves just the keys the table lacks for the check after the loop, and makes a
        // key listed under two names fail the count the second time.
        viaTerminal.erase(named.key);
    }
    EXPECT_TRUE(viaTerminal.empty()) << "the terminal gives a named key the table lacks";
    EXPECT_EQ(decodeCursesKey(KEY_CODE_YES, KEY_UP), Key::named(SpecialKey::Up)) << "curses' Up arrow is <up>";
}

TEST(SpecialKeys, KeysWithNoNameReadBackByTheirCode) {
    char sleft[16];
    // Built from the header's own value, so the test does not fix curses' number, and padded to
    // three digits because two, as in <k12> below, would not parse.
    std::snprintf(sleft, sizeof sleft, "<k%03x>", static_cast<unsigned>(KEY_SLEFT));
    const std::vector<Key> keys = {
        *decodeCursesKey(KEY_CODE_YES, KEY_SLEFT),
        *decodeCursesKey(OK, 0x4E2D),
        *decodeCursesKey(OK, 0x1F600),
        keysFromBytes(std::string("\0\x99", 2))[0],
        keysFromBytes(std::string("\0", 1))[0],
    };
    std::string notation;
    for (const Key& k : keys) {
        EXPECT_EQ(k.kind, Key::Kind::Special);
        notation += k.notation();
    }
    // A code point takes four digits, or five above 0xFFFF, and a NUL that ends the input with no
    // byte to join prints as <s00>.
    EXPECT_EQ(notation, std::string(sleft) + "<u4e2d><u1f600><s99><s00>");
    EXPECT_EQ(parseKeyNotation(notation), keys);
    // Text left as characters gives one key per character, so <k12> must yield five.
    for (const char* typed : {"<k12>", "<u123>", "<s1>", "<x1>", "<s123>"})
        EXPECT_EQ(parseKeyNotation(typed).size(), std::string(typed).size()) << typed << ": the wrong count of digits stays characters";
}

}  // namespace
}  // namespace sevranto

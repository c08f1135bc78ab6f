/*
 * Checks the two ways raw input becomes a Key: decodeCursesKey for what curses reports from a live
 * terminal, and keysFromBytes for the bytes of a key file. The two differ on purpose in places, as
 * with byte 127. The key file test also writes the keys as notation and parses them back, so that
 * both forms stand for the same keys.
 */
#include <gtest/gtest.h>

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
    // The status tells a plain character from a curses key code, so the same number may mean
    // different keys. Characters beyond ASCII are looked up in code page 437: E9 hex becomes 130.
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
    // The last value is a character that code page 437 lacks. It must still count as a key, but
    // one that matches no command.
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
    // The length is given because the text holds NUL bytes. A NUL and the byte after it form one
    // key, so 13 bytes make 10 keys: six single ones, three pairs and the "<".
    const std::string bytes("a\r\n\b\x7f\x03\x00H\x00;\x00\x99<", 13);
    std::vector<Key> keys = keysFromBytes(bytes);
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[1], Key::enter());
    EXPECT_EQ(keys[2], Key::enter());
    EXPECT_EQ(keys[4], Key::character(127)) << "only byte 8 is Backspace in a key file";
    EXPECT_EQ(keys[5], Key::ctrlC());
    EXPECT_EQ(keys[6], Key::special("up"));
    EXPECT_EQ(keys[7], Key::special("f1"));
    EXPECT_EQ(keys[8].kind, Key::Kind::Special);
    std::string notation;
    for (const Key& k : keys) notation += k.notation();
    // A plain "<" is written as <lt>, since it would otherwise open a key name when read back.
    EXPECT_EQ(notation, "a<ret><ret><bs><x7f><c-c><up><f1><s99><lt>");
    EXPECT_EQ(parseKeyNotation(notation), keys) << "the notation reads back as the same keys";
    // Found by fuzzing: a NUL and a letter once read back as the plain letter.
    EXPECT_EQ(parseKeyNotation(keysFromBytes(std::string("\0H", 2))[0].notation()), keysFromBytes(std::string("\0H", 2)));
}

}  // namespace
}  // namespace sevranto

// Code page 437, the character set of the screen, the files and the printer,
// and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sevranto {

// Code page 437 to Unicode, and back (0 when the character has no byte).
char32_t cp437ToUnicode(std::uint8_t c);
int unicodeToCp437(char32_t u);
std::string cp437ToUtf8(std::string_view cp437);
// UTF-8 text in code page 437; nothing when a character has no byte there
// or the bytes are not UTF-8.
std::optional<std::string> cp437FromUtf8(std::string_view utf8);
std::string utf8FromCodePoint(char32_t u);

}  // namespace sevranto

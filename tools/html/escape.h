// Text put into the page: every character that could end a text, an
// attribute value or an element is written as a character reference.
#pragma once

#include <string>
#include <string_view>

namespace sevranto::html {

// UTF-8 text as HTML text or attribute value: & < > " ' as references, and a
// control character (a byte below 32 other than tab and line end, or 127)
// as U+FFFD, which HTML cannot carry.
std::string escaped(std::string_view utf8);

// A text from a portfolio file (code page 437), as escaped() writes it.
std::string fileText(std::string_view cp437);

}  // namespace sevranto::html

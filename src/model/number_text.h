// Numbers as text: plain number text, and formatted output through a
// template with one numeric field ("#####.##") or one text field ("\    \").
// A value that is not finite has no value and is written "NMF".
#pragma once

#include <string>
#include <string_view>

namespace sevranto {

// Screen and printer form: sign position ("-" or a space), the digits, one
// trailing space. File form: no leading space, no trailing space.
std::string plainNumberText(float value, bool forFile);

// The whole template with its field filled from the value or the text.
std::string formattedText(std::string_view templ, float value);
std::string formattedText(std::string_view templ, std::string_view text);

}  // namespace sevranto

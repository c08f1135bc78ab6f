/*
 * Writes numbers as text, bare for files or spaced for display.
 */
#include "shell/number_text.h"
#include <cstdio>
namespace sevranto {
std::string plainNumberText(float value, bool forFile) {
    char buf[64];
    // For 2.5 a file gets "2.5" and the display " 2.5 "; for -2.5 the minus takes the leading
    // space's place.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return forFile ? std::string(buf) : std::string(value < 0 ? "" : " ") + buf + " ";
}
std::string formattedText(std::string_view templ, float) { return std::string(templ); }
std::string formattedText(std::string_view templ, std::string_view) { return std::string(templ); }
}  // namespace sevranto

/*
 * Escapes byte by byte, which suits UTF-8: its longer characters use only bytes from 128 up, so no
 * part of one looks like a markup character.
 */
#include "html/escape.h"

#include "model/cp437.h"

namespace sevranto::html {

std::string escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: {
                // Where char is signed, bytes from 128 up would be negative and pass for control
                // characters.
                const auto byte = static_cast<unsigned char>(c);
                if ((byte < 32 && c != '\t' && c != '\n') || byte == 127) out += "\xEF\xBF\xBD";
                else out += c;
            }
        }
    }
    return out;
}

std::string fileText(std::string_view cp437) { return escaped(cp437ToUtf8(cp437)); }

}  // namespace sevranto::html

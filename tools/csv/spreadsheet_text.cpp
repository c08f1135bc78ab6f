/*
 * Rewrites CSV text character by character, minding whether it stands inside quotes, and disarms
 * texts that begin like a formula.
 */
#include "csv/spreadsheet_text.h"

namespace sevranto::csv {

std::string inertText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + std::string(text);
    return std::string(text);
}

std::string inSpreadsheetForm(std::string_view csv, const SpreadsheetForm& form) {
    std::string out = form.byteOrderMark ? "\xEF\xBB\xBF" : "";
    out.reserve(out.size() + csv.size());
    bool quoted = false;
    // Each character is changed at most once, so a new decimal comma is not taken for a separator:
    // with ';' and a decimal comma, 1.5,2 becomes 1,5;2.
    for (char c : csv) {
        if (c == '"') quoted = !quoted;  // a doubled quote closes and opens again
        else if (!quoted && c == ',') c = form.delimiter;
        else if (!quoted && c == '.' && form.decimalComma) c = ',';
        out += c;
    }
    return out;
}

}  // namespace sevranto::csv

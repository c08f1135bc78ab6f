// CSV text for spreadsheets: cells that can never run as a formula, and the
// separator and decimal mark a spreadsheet in another locale expects.
#pragma once

#include <string>
#include <string_view>

namespace sevranto::csv {

// A text that starts with "=", "+", "-", "@", a tab or a carriage return,
// with an apostrophe before it, so that no spreadsheet runs it as a formula;
// any other text as it is.
std::string inertText(std::string_view text);

struct SpreadsheetForm {
    char delimiter = ',';
    bool decimalComma = false;
    bool byteOrderMark = false;
};

// A CSV text whose texts are all quoted and whose numbers are plain number
// text, written again with the delimiter and decimal mark of the form, and
// after a UTF-8 byte-order mark when the form asks for one.
std::string inSpreadsheetForm(std::string_view csv, const SpreadsheetForm& form);

}  // namespace sevranto::csv

// Numbers in CSV cells, as spreadsheets, brokers and quote sites write them:
// a decimal point or a decimal comma, thousands separated by the other mark
// or by a non-breaking or thin space, a currency before or after, a sign or
// parentheses for a negative, and the suffixes K, M and B.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sevranto::csv {

enum class DecimalMark { point, comma };

// A cell taken apart before the file's decimal mark is known.
struct CellText {
    enum class Kind { number, noValue, notNumber };
    Kind kind = Kind::notNumber;
    bool negative = false;
    std::string digits;    // digits, ',' and '.', and ' ' for a non-breaking or thin space
    std::string exponent;  // "E3", "E-2": written or from a suffix; empty when none
};

// Empty cells and "--", "-", "N/A", "#N/A", "NaN" are no value.
CellText cellText(std::string_view cell);

// What a cell says about the decimal mark: nothing (no separator, or not a
// number either way), one mark because only that reading is a number, or
// both readings are numbers.
enum class MarkEvidence { none, point, comma, either };
MarkEvidence markEvidence(const CellText& cell);

// The cell's number as plain text with a decimal point ("-1234.5",
// "166.51E3") read with the mark; nothing when it is not a number that way.
// Thousands come in groups of three digits after a first group of one to
// three.
std::optional<std::string> numberText(const CellText& cell, DecimalMark mark);
std::optional<std::string> numberText(std::string_view cell, DecimalMark mark);

// A number cell as it is kept until the whole file is read: a cell longer
// than any number is cut short, and still reads as no number.
std::string keptCell(std::string_view cell);

}  // namespace sevranto::csv

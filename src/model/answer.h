// The conversion of a typed line, or an item, to a text or a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sevranto {

// A line prompt's answer after conversion.
struct TextAnswer {
    bool redo = false;  // "?Redo from start": something other than spaces followed the answer
    std::string text;
};

struct NumberAnswer {
    bool redo = false;      // "?Redo from start"
    bool overflow = false;  // "Overflow", then "?Redo from start"
    float value = 0;
};

// Leading spaces and tabs skipped; a quoted answer runs to the next quote,
// otherwise to the first comma with trailing spaces removed. Only spaces may
// follow the answer.
TextAnswer textAnswer(std::string_view line);

// Leading spaces skipped; sign, digits with a point, an exponent E or D;
// &H hexadecimal and &O (or &) octal. An empty line is 0. Only spaces may
// follow the number. The digits are converted straight to float, correctly
// rounded.
NumberAnswer numberAnswer(std::string_view line);

// The leading numeric part of an item (file reading): what does not fit a
// number ends it and is ignored; nothing numeric reads as 0. Returns no
// value when the number is beyond float ("Overflow").
std::optional<float> leadingNumber(std::string_view item);

}  // namespace sevranto

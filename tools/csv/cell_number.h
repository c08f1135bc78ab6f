// Numbers in CSV cells, as spreadsheets and quote sites write them: a
// decimal point, or in semicolon- and tab-separated files a decimal comma,
// and thousands separators ("1,234.50", "1.234,50").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "csv/columns.h"
#include "csv/csv_reader.h"

namespace sevranto::csv {

// The cell's number as plain text with a decimal point ("-1234.5",
// "1.5E3"), or nothing when the cell is not a number. Without a decimal
// comma, commas are thousands separators. With one, a comma or a point is
// the decimal separator when it stands once or last, and the other one
// separates thousands. Thousands come in groups of three digits.
std::optional<std::string> numberText(std::string_view cell, bool decimalCommaAllowed);

// The number of the row's cell in the column, read as the program reads a
// number from its files. Throws InputError naming the line and column when
// the cell is empty, not a number, too large or negative.
float cellNumber(const Row& row, const Column& column, std::string_view what, bool decimalCommaAllowed,
                 bool negativeAllowed = false);

}  // namespace sevranto::csv

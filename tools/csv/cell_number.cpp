#include "csv/cell_number.h"

#include <algorithm>
#include <cmath>

#include "csv/errors.h"
#include "model/failure.h"
#include "storage/file_format.h"

namespace sevranto::csv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// Digits in groups of three after the first group of one to three.
std::optional<std::string> groupedDigits(std::string_view s, char thousands) {
    if (s.find(thousands) == std::string_view::npos) return allDigits(s) ? std::optional<std::string>(s) : std::nullopt;
    std::string digits;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = s.find(thousands, start);
        std::string_view group = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!allDigits(group) || group.empty() || group.size() > 3 || (!first && group.size() != 3)) return std::nullopt;
        digits += group;
        if (end == std::string_view::npos) return digits;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string> numberText(std::string_view cell, bool decimalCommaAllowed) {
    std::string sign;
    if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) {
        if (cell[0] == '-') sign = "-";
        cell.remove_prefix(1);
    }
    std::string exponent;
    if (std::size_t e = cell.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = cell.substr(e + 1);
        std::string expSign;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
            expSign = digits.substr(0, 1);
            digits.remove_prefix(1);
        }
        if (digits.empty() || !allDigits(digits)) return std::nullopt;
        exponent = "E" + expSign + std::string(digits);
        cell = cell.substr(0, e);
    }

    char decimal = '.', thousands = ',';
    if (decimalCommaAllowed) {
        std::size_t lastComma = cell.rfind(','), lastPoint = cell.rfind('.');
        bool commas = lastComma != std::string_view::npos, points = lastPoint != std::string_view::npos;
        auto once = [&](char c) { return std::count(cell.begin(), cell.end(), c) == 1; };
        if (commas && (!points ? once(',') : lastComma > lastPoint)) decimal = ',', thousands = '.';
        else if (commas) decimal = '.', thousands = ',';
        else if (points && !once('.')) decimal = ',', thousands = '.';  // only thousands points
    }
    std::size_t point = cell.find(decimal);
    std::string_view whole = cell.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : cell.substr(point + 1);
    if (!allDigits(fraction) || (whole.empty() && fraction.empty())) return std::nullopt;
    std::optional<std::string> digits = whole.empty() ? std::optional<std::string>("") : groupedDigits(whole, thousands);
    if (!digits) return std::nullopt;
    std::string text = sign + (digits->empty() ? "0" : *digits);
    if (!fraction.empty()) text += "." + std::string(fraction);
    return text + exponent;
}

float cellNumber(const Row& row, const Column& column, std::string_view what, bool decimalCommaAllowed,
                 bool negativeAllowed) {
    std::string_view text = cell(row, column);
    auto fault = [&](const std::string& message) {
        return InputError{row.line, column.index + 1, std::string(what) + " " + message + " (column " + column.heading + ")"};
    };
    if (text.empty()) throw fault("is missing");
    std::optional<std::string> plain = numberText(text, decimalCommaAllowed);
    if (!plain) throw fault("'" + std::string(text) + "' is not a number");
    float value = 0;
    try {
        value = ItemReader(*plain).number();
    } catch (const Failure&) {
        throw fault("'" + std::string(text) + "' is too large");
    }
    if (!std::isfinite(value)) throw fault("'" + std::string(text) + "' is too large");
    if (value < 0 && !negativeAllowed) throw fault("'" + std::string(text) + "' is negative");
    return value;
}

}  // namespace sevranto::csv

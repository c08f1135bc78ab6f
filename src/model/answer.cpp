#include "model/answer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace sevranto {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

bool onlySpacesFrom(std::string_view s, std::size_t i) { return skipSpaces(s, i) == s.size(); }

enum class Conversion { Ok, None, Overflow };

struct Scanned {
    Conversion result = Conversion::None;
    float value = 0;
    std::size_t end = 0;  // one past the last character of the number
};

// The decimal exponent of the leading digit, for telling an underflow (read
// as 0) from an overflow when the conversion is out of range.
long leadingPower(std::string_view intDigits, std::string_view fracDigits, long exponent) {
    auto first = intDigits.find_first_not_of('0');
    if (first != std::string_view::npos) return exponent + static_cast<long>(intDigits.size() - first) - 1;
    auto firstFrac = fracDigits.find_first_not_of('0');
    return exponent - static_cast<long>(firstFrac) - 1;
}

// An optional sign, digits with an optional point, an optional exponent "E"
// or "D" (either case) with an optional sign and digits. The number is
// converted straight to float, correctly rounded.
Scanned scanDecimal(std::string_view s, std::size_t i) {
    Scanned out;
    out.end = i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    std::string_view intDigits = s.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fracDigits = s.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && fracDigits.empty()) return out;
    out.result = Conversion::Ok;
    out.end = i;

    std::string_view expDigits;
    bool expNegative = false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        const std::size_t expStart = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        expDigits = s.substr(expStart, j - expStart);
        out.end = j;
    }

    const bool zero = intDigits.find_first_not_of('0') == std::string_view::npos &&
                      fracDigits.find_first_not_of('0') == std::string_view::npos;
    if (zero) return out;  // 0, whatever the exponent

    // An exponent of more digits than any float needs is clamped; the
    // result is the same overflow or underflow.
    std::string_view expSignificant = expDigits.substr(std::min(expDigits.size(), expDigits.find_first_not_of('0')));
    long exponent = 0;
    if (expSignificant.size() > 9) {
        exponent = 9999999999L;
    } else if (!expSignificant.empty()) {
        std::from_chars(expSignificant.data(), expSignificant.data() + expSignificant.size(), exponent);
    }
    if (expNegative) exponent = -exponent;

    std::string text(intDigits);
    if (!fracDigits.empty()) text += "." + std::string(fracDigits);
    text += "e" + std::to_string(exponent);
    float value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    if (res.ec == std::errc::result_out_of_range) {
        if (leadingPower(intDigits, fracDigits, exponent) < 0) {
            value = 0;
        } else {
            out.result = Conversion::Overflow;
            return out;
        }
    } else if (std::isinf(value)) {
        out.result = Conversion::Overflow;
        return out;
    }
    out.value = negative ? -value : value;
    return out;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// "&H" hexadecimal, "&O" or "&" octal, at i (the "&"). The digits are a
// whole number of any length, converted to the nearest float; beyond float
// is an overflow.
Scanned scanRadix(std::string_view s, std::size_t i) {
    Scanned out;
    out.end = i;
    ++i;
    int base = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
        base = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
        ++i;
    }
    const std::size_t start = i;
    while (i < s.size() && digitValue(s[i]) < base) ++i;
    if (i == start) return out;
    out.result = Conversion::Ok;
    out.end = i;

    // The bits as hexadecimal digits, for the correctly rounded conversion.
    std::string hex;
    if (base == 16) {
        hex = std::string(s.substr(start, i - start));
    } else {
        std::string bits;
        for (std::size_t j = start; j < i; ++j) {
            int d = s[j] - '0';
            bits += (d & 4) ? '1' : '0';
            bits += (d & 2) ? '1' : '0';
            bits += (d & 1) ? '1' : '0';
        }
        bits.insert(0, (4 - bits.size() % 4) % 4, '0');
        static constexpr char hexDigits[] = "0123456789abcdef";
        for (std::size_t j = 0; j < bits.size(); j += 4) {
            int d = (bits[j] - '0') * 8 + (bits[j + 1] - '0') * 4 + (bits[j + 2] - '0') * 2 + (bits[j + 3] - '0');
            hex += hexDigits[d];
        }
    }
    float value = 0;
    auto res = std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (res.ec == std::errc::result_out_of_range || std::isinf(value)) {
        out.result = Conversion::Overflow;
        return out;
    }
    out.value = value;
    return out;
}

}  // namespace

TextAnswer textAnswer(std::string_view line) {
    TextAnswer a;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
            a.text = std::string(line.substr(i + 1));
            return a;
        }
        a.text = std::string(line.substr(i + 1, close - i - 1));
        a.redo = !onlySpacesFrom(line, close + 1);
        if (a.redo) a.text.clear();
        return a;
    }
    // The answer ends at a comma; whatever follows it is a second answer.
    if (line.find(',', i) != std::string_view::npos) {
        a.redo = true;
        return a;
    }
    std::string_view answer = line.substr(i);
    a.text = std::string(answer.substr(0, answer.find_last_not_of(' ') + 1));
    return a;
}

NumberAnswer numberAnswer(std::string_view line) {
    NumberAnswer a;
    const std::size_t i = skipSpaces(line, 0);
    if (i == line.size()) return a;
    Scanned n = (line[i] == '&') ? scanRadix(line, i) : scanDecimal(line, i);
    if (n.result == Conversion::None || !onlySpacesFrom(line, n.end)) {
        a.redo = true;
        return a;
    }
    if (n.result == Conversion::Overflow) {
        a.overflow = true;
        return a;
    }
    a.value = n.value + 0.0f;  // a typed "-0" is 0
    return a;
}

std::optional<float> leadingNumber(std::string_view item) {
    Scanned n = scanDecimal(item, skipSpaces(item, 0));
    if (n.result == Conversion::Overflow) return std::nullopt;
    return n.value + 0.0f;
}

}  // namespace sevranto

#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sevranto {

namespace {

constexpr int expandedDigits = 9;
constexpr int plainDigits = 7;

// The magnitude of a finite value as 9 significant digits d1 d2 ... d9
// (correctly rounded) and the power of ten of d1: |value| = d1.d2...d9 E exp.
// Zero is nine zeros with exp 0.
struct Expansion {
    char digits[expandedDigits];
    int exp = 0;

    // The digit standing at the given power of ten; 0 outside the nine.
    int at(int power) const {
        int i = exp - power;
        return (i >= 0 && i < expandedDigits) ? digits[i] - '0' : 0;
    }
};

Expansion expand(float value) {
    double magnitude = std::fabs(static_cast<double>(value));
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, expandedDigits - 1);
    // buf holds "d.dddddddde+XX"
    Expansion x;
    x.digits[0] = buf[0];
    for (int i = 1; i < expandedDigits; ++i) x.digits[i] = buf[i + 1];
    const char* e = buf + expandedDigits + 2;  // past "d.dddddddde"
    int sign = 1;
    if (*e == '-') sign = -1;
    if (*e == '+' || *e == '-') ++e;
    int exp = 0;
    std::from_chars(e, res.ptr, exp);
    x.exp = sign * exp;
    return x;
}

// Adds one to the last digit of a digit string; true when the carry runs
// out of the front (the string was all nines and is now all zeros).
bool incrementDigits(std::string& digits) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

// The digits from power `high` down to power `low` (high >= low), rounded
// half up at `low`: the first dropped digit decides. A carry out of the
// front adds a leading "1".
std::string roundedDigits(const Expansion& x, int high, int low) {
    std::string digits;
    digits.reserve(static_cast<std::size_t>(high - low + 2));
    for (int p = high; p >= low; --p) digits += static_cast<char>('0' + x.at(p));
    if (x.at(low - 1) >= 5 && incrementDigits(digits)) digits.insert(digits.begin(), '1');
    return digits;
}

std::string twoDigitExponent(int exp) {
    std::string s = exp < 0 ? "-" : "+";
    int magnitude = std::abs(exp);
    if (magnitude < 10) s += '0';
    s += std::to_string(magnitude);
    return s;
}

std::string plainDigitsOf(float value) {
    if (!std::isfinite(value)) return "NMF";
    if (value == 0) return "0";
    Expansion x = expand(value);
    int exp = x.exp;
    std::string digits = roundedDigits(x, exp, exp - (plainDigits - 1));
    if (digits.size() > static_cast<std::size_t>(plainDigits)) {
        digits.pop_back();
        ++exp;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    const int e = exp - (n - 1);  // magnitude = digits * 10^e
    const int intDigits = n + e;

    std::string out;
    if (intDigits <= plainDigits && e >= -plainDigits) {
        if (intDigits > 0) {
            if (intDigits >= n) {
                out = digits + std::string(static_cast<std::size_t>(intDigits - n), '0');
            } else {
                out = digits.substr(0, static_cast<std::size_t>(intDigits)) + "." +
                      digits.substr(static_cast<std::size_t>(intDigits));
            }
        } else {
            out = "." + std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
        }
    } else {
        out = digits.substr(0, 1);
        if (n > 1) out += "." + digits.substr(1);
        out += "E" + twoDigitExponent(exp);
    }
    return value < 0 ? "-" + out : out;
}

// A numeric field: a run of "#" holding at most one ".", which may also
// start the run.
struct NumericField {
    std::size_t start = 0;
    std::size_t length = 0;
    int intPositions = 0;  // "#" before the point
    int decimals = 0;      // "#" after the point
    bool hasPoint = false;
};

bool findNumericField(std::string_view templ, NumericField& f) {
    std::size_t i = 0;
    for (; i < templ.size(); ++i) {
        if (templ[i] == '#') break;
        if (templ[i] == '.' && i + 1 < templ.size() && templ[i + 1] == '#') break;
    }
    if (i == templ.size()) return false;
    f.start = i;
    std::size_t j = i;
    for (; j < templ.size(); ++j) {
        if (templ[j] == '#') {
            (f.hasPoint ? f.decimals : f.intPositions) += 1;
        } else if (templ[j] == '.' && !f.hasPoint) {
            f.hasPoint = true;
        } else {
            break;
        }
    }
    f.length = j - i;
    return true;
}

// Sign, integer digits and decimals laid out right-aligned in the field's
// integer positions: a "0" stands before the point when the number has no
// integer digits and a position is still free. A number that needs more
// positions than the field has is written in full.
std::string layOut(bool negative, const std::string& intDigits, const std::string& decimals, const NumericField& f) {
    std::string head = negative ? "-" : "";
    head += intDigits;
    if (intDigits.empty() && static_cast<int>(head.size()) < f.intPositions) head += '0';
    if (static_cast<int>(head.size()) < f.intPositions)
        head.insert(0, static_cast<std::size_t>(f.intPositions) - head.size(), ' ');
    if (f.hasPoint) head += "." + decimals;
    return head;
}

std::string exponentForm(float value, const NumericField& f) {
    int mantissaInt = f.intPositions > 1 ? f.intPositions - 1 : 0;
    if (mantissaInt == 0 && f.decimals == 0) mantissaInt = 1;
    const int significant = mantissaInt + f.decimals;
    Expansion x = expand(value);
    int exp = x.exp;
    std::string digits = roundedDigits(x, exp, exp - (significant - 1));
    if (static_cast<int>(digits.size()) > significant) {
        digits.pop_back();
        ++exp;
    }
    const auto split = static_cast<std::size_t>(mantissaInt);
    std::string text = layOut(value < 0, digits.substr(0, split), digits.substr(split), f);
    return text + "E" + twoDigitExponent(exp + 1 - mantissaInt);
}

std::string fieldText(float value, const NumericField& f) {
    const int width = static_cast<int>(f.length);
    if (!std::isfinite(value)) {
        if (width < 3) return std::string(static_cast<std::size_t>(width), '*');
        return std::string(static_cast<std::size_t>(width - 3), ' ') + "NMF";
    }
    Expansion x = expand(value);
    std::string digits = roundedDigits(x, x.exp > 0 ? x.exp : 0, -f.decimals);
    const auto intCount = digits.size() - static_cast<std::size_t>(f.decimals);
    std::string intDigits = digits.substr(0, intCount);
    const std::string decimals = digits.substr(intCount);
    intDigits.erase(0, intDigits.find_first_not_of('0'));  // all zeros: no integer digits

    const bool negative = value < 0;
    const int needed = static_cast<int>(intDigits.size()) + (negative ? 1 : 0);
    const int k = needed - f.intPositions;
    if (k <= 0) return layOut(negative, intDigits, decimals, f);
    if (k <= 4) {
        std::string out = "%";
        if (negative) out += '-';
        out += intDigits;
        if (f.hasPoint) out += "." + decimals;
        return out;
    }
    return "%" + exponentForm(value, f);
}

}  // namespace

std::string plainNumberText(float value, bool forFile) {
    std::string digits = plainDigitsOf(value);
    if (forFile) return digits;
    if (digits.front() == '-') return digits + " ";
    return " " + digits + " ";
}

std::string formattedText(std::string_view templ, float value) {
    NumericField f;
    // A template without a numeric field is a programming slip; the value
    // is still shown after the literal text rather than lost.
    if (!findNumericField(templ, f)) return std::string(templ) + plainNumberText(value, true);
    std::string out(templ.substr(0, f.start));
    out += fieldText(value, f);
    out += templ.substr(f.start + f.length);
    return out;
}

std::string formattedText(std::string_view templ, std::string_view text) {
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '\\') continue;
        std::size_t j = i + 1;
        while (j < templ.size() && templ[j] == ' ') ++j;
        if (j == templ.size() || templ[j] != '\\') continue;
        const std::size_t width = j - i + 1;
        std::string field(text.substr(0, width));
        field.resize(width, ' ');
        return std::string(templ.substr(0, i)) + field + std::string(templ.substr(j + 1));
    }
    return std::string(templ) + std::string(text);
}

}  // namespace sevranto

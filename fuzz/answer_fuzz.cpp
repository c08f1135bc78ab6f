// Typed answers, file items, number text and templates under fuzzed input.
// The first byte picks what is fuzzed:
//   0  a typed line, through the text and number conversions and the file reader;
//   1  four bytes of a float, then a template with a numeric field;
//   2  a template, a line feed, then the text for a text field;
//   3  four bytes of a float for plain number text and its way back.
// Nothing may crash, and the properties below must hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "model/answer.h"
#include "model/number_text.h"

using namespace sevranto;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

float floatFrom(const std::uint8_t* p) {
    std::uint32_t bits;
    std::memcpy(&bits, p, sizeof bits);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void typedLine(std::string_view line) {
    TextAnswer t = textAnswer(line);
    if (t.redo) {
        check(t.text.empty());
    } else {
        check(t.text.size() <= line.size());
        check(line.find(t.text) != std::string_view::npos);
    }
    if (line.find(',') == std::string_view::npos && line.find('"') == std::string_view::npos) {
        check(!t.redo);
        check(t.text.empty() || (t.text.back() != ' ' && t.text.front() != ' ' && t.text.front() != '\t'));
    }

    NumberAnswer n = numberAnswer(line);
    check(!(n.redo && n.overflow));
    std::optional<float> lead = leadingNumber(line);
    if (lead) check(std::isfinite(*lead));
    if (!n.redo && !n.overflow) {
        check(std::isfinite(n.value));
        check(!(n.value == 0 && std::signbit(n.value)));
        // A decimal answer reads the same as the same text in a file.
        const auto first = line.find_first_not_of(' ');
        if (first != std::string_view::npos && line[first] != '&') check(lead && *lead == n.value);
    }
    if (n.overflow) {
        const auto first = line.find_first_not_of(' ');
        if (line[first] != '&') check(!lead);
    }
}

// The field as the template text shows it: the first "#", or a "." before a "#".
bool numericField(std::string_view templ, std::size_t& start, std::size_t& length, int& intPositions, int& decimals) {
    std::size_t i = 0;
    while (i < templ.size() && !(templ[i] == '#' || (templ[i] == '.' && i + 1 < templ.size() && templ[i + 1] == '#')))
        ++i;
    if (i == templ.size()) return false;
    bool point = false;
    intPositions = decimals = 0;
    std::size_t j = i;
    for (; j < templ.size(); ++j) {
        if (templ[j] == '#') {
            ++(point ? decimals : intPositions);
        } else if (templ[j] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    start = i;
    length = j - i;
    return true;
}

void numericTemplate(float value, std::string_view templ) {
    std::string out = formattedText(templ, value);
    std::size_t start, length;
    int intPositions, decimals;
    if (!numericField(templ, start, length, intPositions, decimals)) return;
    const std::string_view prefix = templ.substr(0, start);
    const std::string_view suffix = templ.substr(start + length);
    check(out.size() >= templ.size());
    check(std::string_view(out).substr(0, prefix.size()) == prefix);
    check(std::string_view(out).substr(out.size() - suffix.size()) == suffix);
    const std::string field = out.substr(prefix.size(), out.size() - prefix.size() - suffix.size());

    if (!std::isfinite(value)) {
        check(field.size() == length);
        check(field == (length < 3 ? std::string(length, '*') : std::string(length - 3, ' ') + "NMF"));
        return;
    }
    if (field[0] == '%') {
        check(field.size() > length);
        return;
    }
    // The value fits: exactly the field's width, and it reads back as the
    // value rounded to the field's decimals.
    check(field.size() == length);
    check(field.find_first_not_of(" -0123456789.") == std::string::npos);
    if (decimals <= 6 && std::fabs(value) < 1e6f) {
        std::string digits = field.substr(field.find_first_not_of(' '));
        std::optional<float> back = leadingNumber(digits);
        check(back.has_value());
        const double error = std::fabs(static_cast<double>(*back) - static_cast<double>(value));
        check(error <= 0.5 * std::pow(10.0, -decimals) + std::fabs(static_cast<double>(value)) * 1e-6 + 1e-6);
        if (value < 0) check(digits[0] == '-');
        if (value >= 0) check(digits[0] != '-');
    }
}

void textTemplate(std::string_view templ, std::string_view text) {
    std::string out = formattedText(templ, text);
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '\\') continue;
        std::size_t j = i + 1;
        while (j < templ.size() && templ[j] == ' ') ++j;
        if (j < templ.size() && templ[j] == '\\') {
            check(out.size() == templ.size());
            const std::size_t width = j - i + 1;
            const std::string_view shown = std::string_view(out).substr(i, width);
            check(text.substr(0, width) == shown.substr(0, std::min(width, text.size())));
            return;
        }
    }
}

void plainText(float value) {
    const std::string screen = plainNumberText(value, false);
    const std::string file = plainNumberText(value, true);
    check(screen.back() == ' ');
    check(screen.substr(screen[0] == '-' ? 0 : 1, screen.size() - (screen[0] == '-' ? 1 : 2)) == file);
    if (!std::isfinite(value)) {
        check(file == "NMF");
        return;
    }
    // Seven significant digits at most; a saved number always reads back,
    // close to the value.
    std::string mantissa = file.substr(0, file.find('E'));
    std::size_t digits = 0;
    for (char c : mantissa) digits += (c >= '0' && c <= '9');
    check(digits >= 1 && digits <= 7);
    std::optional<float> back = leadingNumber(file);
    check(back.has_value());
    const double v = value, b = *back;
    check(std::fabs(b - v) <= std::fabs(v) * 6e-7 + 1e-45);
    check((value < 0) == (file[0] == '-'));
    if (value == 0) check(file == "0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            typedLine(rest);
            break;
        case 1:
            if (rest.size() >= 4) numericTemplate(floatFrom(data + 1), rest.substr(4));
            break;
        case 2: {
            const auto nl = rest.find('\n');
            if (nl != std::string_view::npos) textTemplate(rest.substr(0, nl), rest.substr(nl + 1));
            break;
        }
        case 3:
            if (rest.size() >= 4) plainText(floatFrom(data + 1));
            break;
    }
    return 0;
}

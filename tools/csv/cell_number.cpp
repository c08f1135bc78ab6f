/*
 * Turns the text of a CSV cell into plain number text in two stages, so that a cell can be taken
 * apart before the decimal mark is settled. cellText strips sign, currency and suffix and leaves
 * the digits with their marks undecided. markEvidence tries both marks on that remainder and
 * reports which give a number, while numberText takes the chosen mark and writes the result with a
 * point. Both go through readsAs, so evidence and conversion accept the same spellings. The
 * functions share no state, and a cell that does not fit comes back as a kind or an empty
 * optional, not as an exception.
 */
#include "csv/cell_number.h"

#include <algorithm>
#include <array>

namespace sevranto::csv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True for an empty string too, so callers that need at least one digit test for emptiness
// themselves.
bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

constexpr std::string_view unicodeMinus = "\xE2\x88\x92";
// No-break space, thin space, narrow no-break space.
constexpr std::array<std::string_view, 3> thinSpaces = {"\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF"};
constexpr std::array<std::string_view, 6> currencies = {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5", "USD", "EUR"};
// Kept in lower case and at most four bytes long, because cellText lowers the cell before
// comparing and skips longer cells. A longer entry needs that limit raised.
constexpr std::array<std::string_view, 6> noValues = {"", "--", "-", "n/a", "#n/a", "nan"};

// Passes repeat until one removes nothing, because plain blanks and the multi-byte spaces can
// alternate at either end.
void trim(std::string_view& s) {
    for (bool more = true; more;) {
        more = false;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1), more = true;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1), more = true;
        for (std::string_view space : thinSpaces) {
            if (s.starts_with(space)) s.remove_prefix(space.size()), more = true;
            if (s.ends_with(space)) s.remove_suffix(space.size()), more = true;
        }
    }
}

// Takes a sign off the front; true when there was one.
bool takeSign(std::string_view& s, bool& negative) {
    if (s.starts_with('+')) {
        s.remove_prefix(1);
        return true;
    }
    if (s.starts_with('-')) {
        s.remove_prefix(1);
        negative = true;
        return true;
    }
    if (s.starts_with(unicodeMinus)) {
        s.remove_prefix(unicodeMinus.size());
        negative = true;
        return true;
    }
    return false;
}

// Removes at most one currency, then trims, so "$ 12" leaves "12" with no blank in front of the
// digits.
bool takeCurrency(std::string_view& s, bool front) {
    for (std::string_view c : currencies) {
        if (front ? s.starts_with(c) : s.ends_with(c)) {
            front ? s.remove_prefix(c.size()) : s.remove_suffix(c.size());
            trim(s);
            return true;
        }
    }
    return false;
}

// Digits grouped by `thousands` in threes after a first group of one to three.
std::optional<std::string> groupedDigits(std::string_view s, char thousands) {
    if (s.find(thousands) == std::string_view::npos) return allDigits(s) ? std::optional<std::string>(s) : std::nullopt;
    std::string digits;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = s.find(thousands, start);
        std::string_view group = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // "1,234,567" gives 1234567. "12,34" fails on its two-digit second group and "1234,567" on
        // its four-digit first one, so a decimal mark is not silently dropped as a separator.
        if (!allDigits(group) || group.empty() || group.size() > 3 || (!first && group.size() != 3)) return std::nullopt;
        digits += group;
        if (end == std::string_view::npos) return digits;
        start = end + 1;
    }
}

// Whether the digits read with the mark, as numberText reads them.
bool readsAs(std::string_view s, DecimalMark mark) {
    // For "1.234,5" the point reading leaves the fraction "234,5", which is not all digits, and
    // fails; the comma reading has the whole "1.234" and the fraction "5", and passes.
    const char decimal = mark == DecimalMark::point ? '.' : ',';
    const char other = mark == DecimalMark::point ? ',' : '.';
    const bool spaced = s.find(' ') != std::string_view::npos;
    // Spaces already separate the thousands here, so the other mark has no role left: "1 234,5"
    // with a no-break space reads with the comma alone.
    if (spaced && s.find(other) != std::string_view::npos) return false;
    const char thousands = spaced ? ' ' : other;
    std::size_t point = s.find(decimal);
    if (point != std::string_view::npos && s.find(decimal, point + 1) != std::string_view::npos) return false;
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    // One side of the mark may be empty, as in ".5" or "5.", but not both.
    if (!allDigits(fraction) || (whole.empty() && fraction.empty())) return false;
    if (whole.find(thousands) == std::string_view::npos) return allDigits(whole);
    for (std::size_t start = 0, group = 0;; ++group) {
        std::size_t end = whole.find(thousands, start);
        std::string_view part = whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!allDigits(part) || part.empty() || part.size() > 3 || (group > 0 && part.size() != 3)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

// The order of the steps matters: no-value words go before the sign, or "-" would lose its only
// character, and the currency goes before the exponent, or the E of "EUR" would be taken for one.
// The kind becomes number only at the end, so an early return leaves notNumber; negative and
// exponent may be set by then, and mean nothing without that kind.
CellText cellText(std::string_view cell) {
    CellText out;
    trim(cell);
    // Most cells are plain digits and marks.
    if (!cell.empty() && std::all_of(cell.begin(), cell.end(), [](char c) { return isDigit(c) || c == ',' || c == '.'; })) {
        if (std::any_of(cell.begin(), cell.end(), isDigit)) {
            out.kind = CellText::Kind::number;
            out.digits = cell;
        }
        return out;
    }
    if (cell.size() <= 4 && std::find(noValues.begin(), noValues.end(), lower(cell)) != noValues.end()) {
        out.kind = CellText::Kind::noValue;
        return out;
    }
    if (cell.size() >= 2 && cell.front() == '(' && cell.back() == ')') {
        out.negative = true;
        cell = cell.substr(1, cell.size() - 2);
        trim(cell);
    }
    bool parenthesised = out.negative;
    // The sign may stand before or after the currency: "-$5" and "$-5" are both negative. It is
    // taken once, and not inside parentheses, so "(-5)" and "-$-5" keep a stray minus and end as
    // notNumber.
    bool signed_ = !parenthesised && takeSign(cell, out.negative);
    trim(cell);
    bool currency = takeCurrency(cell, true);
    if (!signed_ && !parenthesised && currency) takeSign(cell, out.negative);
    if (!currency) takeCurrency(cell, false);
    if (!cell.empty() && (cell.back() == 'K' || cell.back() == 'M' || cell.back() == 'B')) {
        // The suffix becomes an exponent and the digits stay untouched, since "1.234M" cannot be
        // scaled before its mark is known.
        out.exponent = cell.back() == 'K' ? "E3" : cell.back() == 'M' ? "E6" : "E9";
        cell.remove_suffix(1);
    } else if (std::size_t e = cell.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = cell.substr(e + 1);
        std::string sign;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
            sign = digits.substr(0, 1);
            digits.remove_prefix(1);
        }
        if (digits.empty() || !allDigits(digits)) return out;
        out.exponent = "E" + sign + std::string(digits);
        cell = cell.substr(0, e);
    }
    std::string digits;
    for (std::size_t i = 0; i < cell.size();) {
        auto space = std::find_if(thinSpaces.begin(), thinSpaces.end(),
                                  [&](std::string_view s) { return cell.substr(i).starts_with(s); });
        if (space != thinSpaces.end()) {
            // The multi-byte spaces become one plain space, so later code can search for a single
            // character. A plain space in the cell itself is refused, so "1 234" typed with one is
            // not a number.
            digits += ' ';
            i += space->size();
        } else if (isDigit(cell[i]) || cell[i] == ',' || cell[i] == '.') {
            digits += cell[i++];
        } else {
            return out;
        }
    }
    if (std::none_of(digits.begin(), digits.end(), isDigit)) return out;
    out.digits = std::move(digits);
    out.kind = CellText::Kind::number;
    return out;
}

// With the comma, "(1.234,5)" has the whole "1.234" and the fraction "5", and gives "-1234.5".
// With the point, "1.2K" gives "1.2E3".
std::optional<std::string> numberText(const CellText& cell, DecimalMark mark) {
    if (cell.kind != CellText::Kind::number || !readsAs(cell.digits, mark)) return std::nullopt;
    std::string_view s = cell.digits;
    const char decimal = mark == DecimalMark::point ? '.' : ',';
    const char other = mark == DecimalMark::point ? ',' : '.';
    const bool spaced = s.find(' ') != std::string_view::npos;
    if (spaced && s.find(other) != std::string_view::npos) return std::nullopt;
    const char thousands = spaced ? ' ' : other;
    std::size_t point = s.find(decimal);
    if (point != std::string_view::npos && s.find(decimal, point + 1) != std::string_view::npos) return std::nullopt;
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    if (!allDigits(fraction) || (whole.empty() && fraction.empty())) return std::nullopt;
    std::optional<std::string> digits = whole.empty() ? std::optional<std::string>("") : groupedDigits(whole, thousands);
    if (!digits) return std::nullopt;
    // An empty whole part is written as 0, so ".5" becomes "0.5"; a mark with nothing after it is
    // dropped, so "5." becomes "5".
    std::string text = (cell.negative ? "-" : "") + (digits->empty() ? std::string("0") : *digits);
    if (!fraction.empty()) text += "." + std::string(fraction);
    return text + cell.exponent;
}

std::optional<std::string> numberText(std::string_view cell, DecimalMark mark) {
    return numberText(cellText(cell), mark);
}

// The plain space in the added ending is what makes cellText refuse a shortened cell, even when
// the 64 bytes kept are all digits.
std::string keptCell(std::string_view cell) {
    constexpr std::size_t longest = 64;
    if (cell.size() <= longest) return std::string(cell);
    return std::string(cell.substr(0, longest)) + " ...";
}

MarkEvidence markEvidence(const CellText& cell) {
    if (cell.kind != CellText::Kind::number) return MarkEvidence::none;
    if (cell.digits.find_first_of(",.") == std::string::npos) return MarkEvidence::none;
    const bool point = readsAs(cell.digits, DecimalMark::point);
    const bool comma = readsAs(cell.digits, DecimalMark::comma);
    if (point && comma) {
        // "1,234" is 1234 or 1.234; "1.234,5" and "0,511" read one way only.
        std::string_view s = cell.digits;
        // "0,511" passes both readings, because "0" is a valid first group and the point would
        // give 0511. Thousands are not written after a lone zero, so the mark that follows it
        // counts as the decimal one.
        std::size_t mark = s.find_first_of(",.");
        std::string_view before = s.substr(0, mark);
        if (before.empty() || before == "0" || s.find_first_of(",.", mark + 1) != std::string_view::npos)
            return s[mark] == '.' ? MarkEvidence::point : MarkEvidence::comma;
        return MarkEvidence::either;
    }
    return point ? MarkEvidence::point : comma ? MarkEvidence::comma : MarkEvidence::none;
}

}  // namespace sevranto::csv

/*
 * Works out whether a column writes its numbers with a decimal point or a decimal comma, then
 * reads cells as floats by that mark. Columns are registered with add, rows are shown to see, and
 * value asks markOf which mark applies. The answer rests on the evidence gathered so far, so rows
 * have to be seen before values are read, or an early cell is judged without a mark found further
 * down. A forced mark bypasses the evidence.
 */
#include "csv/number_columns.h"

#include <cmath>

#include "csv/errors.h"
#include "model/failure.h"
#include "storage/file_format.h"

namespace sevranto::csv {

void NumberColumns::add(const Column& column) {
    if (column.found()) columns_.emplace(column.index, column);
}

void NumberColumns::see(const Row& row) {
    if (forced_) return;
    for (const auto& [index, column] : columns_) {
        std::string_view text = cell(row, column);
        if (text.find_first_of(",.") == std::string_view::npos) continue;  // says nothing of the mark
        Evidence& known = evidence_[index];
        if (known.point && known.comma) continue;
        MarkEvidence e = markEvidence(cellText(text));
        // A cell that fits both marks, or settles neither, proves nothing and is not recorded.
        if (e != MarkEvidence::point && e != MarkEvidence::comma) continue;
        std::optional<Seen>& first = e == MarkEvidence::point ? known.point : known.comma;
        if (!first) first = Seen{row.line, std::string(text)};
    }
}

// The column's own cells count first, then what the columns together show, then the separator. No
// value means that the mark is still open.
std::optional<DecimalMark> NumberColumns::markOf(const Column& column) const {
    if (forced_) return forced_;
    if (auto own = evidence_.find(column.index); own != evidence_.end()) {
        const Evidence& e = own->second;
        if (e.point && e.comma) {
            const bool pointFirst = e.point->line <= e.comma->line;
            const Seen& later = pointFirst ? *e.comma : *e.point;
            const Seen& earlier = pointFirst ? *e.point : *e.comma;
            throw InputError{later.line, column.index + 1,
                             "column " + column.heading + " has '" + earlier.cell + "' on line " +
                                 std::to_string(earlier.line) + " and '" + later.cell +
                                 "' here: a decimal point and a decimal comma; say --decimal-comma or --decimal-point"};
        }
        if (e.point) return DecimalMark::point;
        if (e.comma) return DecimalMark::comma;
    }
    bool points = false, commas = false;
    for (const auto& [index, e] : evidence_) points |= e.point.has_value(), commas |= e.comma.has_value();
    if (points != commas) return points ? DecimalMark::point : DecimalMark::comma;
    // At this point the columns showed both marks or neither. Without a comma seen it is neither,
    // and a comma-separated file is then taken to use points.
    if (separator_ == ',' && !commas) return DecimalMark::point;
    return std::nullopt;
}

std::optional<float> NumberColumns::value(long line, const Column& column, std::string_view text,
                                          std::string_view what, bool negativeAllowed) const {
    auto fault = [&](const std::string& message) {
        return InputError{line, column.index + 1, std::string(what) + " " + message + " (column " + column.heading + ")"};
    };
    CellText parts = cellText(text);
    if (parts.kind == CellText::Kind::noValue) return std::nullopt;
    if (parts.kind == CellText::Kind::notNumber) throw fault("'" + std::string(text) + "' is not a number");
    std::optional<std::string> plain;
    if (markEvidence(parts) == MarkEvidence::either) {
        std::optional<DecimalMark> mark = markOf(column);
        if (!mark) {
            throw InputError{line, column.index + 1,
                             std::string(text) + " could be " + *numberText(parts, DecimalMark::point) + " or " +
                                 *numberText(parts, DecimalMark::comma) +
                                 "; say --decimal-comma or --decimal-point"};
        }
        plain = numberText(parts, *mark);
    } else {
        // This cell is not ambiguous. A known mark has to fit it, or the cell is refused; with
        // none known, the point is tried and then the comma.
        std::optional<DecimalMark> mark = markOf(column);
        plain = numberText(parts, mark.value_or(DecimalMark::point));
        if (!plain && !mark) plain = numberText(parts, DecimalMark::comma);
    }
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

// The decimal mark of a file's number columns, decided once from all their
// cells, never cell by cell: a column reads the way its own cells allow, a
// column that shows nothing takes what the other columns show, and in a
// comma-separated file a decimal point. A cell that still reads two ways is
// refused with both readings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "csv/cell_number.h"
#include "csv/columns.h"
#include "csv/csv_reader.h"

namespace sevranto::csv {

class NumberColumns {
public:
    // `forced` is the mark the user named; nothing to decide from the cells.
    NumberColumns(char separator, std::optional<DecimalMark> forced) : separator_(separator), forced_(forced) {}

    // A column whose cells are numbers; a column not found is left out.
    void add(const Column& column);
    // Takes in what the row's cells in the number columns say.
    void see(const Row& row);

    // The value of a cell of a number column, seen before, once every row is
    // seen; nothing for a cell that means no value. Throws InputError naming
    // the line and column for a cell that is not a number, reads two ways,
    // is too large or, unless allowed, negative.
    std::optional<float> value(long line, const Column& column, std::string_view cell, std::string_view what,
                               bool negativeAllowed = false) const;

private:
    struct Seen {
        long line = 0;
        std::string cell;
    };
    struct Evidence {
        std::optional<Seen> point, comma;
    };
    std::optional<DecimalMark> markOf(const Column& column) const;

    char separator_;
    std::optional<DecimalMark> forced_;
    std::map<int, Column> columns_;
    std::map<int, Evidence> evidence_;
};

}  // namespace sevranto::csv

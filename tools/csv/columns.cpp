#include "csv/columns.h"

namespace sevranto::csv {

std::string normalizedName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '.' || c == '\t') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

Column findColumn(const Row& header, std::initializer_list<std::string_view> wanted) {
    for (std::string_view name : wanted)
        for (std::size_t i = 0; i < header.fields.size(); ++i)
            if (normalizedName(header.fields[i]) == name) return Column{static_cast<int>(i), header.fields[i]};
    return Column{};
}

std::string_view cell(const Row& row, const Column& column) {
    if (!column.found() || static_cast<std::size_t>(column.index) >= row.fields.size()) return {};
    std::string_view text = row.fields[static_cast<std::size_t>(column.index)];
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace sevranto::csv

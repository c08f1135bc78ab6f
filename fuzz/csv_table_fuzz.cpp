// sevranto-csv's number reading and table finding under fuzzed input. The
// first byte picks what is fuzzed:
//   0  one cell, read with each decimal mark and for what it says about the mark;
//   1  a quotes file over a three-stock portfolio;
//   2  a positions file for the extra stocks import.
// Nothing may crash or throw anything but the tool's own refusals, and the
// properties below must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "csv/add.h"
#include "csv/cell_number.h"
#include "csv/csv_reader.h"
#include "csv/errors.h"
#include "csv/quotes.h"
#include "model/failure.h"
#include "platform/disk.h"
#include "storage/file_format.h"

using namespace sevranto;
using namespace sevranto::csv;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Plain number text the program's reader takes whole.
bool plain(const std::string& text) {
    if (text.empty() || text.find_first_not_of("-0123456789.E") != std::string::npos) return false;
    try {
        ItemReader(text).number();
    } catch (const Failure&) {
        return text.find('E') != std::string::npos;  // an exponent beyond float
    }
    return true;
}

void oneCell(std::string_view cell) {
    const CellText parts = cellText(cell);
    const auto point = numberText(parts, DecimalMark::point), comma = numberText(parts, DecimalMark::comma);
    if (point) check(plain(*point));
    if (comma) check(plain(*comma));
    switch (markEvidence(parts)) {
        case MarkEvidence::point: check(point.has_value()); break;
        case MarkEvidence::comma: check(comma.has_value()); break;
        case MarkEvidence::either: check(point && comma && *point != *comma); break;
        case MarkEvidence::none: check(parts.digits.find_first_of(",.") == std::string::npos || (!point && !comma) ||
                                       point == comma);
    }
    if (parts.kind != CellText::Kind::number) check(!point && !comma);
}

void quotesFile(const std::string& bytes) {
    OneBased<StockRecord, maxStocks> stocks;
    const char* tickers[] = {"ALDN", "BRK.B", "CALX.L"};
    for (int n = 1; n <= 3; ++n) stocks[n].ticker = tickers[n - 1];
    StringSource source(bytes);
    CsvReader reader(source, isQuoteHeader);
    DayFile day = dayFile(stocks, 3, reader, QuoteOptions{});
    check(day.quoted <= 3 && day.records + static_cast<int>(day.missing.size()) == 3);
    check(day.text.empty() == !day.missing.empty());
    if (!day.text.empty()) check(day.text.back() == '\x1a');
}

void positionsFile(const std::string& bytes) {
    StringSource source(bytes);
    CsvReader reader(source, isPositionHeader);
    ExtraStocks extra = extraStocks(reader, AddOptions{{}, {"HELD"}});
    check(extra.records <= maxStocks && extra.shares.size() <= static_cast<std::size_t>(extra.records));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0: oneCell(body); break;
            case 1: quotesFile(body); break;
            case 2: positionsFile(body); break;
        }
    } catch (const InputError&) {
    } catch (const ToolError&) {
    }
    return 0;
}

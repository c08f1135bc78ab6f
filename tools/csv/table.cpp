/*
 * Finds the stock table in a CSV file and hands out its rows one at a time. The constructor reads
 * up to the header and learns from it the ticker column and, in a file of sections, the section's
 * name; next goes on from there with the same reader, so the two share its position. From then on
 * a row is returned, skipped and counted, taken as a repeated header, refused, or ends the table.
 * The end is final: later calls return false without reading.
 */
#include "csv/table.h"

#include <algorithm>
#include <cctype>

#include "csv/columns.h"
#include "csv/errors.h"

namespace sevranto::csv {

namespace {

constexpr std::size_t linesListed = 20;
constexpr std::size_t headingsShown = 12;

// Drops everything but ASCII letters and digits, so that "Pending Activity" and "PENDING-ACTIVITY"
// both give pendingactivity.
std::string letters(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

std::string sectionWord(const Row& row) { return row.fields.size() >= 2 ? letters(row.fields[1]) : std::string(); }

// A cell as tickers are written: capitals, digits and the separators of
// classes and exchanges, with a capital among them.
bool tickerShaped(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return false;
    if (text.size() > 12) return false;
    bool capital = false;
    for (char c : text) {
        capital = capital || (c >= 'A' && c <= 'Z');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '/' || c == '-'))
            return false;
    }
    return capital;
}

}  // namespace

bool notAStock(std::string_view ticker) {
    ticker = trimmed(ticker);
    if (ticker.empty()) return true;
    const std::string word = letters(ticker);
    if (word.empty() || ticker.find('*') != std::string_view::npos) return true;
    // Looked for anywhere in the word, so "Account Total" is found through accounttotal.
    for (std::string_view part : {"total", "pendingactivity", "moneymarket", "cashinvestments"})
        if (word.find(part) != std::string::npos) return true;
    // CASH alone, or a text that starts with it and has a space, is no stock; CASHX is not turned
    // down.
    if (word == "cash" || (word.starts_with("cash") && ticker.find(' ') != std::string_view::npos)) return true;
    // Two spaces are taken as a sign of running text; "BRK B" with its one space still passes as a
    // ticker.
    return std::count(ticker.begin(), ticker.end(), ' ') >= 2;
}

Table::Table(CsvReader& reader, const HeaderTest& isHeader, const std::string& what, int tickerColumn(const Row&),
             std::function<bool(std::string_view)> stock)
    : reader_(reader), isHeader_(isHeader), tickerColumn_(tickerColumn), stock_(std::move(stock)) {
    // The reader's first row is already read and comes from header(), so it is tested before next
    // is called.
    Row row = reader.header();
    Row likely;
    // Starts below 0 so that a row scoring 0 can still be shown in the refusal; of equal scores
    // the first row stays.
    int likelyScore = -1;
    long firstLine = row.line, lastLine = row.line;
    for (bool more = true; more; more = reader.next(row)) {
        if (row.blank()) continue;
        lastLine = row.line;
        if (isHeader(row)) {
            header_ = std::move(row);
            // Reads header_, since row has been moved from.
            ticker_ = tickerColumn(header_);
            if (header_.fields.size() >= 2 && sectionWord(header_) == "header") section_ = header_.fields[0];
            return;
        }
        if (int score = knownHeadings(row); score > likelyScore) {
            likelyScore = score;
            likely = row;
        }
    }
    std::string shown;
    for (std::size_t i = 0; i < likely.fields.size() && i < headingsShown; ++i)
        shown += (i ? ", " : "") + likely.fields[i].substr(0, 40);
    if (likely.fields.size() > headingsShown) shown += ", ...";
    throw InputError{likely.line, 0,
                     "no row holds both " + what + " (lines " + std::to_string(firstLine) + " to " +
                         std::to_string(lastLine) + " looked at); line " + std::to_string(likely.line) +
                         " has: " + shown};
}

bool Table::fits(const Row& row) const {
    // A lone cell under a wider header does not fit. Other short rows do, and cells beyond the
    // header's must be blank.
    if (header_.fields.size() >= 2 && row.fields.size() < 2) return false;
    for (std::size_t i = header_.fields.size(); i < row.fields.size(); ++i)
        if (row.fields[i].find_first_not_of(" \t") != std::string::npos) return false;
    return true;
}

void Table::skip(const Row& row) {
    ++skipped_;
    if (skippedLines_.size() < linesListed) skippedLines_.push_back(row.line);
}

bool Table::next(Row& row) {
    while (!ended_ && reader_.next(row)) {
        if (row.blank()) {
            afterBlank_ = true;
            continue;
        }
        const bool blankBefore = afterBlank_;
        afterBlank_ = false;
        if (!section_.empty()) {
            // Leaving the loop ends the table: the first row of another section closes it, even if
            // this section came again later.
            if (row.fields.size() < 2 || row.fields[0] != section_) break;
            const std::string word = sectionWord(row);
            if (word == "header") {
                if (!isHeader_(row)) break;
                // header_ and ticker_ change together, because the rows that follow are looked up
                // by ticker_.
                header_ = row;
                ticker_ = tickerColumn_(header_);
                continue;
            }
            if (word != "data" || !stock_(cell(row, Column{ticker_, {}}))) {
                skip(row);
                continue;
            }
            return true;
        }
        const std::string_view ticker = cell(row, Column{ticker_, {}});
        if (!fits(row)) {
            // A stock's row with more cells than the header has them out of
            // place, most often a number whose thousands separator is the
            // file's separator, unquoted: its cells would be read wrong.
            if (row.fields.size() > header_.fields.size() && stock_(ticker) && tickerShaped(ticker))
                throw InputError{row.line, static_cast<int>(header_.fields.size()) + 1,
                                 std::string(ticker) + "'s row has " + std::to_string(row.fields.size()) +
                                     " cells where the header has " + std::to_string(header_.fields.size()) +
                                     ": a number with a thousands separator outside quotes?"};
            break;
        }
        // Another header row, such as the next block's, ends the table.
        if (!ticker.empty() && ticker.size() <= 8 && std::isalpha(static_cast<unsigned char>(ticker.front())) &&
            std::find(names::ticker.begin(), names::ticker.end(), normalizedName(ticker)) != names::ticker.end() &&
            isHeader_(row))
            break;
        if (!stock_(ticker)) {
            // With no blank line before it, the row is taken as a total or cash line inside the
            // table; after one, as text below the table.
            if (blankBefore) break;
            skip(row);
            continue;
        }
        return true;
    }
    ended_ = true;
    return false;
}

std::string Table::skippedNote() const {
    if (skipped_ == 0) return {};
    std::string note = "skipped " + std::to_string(skipped_) +
                       (skipped_ == 1 ? " row that is not a stock: line " : " rows that are not stocks: lines ");
    for (std::size_t i = 0; i < skippedLines_.size(); ++i) note += (i ? ", " : "") + std::to_string(skippedLines_[i]);
    // With 23 rows skipped, 20 lines are listed and "and 3 more" follows.
    if (skipped_ > static_cast<long>(skippedLines_.size()))
        note += " and " + std::to_string(skipped_ - static_cast<long>(skippedLines_.size())) + " more";
    return note;
}

}  // namespace sevranto::csv

// Reading a CSV file row by row with libcsv: RFC 4180 quoting, CR LF or LF
// line ends, a UTF-8 byte-order mark skipped, and the separator (comma,
// semicolon or tab) found from the header line, wherever it stands.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace sevranto::csv {

// A regular file, opened without blocking on a FIFO; "-" is standard input.
// Throws ToolError naming the file when it cannot be opened or is not a
// regular file.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::string path_;
    int fd_ = -1;
    bool own_ = true;
};

struct Row {
    long line = 0;  // the line the row starts on
    std::vector<std::string> fields;
    // True when every field is empty: a blank row of a spreadsheet.
    bool blank() const;
};

// A line, a field or a row longer than this is refused, a field or a row
// across line ends too, which keeps memory bounded.
constexpr std::size_t maxLineBytes = 1 << 20;

// Whether a row, split by a separator tried, is the table's header.
using HeaderTest = std::function<bool(const Row&)>;

class CsvReader {
public:
    // Reads the first row. The separator is the one that makes a line of
    // the file's start a header by the test, or without one, or when no
    // line is, the separator of the first line that holds anything. Throws
    // InputError for a file without a row.
    explicit CsvReader(ByteSource& source, const HeaderTest& isHeader = nullptr);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    char separator() const { return separator_; }
    // Semicolon- and tab-separated files may write numbers with a decimal comma.
    bool decimalCommaAllowed() const { return separator_ != ','; }
    // The first row that holds anything.
    const Row& header() const { return header_; }
    // The next row after it; false at the end of the file. Throws
    // InputError for a malformed quoted field or an overlong line, field or
    // row.
    bool next(Row& row);

    // Called by the parser's callbacks.
    void endField(const char* data, std::size_t size);
    void endRow();

private:
    bool readLine(std::string& line);
    bool fill();
    void feed(const std::string& line);
    void finish();

    ByteSource& source_;
    std::deque<std::string> pending_;  // lines read to find the separator, not yet parsed
    long linesRead_ = 0;
    std::size_t rowBytes_ = 0;  // of the fields of the row being parsed
    std::string buffer_;
    std::size_t pos_ = 0;
    bool sourceDone_ = false;
    bool parserDone_ = false;
    long lineNo_ = 0;  // the line being fed
    long rowStart_ = 1;
    char separator_ = ',';
    struct Parser;
    std::unique_ptr<Parser> parser_;
    Row current_;
    std::deque<Row> ready_;
    Row header_;
};

// The separator of a header line: the most frequent of comma, semicolon and
// tab outside quotes; a comma when there is none or on a tie with it.
char separatorOf(std::string_view headerLine);

// The text without the spaces and tabs around it.
std::string_view trimmed(std::string_view text);

// A line (without a quoted line end) split at the separator outside quotes,
// with its quotes taken off.
Row splitLine(std::string_view line, char separator);

}  // namespace sevranto::csv

/*
 * Reads CSV rows from a byte source through libcsv, with line numbers for error messages and
 * limits on line, field and row size. fill appends bytes to buffer_, readLine cuts physical lines
 * from it, and feed passes them to the parser, whose callbacks endField and endRow build rows that
 * queue in ready_ until next hands them out. The constructor reads ahead to choose the separator
 * and keeps those lines in pending_, which next feeds before it reads on. During that time
 * linesRead_ runs ahead of lineNo_, which counts the lines already fed.
 */
#include "csv/csv_reader.h"

#include <csv.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "csv/errors.h"

namespace sevranto::csv {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t chunkBytes = 1 << 16;

int onlySpace(unsigned char c) { return c == ' ' ? 1 : 0; }

void fieldCallback(void* data, std::size_t size, void* reader) {
    static_cast<CsvReader*>(reader)->endField(static_cast<const char*>(data), size);
}

void rowCallback(int, void* reader) { static_cast<CsvReader*>(reader)->endRow(); }

// The line ends inside a quoted field: each LF, CR LF or lone CR.
long lineBreaksIn(const char* data, std::size_t size) {
    long breaks = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++breaks;
    return breaks;
}

std::string systemError(const std::string& path, int err) { return path + ": " + std::strerror(err); }

}  // namespace

struct CsvReader::Parser {
    csv_parser p{};
    // Set once csv_init has succeeded, so that the destructor does not free a parser that was not
    // initialized.
    bool live = false;
    ~Parser() {
        if (live) csv_free(&p);
    }
};

FileSource::FileSource(const std::string& path) : path_(path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        own_ = false;
        return;
    }
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the file type could
    // be checked. The flag is cleared again once the file is known to be regular.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw ToolError{systemError(path, errno)};
    struct stat st{};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw ToolError{path + ": not a regular file"};
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileSource::~FileSource() {
    if (own_ && fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal can interrupt a read before it delivers data; that is no error, and the read is
        // repeated.
        if (errno != EINTR) throw ToolError{systemError(path_, errno)};
    }
}

bool Row::blank() const {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

// A doubled quote toggles twice and so leaves the state as it was. The comma wins unless
// outnumbered: "a;b;1,5" has two semicolons to one comma and gives ';', while a line without
// separators gives ','.
char separatorOf(std::string_view line) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == ',') ++commas;
        else if (c == ';') ++semicolons;
        else if (c == '\t') ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Handles one physical line and tolerates stray quotes, unlike the strict parser that reads the
// rows later. Even an empty line gives one empty field.
Row splitLine(std::string_view line, char separator) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    Row row;
    row.fields.emplace_back();
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c != '"') row.fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') row.fields.back() += '"', ++i;
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row.fields.emplace_back();
        } else {
            row.fields.back() += c;
        }
    }
    for (std::string& f : row.fields) f = std::string(trimmed(f));
    return row;
}

CsvReader::CsvReader(ByteSource& source, const HeaderTest& isHeader)
    : source_(source), parser_(std::make_unique<Parser>()) {
    // A source may return fewer than three bytes at a time, so filling goes on until a byte order
    // mark could be recognized or the input ends.
    while (buffer_.size() < byteOrderMark.size() && fill()) {
    }
    if (std::string_view(buffer_).substr(0, byteOrderMark.size()) == byteOrderMark) pos_ = byteOrderMark.size();

    // The lines looked at for the separator are kept and parsed after.
    constexpr std::size_t lookLines = 1000, lookBytes = 4 * maxLineBytes;
    std::string line, first;
    std::size_t looked = 0;
    std::optional<char> found;
    while (!found && pending_.size() < lookLines && looked < lookBytes && readLine(line)) {
        looked += line.size();
        pending_.push_back(line);
        if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        if (first.empty()) first = line;
        if (!isHeader) break;
        // The most frequent character is only a first guess, as commas inside unquoted headings
        // can mislead it; the header test then gets a chance with the other separators.
        const char preferred = separatorOf(line);
        for (char separator : {preferred, ',', ';', '\t'})
            if (isHeader(splitLine(line, separator))) {
                found = separator;
                break;
            }
    }
    // Stopping below both limits with no text seen means that the input ended. After a limit was
    // reached, text may still follow, and next below decides.
    if (first.empty() && pending_.size() < lookLines && looked < lookBytes)
        throw InputError{static_cast<long>(pending_.size()) + 1, 0, "no header line"};
    separator_ = found.value_or(separatorOf(first));
    // CSV_STRICT reports misplaced quotes as errors, and CSV_STRICT_FINI does the same for a
    // quoted field still open at the end of input.
    if (csv_init(&parser_->p, CSV_STRICT | CSV_STRICT_FINI) != 0) throw ToolError{"out of memory"};
    parser_->live = true;
    // The field buffer grows by this much at a time (by 128 bytes otherwise).
    csv_set_blk_size(&parser_->p, chunkBytes);
    csv_set_delim(&parser_->p, static_cast<unsigned char>(separator_));
    // libcsv counts tabs as blanks around a field by default, which cannot hold where a tab
    // separates the fields.
    if (separator_ == '\t') csv_set_space_func(&parser_->p, onlySpace);
    Row header;
    // This takes the first row the parser yields, even when the header test matched a later line.
    if (!next(header)) throw InputError{lineNo_ + 1, 0, "no header line"};
    header_ = std::move(header);
}

CsvReader::~CsvReader() = default;

// Dropping the consumed bytes moves pos_ to 0, so an index into buffer_ taken before the call is
// no longer valid after it.
bool CsvReader::fill() {
    if (sourceDone_) return false;
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    char chunk[chunkBytes];
    std::size_t n = source_.read(chunk, sizeof chunk);
    if (n == 0) {
        sourceDone_ = true;
        return false;
    }
    buffer_.append(chunk, n);
    return true;
}

// The next physical line with its line end (LF, CR LF or a lone CR).
bool CsvReader::readLine(std::string& line) {
    std::size_t from = pos_;  // the bytes before `from` hold no line end
    for (;;) {
        auto end = std::find_if(buffer_.begin() + static_cast<std::ptrdiff_t>(from), buffer_.end(),
                                [](char c) { return c == '\n' || c == '\r'; });
        std::size_t i = end == buffer_.end() ? std::string::npos : static_cast<std::size_t>(end - buffer_.begin());
        // A CR at the very end of the buffer may be the first half of a CR LF, so it ends the line
        // only when another byte follows or the source is done.
        if (i != std::string::npos && (buffer_[i] == '\n' || i + 1 < buffer_.size() || sourceDone_)) {
            std::size_t end = (buffer_[i] == '\r' && i + 1 < buffer_.size() && buffer_[i + 1] == '\n') ? i + 2 : i + 1;
            if (end - pos_ > maxLineBytes) throw InputError{linesRead_ + 1, 0, "line longer than 1 MiB"};
            line.assign(buffer_, pos_, end - pos_);
            pos_ = end;
            ++linesRead_;
            return true;
        }
        if (buffer_.size() - pos_ > maxLineBytes) throw InputError{linesRead_ + 1, 0, "line longer than 1 MiB"};
        // Kept relative to pos_, because fill shifts the buffer. It stops at a pending CR, so that
        // CR is looked at again together with the byte after it.
        std::size_t scanned = (i == std::string::npos ? buffer_.size() : i) - pos_;
        if (!fill()) {
            if (pos_ >= buffer_.size()) return false;
            line.assign(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            ++linesRead_;
            return true;
        }
        from = pos_ + scanned;
    }
}

void CsvReader::endField(const char* data, std::size_t size) {
    if (current_.fields.empty()) current_.line = lineNo_ - lineBreaksIn(data, size);
    current_.fields.emplace_back(data, size);
    // The extra byte stands for the separator, so a row of countless empty fields reaches the
    // limit too.
    rowBytes_ += size + 1;
}

void CsvReader::endRow() {
    if (current_.fields.empty()) current_.line = lineNo_;
    ready_.push_back(std::move(current_));
    current_ = Row{};
    rowBytes_ = 0;
    rowStart_ = lineNo_ + 1;
}

void CsvReader::feed(const std::string& line) {
    ++lineNo_;
    // Blank lines before a row are not part of it: it starts on this line.
    if (parser_->p.pstate == 0 && current_.fields.empty()) rowStart_ = lineNo_;
    std::size_t used = csv_parse(&parser_->p, line.data(), line.size(), fieldCallback, rowCallback, this);
    if (used != line.size()) {
        int err = csv_error(&parser_->p);
        if (err == CSV_EPARSE)
            throw InputError{lineNo_, static_cast<int>(current_.fields.size()) + 1, "malformed quoted field"};
        throw ToolError{csv_strerror(err)};
    }
    // entry_pos is the size of the field still being collected. Checking it after each line keeps
    // an unclosed quote from gathering the rest of the file in memory.
    if (parser_->p.entry_pos > maxLineBytes)
        throw InputError{rowStart_, static_cast<int>(current_.fields.size()) + 1, "field longer than 1 MiB"};
    if (rowBytes_ + parser_->p.entry_pos > maxLineBytes) throw InputError{rowStart_, 0, "row longer than 1 MiB"};
}

void CsvReader::finish() {
    parserDone_ = true;
    // Without a final line end, the last row is completed here through the callbacks, which is why
    // next looks at ready_ again before it gives up.
    if (csv_fini(&parser_->p, fieldCallback, rowCallback, this) != 0) {
        if (csv_error(&parser_->p) == CSV_EPARSE)
            throw InputError{rowStart_, static_cast<int>(current_.fields.size()) + 1,
                             "quoted field without its closing quote"};
        throw ToolError{csv_strerror(csv_error(&parser_->p))};
    }
}

// One line need not give one row: blank lines give none and a quoted field can span several, so
// feeding goes on until a row is ready or the input is finished.
bool CsvReader::next(Row& row) {
    std::string line;
    while (ready_.empty()) {
        if (parserDone_) return false;
        if (!pending_.empty()) {
            feed(pending_.front());
            pending_.pop_front();
        } else if (readLine(line)) {
            feed(line);
        } else {
            finish();
        }
    }
    row = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

}  // namespace sevranto::csv

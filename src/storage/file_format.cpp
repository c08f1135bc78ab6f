/*
 * Turns portfolio data into the comma and line text of the files and back. Reading pulls bytes
 * through peek, which refills a buffer and hides the end mark, and text and number each take one
 * item with its separator. Writing gathers items in a string and adds the mark in finish. Items
 * carry no names, so each reader must ask for them in the order its writer puts them; the stock
 * and market files get this from field tables shared by both directions.
 */
#include "storage/file_format.h"

#include <cmath>
#include <optional>

#include "model/answer.h"
#include "model/failure.h"
#include "model/number_text.h"
#include "storage/record_fields.h"

namespace sevranto {

// Without a mark, find gives npos and substr keeps all the bytes.
ItemReader::ItemReader(std::string_view bytes)
    : source_(std::make_unique<StringSource>(std::string(bytes.substr(0, bytes.find(endOfFileMark))))) {}

ItemReader::ItemReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

// Looks without consuming, so repeated calls give the same byte. Call advance only after peek has
// returned a byte; that keeps pos_ from passing length_.
int ItemReader::peek() {
    if (pos_ == length_) {
        if (ended_) return -1;
        pos_ = 0;
        length_ = source_->read(buffer_.data(), buffer_.size());
        if (length_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    if (buffer_[pos_] == endOfFileMark) {
        // Nothing after the mark is data, so nothing more is read.
        length_ = pos_;
        // With length_ drawn back to pos_, later calls take the branch above and return -1 without
        // asking the source again.
        ended_ = true;
        return -1;
    }
    // The cast keeps bytes from 128 up positive, so they can't be taken for the -1 of the end.
    return static_cast<unsigned char>(buffer_[pos_]);
}

void ItemReader::skipSpaces() {
    while (peek() == ' ') advance();
}

// CR LF is the line end the program writes; a CR or an LF alone is taken as
// one too, so that files made by other editors read the same.
bool ItemReader::atLineEnd() {
    int c = peek();
    return c == '\r' || c == '\n';
}

void ItemReader::consumeLineEnd() {
    if (peek() == '\r') {
        advance();
        if (peek() == '\n') advance();
    } else if (peek() == '\n') {
        advance();
    }
}

// Takes one separator at most, so "1,,2" holds an empty item between the two numbers.
void ItemReader::consumeSeparator() {
    if (peek() == ',') advance();
    else if (atLineEnd()) consumeLineEnd();
}

void ItemReader::requireData() {
    if (peek() < 0) throw Failure(message::inputPastEnd);
}

bool ItemReader::atEnd() {
    skipSpaces();
    return peek() < 0;
}

std::string ItemReader::text() {
    skipSpaces();
    requireData();
    std::string t;
    if (peek() == '"') {
        advance();
        for (int c; (c = peek()) >= 0 && c != '"'; advance())
            if (t.size() < maxTextLength) t += static_cast<char>(c);
        // The quote is missing when the data ended inside the text; what was gathered is then the
        // item.
        if (peek() == '"') advance();
        skipSpaces();
        consumeSeparator();
        return t;
    }
    // Line feeds inside an unquoted text are skipped; only a comma or a
    // carriage return ends it. Its trailing spaces go before it is cut, so
    // the cut keeps spaces that stand before further characters.
    bool moreBeyondCut = false;
    for (int c; (c = peek()) >= 0 && c != ',' && c != '\r'; advance()) {
        if (c == '\n') continue;
        if (t.size() < maxTextLength) t += static_cast<char>(c);
        else if (c != ' ') moreBeyondCut = true;
    }
    // 250 letters, 5 spaces and an X give 255 characters with the spaces kept; without the X the
    // spaces go and 250 remain.
    if (!moreBeyondCut)
        while (!t.empty() && t.back() == ' ') t.pop_back();
    consumeSeparator();
    return t;
}

float ItemReader::number() {
    skipSpaces();
    requireData();
    std::string item;
    // A space ends a number as well, so "12 7" reads as two items, and "12 ,7" does too, since the
    // spaces before the comma are skipped.
    for (int c; (c = peek()) >= 0 && c != ' ' && c != ',' && c != '\r' && c != '\n'; advance())
        if (item.size() < maxTextLength) item += static_cast<char>(c);
    std::optional<float> v = leadingNumber(item);
    if (!v) throw Failure(message::overflow);
    skipSpaces();
    consumeSeparator();
    return *v;
}

// Puts the comma before an item instead of after it, so a line never ends in one.
void ItemWriter::separate() {
    if (lineStarted_) out_ += ',';
    lineStarted_ = true;
}

ItemWriter& ItemWriter::text(std::string_view t) {
    separate();
    out_ += '"';
    for (char c : t) {
        if (c == '"') out_ += '\'';
        else if (c == endOfFileMark) out_ += ' ';
        else out_ += c;
    }
    out_ += '"';
    return *this;
}

ItemWriter& ItemWriter::number(float v) {
    separate();
    // A value with no number is stored as 0 so that the files always hold numbers.
    out_ += plainNumberText(std::isfinite(v) ? v : 0.0f, true);
    return *this;
}

ItemWriter& ItemWriter::endLine() {
    out_ += "\r\n";
    lineStarted_ = false;
    return *this;
}

// Leaves out_ without the mark, so more lines can still be added afterwards.
std::string ItemWriter::finish() const { return out_ + endOfFileMark; }

int checkedStockCount(float count) {
    // Written as a negated range so that a NaN, which fails both comparisons, is refused. Passing
    // it also makes the cast below exact.
    if (!(count >= 0 && count <= static_cast<float>(maxStocks)) || std::floor(count) != count)
        throw Failure(message::illegalFunctionCall);
    return static_cast<int>(count);
}

std::string numFileText(const PortfolioHeader& h) {
    ItemWriter w;
    // readNumFile takes these five items in this same order; change both together.
    w.number(h.stockCount).text(h.portfolioDate).number(h.marketRoePe).number(h.marketRoe).number(h.marketPe).endLine();
    return w.finish();
}

std::string porFileText(const ProgramState& state) {
    ItemWriter w;
    for (int k = 1; k <= state.stockCount(); ++k) {
        const StockRecord& s = state.stock(k);
        for (const StockField& field : storedStockFields) {
            if (field.isText()) w.text(field.text(s));
            else w.number(field.number(s));
            // A stock may cover several lines; the reader treats a comma and a line end alike.
            if (field.endsLine) w.endLine();
        }
        w.endLine();
    }
    return w.finish();
}

std::string mktFileText(const ProgramState& state) {
    ItemWriter w;
    for (int r = 1; r <= marketDays; ++r) {
        const MarketRow& m = state.market[r];
        for (const MarketField& field : marketFields) {
            // A field without a text member is taken as a number, here and in readMktFile.
            if (field.text) w.text(m.*field.text);
            else w.number(m.*field.number);
        }
        w.endLine();
    }
    return w.finish();
}

PortfolioHeader readNumFile(ItemReader& r) {
    PortfolioHeader h;
    h.stockCount = r.number();
    h.portfolioDate = r.text();
    h.marketRoePe = r.number();
    h.marketRoe = r.number();
    h.marketPe = r.number();
    return h;
}

void readPorFile(ItemReader& r, int count, OneBased<StockRecord, maxStocks>& stocks) {
    // Checked before any row is touched. A Failure later in the loop leaves the rows read so far
    // changed.
    checkedStockCount(static_cast<float>(count));
    for (int k = 1; k <= count; ++k) {
        StockRecord& s = stocks[k];
        for (const StockField& field : storedStockFields) {
            if (field.isText()) field.text(s) = r.text();
            else field.number(s) = r.number();
        }
    }
}

void readMktFile(ItemReader& r, OneBased<MarketRow, marketDays>& market) {
    for (int row = 1; row <= marketDays; ++row) {
        MarketRow& m = market[row];
        for (const MarketField& field : marketFields) {
            if (field.text) m.*field.text = r.text();
            else m.*field.number = r.number();
        }
    }
}

PortfolioHeader readNumFile(std::string_view bytes) {
    ItemReader r(bytes);
    return readNumFile(r);
}

void readPorFile(std::string_view bytes, int count, OneBased<StockRecord, maxStocks>& stocks) {
    ItemReader r(bytes);
    readPorFile(r, count, stocks);
}

void readMktFile(std::string_view bytes, OneBased<MarketRow, marketDays>& market) {
    ItemReader r(bytes);
    readMktFile(r, market);
}

}  // namespace sevranto

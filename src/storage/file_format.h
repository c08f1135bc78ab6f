// The text format of the portfolio and import files: items separated by
// commas or line ends (CR LF), texts in double quotes, numbers as plain
// number text, one byte 26 after the last line.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "model/portfolio.h"
#include "platform/disk.h"

namespace sevranto {

constexpr char endOfFileMark = 26;

// The longest text the data model holds, and the most of any item a reader
// keeps: a text read from a file is cut to its first 255 characters.
constexpr std::size_t maxTextLength = 255;

// Reads a file's bytes as a stream of items. Reading stops at the first
// byte 26 or at the end of the bytes; how the items are split into lines
// does not matter. The bytes are taken from the source a small piece at a
// time and only as far as the items asked for, so a file of any size is
// read in bounded memory.
class ItemReader {
public:
    explicit ItemReader(std::string_view bytes);
    explicit ItemReader(std::unique_ptr<ByteSource> source);

    // A quoted text runs to the next quote and may hold commas and line ends;
    // an unquoted one runs to the next comma or line end, trimmed. Either is
    // cut to its first 255 characters.
    // Throws Failure("Input past end") when no data is left.
    std::string text();
    // The leading numeric part of the next item (sign, digits, point, E or D
    // exponent), read from its first 255 characters; what follows it in the
    // item is ignored, an empty item is 0.
    // Throws Failure("Input past end") when no data is left, and
    // Failure("Overflow") for a number beyond float.
    float number();
    // True when only spaces are left, so the next read would fail.
    bool atEnd();

private:
    int peek();  // the next byte, or -1 at the end of the data
    void advance() { ++pos_; }
    void skipSpaces();
    bool atLineEnd();
    void consumeLineEnd();
    void consumeSeparator();
    void requireData();

    std::unique_ptr<ByteSource> source_;
    std::array<char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
};

// Builds a file in the written form: "items,like,this" CR LF ... byte 26.
class ItemWriter {
public:
    // A text between double quotes. A double quote inside it is written as an
    // apostrophe, and a byte 26 as a space, so the file always reads back.
    ItemWriter& text(std::string_view t);
    // Plain number text without the leading space.
    ItemWriter& number(float v);
    ItemWriter& endLine();
    // The lines written so far and the end-of-file mark.
    std::string finish() const;

private:
    void separate();
    std::string out_;
    bool lineStarted_ = false;
};

// The three portfolio files as the program writes them.
std::string numFileText(const PortfolioHeader& header);
std::string porFileText(const ProgramState& state);  // stocks 1 to stockCount
std::string mktFileText(const ProgramState& state);

// The stock count of a .NUM file as a row count: a whole number from 0 to
// 100, otherwise throws Failure("Illegal function call").
int checkedStockCount(float count);

// Reading them: each fills what its file holds and throws Failure as
// ItemReader does. The .POR reader fills the stored fields of rows 1 to
// `count` (checked as checkedStockCount does) and leaves every other field
// and row as it was.
PortfolioHeader readNumFile(ItemReader& file);
void readPorFile(ItemReader& file, int count, OneBased<StockRecord, maxStocks>& stocks);
void readMktFile(ItemReader& file, OneBased<MarketRow, marketDays>& market);
// The same over bytes in memory.
PortfolioHeader readNumFile(std::string_view bytes);
void readPorFile(std::string_view bytes, int count, OneBased<StockRecord, maxStocks>& stocks);
void readMktFile(std::string_view bytes, OneBased<MarketRow, marketDays>& market);

}  // namespace sevranto

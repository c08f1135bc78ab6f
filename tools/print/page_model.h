// The paper a line printer feeds: continuous fanfold of 11-inch pages, 66 lines
// a page at 6 lines an inch, 80 columns at 10 characters an inch.
//
// The printer file's bytes move the print head over that paper:
//   - LF (10) feeds one line and returns to column 1 (a line end is CR LF);
//   - CR (13) alone returns to column 1, so what follows overprints the line;
//   - FF (12) moves to the top of the next page, unless the paper already
//     stands at the top of a page with nothing fed on it;
//   - TAB (9) moves to the next multiple of 8 (at most to the right margin);
//   - the 67th line of a page is the first line of the next page;
//   - a character after the 80th column wraps to column 1 of the next line;
//   - every other byte, control bytes included, prints its code page 437 glyph
//     in one column; NUL and space print nothing.
// Pages with nothing printed on them after the last printed page stay in the
// printer and are not part of the printout.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sevranto::print {

inline constexpr int linesPerPage = 66;
inline constexpr int columnsPerLine = 80;
inline constexpr std::size_t maxStrikes = 8;  // layers of overprinting kept per line

// One printed line. strikes[0] holds the first character struck in each
// column, strikes[1] the second one struck where the head came back over a
// column that already carried another character, and so on (at most
// maxStrikes layers; the same glyph struck again adds nothing). Each strike
// is code page 437 bytes from column 1, a blank where nothing was struck,
// without trailing blanks. A line with nothing on it has no strikes.
struct Line {
    std::vector<std::string> strikes;
    bool operator==(const Line&) const = default;
};

struct Page {
    std::array<Line, linesPerPage> lines;
    bool blank() const;
    bool operator==(const Page&) const = default;
};

// Moves the head over the paper as the bytes arrive, in pieces of any size,
// and hands over each page once it is done. Memory stays within one page and a
// count of blank pages, whatever the length of the input.
class Paper {
public:
    using PageSink = std::function<void(const Page&)>;
    explicit Paper(PageSink sink);

    void feed(std::string_view bytes);
    // Ends the input: hands over the last page with something printed on it.
    // The printout has at least one page.
    void finish();

private:
    void lineFeed();
    void formFeed();
    void strike(unsigned char byte);
    void endPage();
    void handOver(const Page& page);

    PageSink sink_;
    Page page_;
    int line_ = 0;
    int column_ = 0;
    std::size_t blankPagesPending_ = 0;  // blank pages not yet followed by a printed one
    std::size_t pagesHandedOver_ = 0;
};

// The whole printout of a printer file.
std::vector<Page> paginate(std::string_view bytes);

}  // namespace sevranto::print

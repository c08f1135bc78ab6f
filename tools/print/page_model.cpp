/*
 * Turns a byte stream into pages by moving a head, kept in line_ and column_, over the one page
 * held in memory. feed sorts the bytes, strike places glyphs in layers, and endPage gives the page
 * to handOver, which holds blank pages back until a printed one follows. finish has to follow the
 * last feed, or a page still in progress never reaches the sink.
 */
#include "page_model.h"

#include <algorithm>

namespace sevranto::print {

bool Page::blank() const {
    return std::all_of(lines.begin(), lines.end(), [](const Line& l) { return l.strikes.empty(); });
}

Paper::Paper(PageSink sink) : sink_(std::move(sink)) {}

void Paper::feed(std::string_view bytes) {
    for (char c : bytes) {
        switch (const auto b = static_cast<unsigned char>(c)) {
            case '\n':
                lineFeed();
                break;
            case '\r':
                column_ = 0;
                break;
            case '\f':
                formFeed();
                break;
            case '\t':
                if (column_ == columnsPerLine) lineFeed();
                // From column_ 8 the head goes to 16, from 77 to 80.
                column_ = std::min((column_ / 8 + 1) * 8, columnsPerLine);
                break;
            default:
                strike(b);
                break;
        }
    }
}

void Paper::lineFeed() {
    column_ = 0;
    if (++line_ == linesPerPage) endPage();
}

void Paper::formFeed() {
    // After text and a CR the head is back at 0, 0, so only the strikes show that the page was
    // used.
    const bool topOfForm = line_ == 0 && column_ == 0 && page_.lines[0].strikes.empty();
    if (topOfForm) return;
    endPage();
}

void Paper::strike(unsigned char byte) {
    // The wrap waits for the next byte: 80 characters followed by CR LF feed one line, not two.
    if (column_ == columnsPerLine) lineFeed();
    const auto column = static_cast<std::size_t>(column_++);
    if (byte == ' ' || byte == 0) return;
    // The head strikes the first layer that is still blank in this column. A
    // glyph struck again where it already stands adds no ink, and beyond
    // maxStrikes layers the cell is as black as it gets.
    auto& strikes = page_.lines[static_cast<std::size_t>(line_)].strikes;
    std::string* free = nullptr;
    for (std::string& s : strikes) {
        // A layer that ends before this column counts as blank here.
        const char here = s.size() > column ? s[column] : ' ';
        if (here == static_cast<char>(byte)) return;
        if (here == ' ' && !free) free = &s;
    }
    if (!free) {
        if (strikes.size() == maxStrikes) return;
        free = &strikes.emplace_back();
    }
    if (free->size() <= column) free->resize(column + 1, ' ');
    (*free)[column] = static_cast<char>(byte);
}

void Paper::endPage() {
    handOver(page_);
    page_ = Page{};
    line_ = 0;
    column_ = 0;
}

void Paper::handOver(const Page& page) {
    if (page.blank()) {
        ++blankPagesPending_;
        return;
    }
    for (; blankPagesPending_ > 0; --blankPagesPending_) {
        sink_(Page{});
        ++pagesHandedOver_;
    }
    sink_(page);
    ++pagesHandedOver_;
}

void Paper::finish() {
    // Blank pages still pending are dropped; empty input yields one blank page.
    if (!page_.blank()) handOver(page_);
    if (pagesHandedOver_ == 0) {
        sink_(Page{});
        ++pagesHandedOver_;
    }
    page_ = Page{};
    line_ = 0;
    column_ = 0;
    blankPagesPending_ = 0;
}

std::vector<Page> paginate(std::string_view bytes) {
    std::vector<Page> pages;
    // The sink copies the page because endPage resets page_ right after the call.
    Paper paper([&pages](const Page& p) { pages.push_back(p); });
    paper.feed(bytes);
    paper.finish();
    return pages;
}

}  // namespace sevranto::print

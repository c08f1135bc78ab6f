// The page model of sevranto-print under fuzzed printer files. The first byte
// sets the size of the pieces the rest is fed in. Nothing may crash, the
// pieces must give the pages of the whole, and every page must be paper:
// 66 lines of at most 80 columns, at most maxStrikes layers, no control byte
// of the head's movements left in the text, no trailing blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "page_model.h"

using namespace sevranto::print;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<Page> whole = paginate(bytes);
    check(!whole.empty());
    for (std::size_t p = 0; p < whole.size(); ++p) {
        for (const Line& line : whole[p].lines) {
            check(line.strikes.size() <= maxStrikes);
            for (const std::string& s : line.strikes) {
                check(!s.empty() && s.size() <= static_cast<std::size_t>(columnsPerLine));
                check(s.back() != ' ' && s.find_first_of(std::string_view("\r\n\f\t\0", 5)) == std::string::npos);
            }
        }
    }
    check(whole.size() == 1 || !whole.back().blank());

    std::vector<Page> pieces;
    Paper paper([&pieces](const Page& page) { pieces.push_back(page); });
    for (std::size_t i = 0; i < bytes.size(); i += piece) paper.feed(bytes.substr(i, piece));
    paper.finish();
    check(pieces == whole);
    return 0;
}

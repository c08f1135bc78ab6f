#include "console/listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/failure.h"

namespace sevranto {

namespace {

// An entry of the listing: base name cut to 8 and padded, ".", extension cut
// to 3 and padded; a space in place of the point when there is no extension.
std::string listingEntry(const std::string& name) {
    auto dot = name.find('.', 1);
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto printable = [](std::string s, std::size_t width) {
        s = s.substr(0, width);
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
        s.resize(width, ' ');
        return s;
    };
    return printable(base, 8) + (dot == std::string::npos ? " " : ".") + printable(ext, 3);
}

}  // namespace

void showDirectoryListing(Console& con, Disk& disk) {
    std::vector<std::string> names = disk.listFiles();
    if (names.empty()) throw Failure(message::fileNotFound);
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i) {
        con.text(listingEntry(names[i]));
        if (i + 1 == names.size()) break;
        if (con.screen().col() + 12 < 80) con.text(" ");
        else con.endLine();
    }
    if (con.screen().col() != 1) con.endLine();
}

}  // namespace sevranto

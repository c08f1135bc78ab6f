/*
 * Finds and opens portfolio files by a typed base name and an extension, whatever the case of the
 * name on disk. A typed name is first stripped of a drive letter and checked, then matched against
 * the folder's listing, and the spelling found there is used to read or open the file. A bad name
 * and a missing file end in different Failures.
 */
#include "storage/file_names.h"

#include <algorithm>
#include <vector>

#include "model/failure.h"

namespace sevranto {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool validBaseName(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        // Unsigned, so that bytes from 128 up pass as letters of the code page instead of
        // comparing below 32.
        auto c = static_cast<unsigned char>(ch);
        return c < 32 || c == 127 || c == '.' || c == ':' || c == '/' || c == '\\';
    });
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string baseNameFrom(std::string_view typed) {
    // "b:stocks" becomes "stocks"; "b:" alone leaves an empty name, which is refused below.
    if (typed.size() >= 2 && isAsciiLetter(typed[0]) && typed[1] == ':') typed.remove_prefix(2);
    if (!validBaseName(typed)) throw Failure(message::badFileNumber);
    return std::string(typed);
}

std::optional<std::string> findFileName(const std::vector<std::string>& listing, std::string_view baseName,
                                        std::string_view ext) {
    std::string wanted = baseNameFrom(baseName) + "." + std::string(ext);
    // The exact spelling wins over any other.
    if (std::find(listing.begin(), listing.end(), wanted) != listing.end()) return wanted;
    const std::string* first = nullptr;
    for (const std::string& n : listing)
        if (sameNameIgnoringCase(n, wanted) && (!first || n < *first)) first = &n;
    if (!first) return std::nullopt;
    return *first;
}

std::optional<std::string> findFileName(Disk& disk, std::string_view baseName, std::string_view ext) {
    // Called only for its Failure, so a bad name is reported before the disk is listed.
    baseNameFrom(baseName);
    return findFileName(disk.listFiles(), baseName, ext);
}

std::string nameToWrite(const std::vector<std::string>& listing, std::string_view baseName, std::string_view ext) {
    // Takes over the spelling of a file already there, so saving does not create a second one that
    // differs only in case.
    return findFileName(listing, baseName, ext).value_or(std::string(baseName) + "." + std::string(ext));
}

std::string readPortfolioFile(Disk& disk, std::string_view baseName, std::string_view ext) {
    std::optional<std::string> name = findFileName(disk, baseName, ext);
    if (!name) throw Failure(message::fileNotFound);
    std::optional<std::string> bytes = disk.readFile(*name);
    // The file can be listed and still give no bytes; both cases report the same.
    if (!bytes) throw Failure(message::fileNotFound);
    return *bytes;
}

}  // namespace sevranto

namespace sevranto {

ItemReader openPortfolioFile(Disk& disk, std::string_view baseName, std::string_view ext) {
    // Held across both the listing and the opening. The overload called below takes its own hold
    // inside this one, so holds must nest.
    FolderHold hold(disk, FolderAccess::Read);
    baseNameFrom(baseName);
    return openPortfolioFile(disk, disk.listFiles(), baseName, ext);
}

ItemReader openPortfolioFile(Disk& disk, const std::vector<std::string>& listing, std::string_view baseName,
                             std::string_view ext) {
    FolderHold hold(disk, FolderAccess::Read);
    std::optional<std::string> name = findFileName(listing, baseName, ext);
    if (!name) throw Failure(message::fileNotFound);
    std::unique_ptr<ByteSource> file = disk.openFile(*name);
    if (!file) throw Failure(message::fileNotFound);
    // The reader takes ownership of the open source and reads from it as items are asked for,
    // after the hold here has ended.
    return ItemReader(std::move(file));
}

}  // namespace sevranto

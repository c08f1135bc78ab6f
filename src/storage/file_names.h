// Names of the portfolio and import files: a base name typed by the user, an
// extension chosen by the program, looked up whatever the case on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "storage/file_format.h"

namespace sevranto {

// The base name of a typed name: an optional drive letter and colon in front
// are dropped (they mean the current directory). What is left must be 1 to 8
// characters with no point, no colon, no / or \ and no control
// character; otherwise
// throws Failure("Bad file number"). No name it accepts can leave the
// current directory.
std::string baseNameFrom(std::string_view typed);

// The name of the file on disk that matches BASE.EXT without regard to case,
// the exact spelling first; nothing when there is none. The base name is
// checked as baseNameFrom does.
std::optional<std::string> findFileName(Disk& disk, std::string_view baseName, std::string_view ext);
// The same among the names of one listing of the folder.
std::optional<std::string> findFileName(const std::vector<std::string>& listing, std::string_view baseName,
                                        std::string_view ext);

// The name to write BASE.EXT under, given one listing of the folder: an
// existing file whose name matches it without regard to case is replaced
// under its own spelling rather than given a twin.
std::string nameToWrite(const std::vector<std::string>& listing, std::string_view baseName, std::string_view ext);

// The bytes of BASE.EXT, found as findFileName does. Throws
// Failure("Bad file number") for a malformed name, Failure("File not found")
// when no such file exists.
std::string readPortfolioFile(Disk& disk, std::string_view baseName, std::string_view ext);

// BASE.EXT, found as findFileName does, opened to be read item by item. It
// keeps the folder held for reading while it is open. Throws as
// readPortfolioFile does; a name that holds no ordinary file (a directory,
// a FIFO) is not found.
ItemReader openPortfolioFile(Disk& disk, std::string_view baseName, std::string_view ext);
// The same, found among the names of one listing of the folder.
ItemReader openPortfolioFile(Disk& disk, const std::vector<std::string>& listing, std::string_view baseName,
                             std::string_view ext);

// True when the two names are the same without regard to case (ASCII letters).
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace sevranto

// The files a tool may not take for its output in a folder of the program:
// the portfolio files, the day's and extra stocks' files the user prepared
// for an import, the printer file, and the program's own working files; and
// any file the user may not write.
#pragma once

#include <optional>
#include <string>

namespace sevranto {

// What a command writes. A day's file (.NEW) or an extra stocks' file (.ADD)
// is refused to every command but the one that writes that kind, and the
// printer file to all but the printer.
enum class OutputKind { other, dayFile, extraStocks, printer };

// Why NAME (a path, taken from FOLDER unless it starts with /) must not be
// written as an output of KIND: a phrase that follows the name, such as "is a
// portfolio file" or "is write-protected"; nothing when it may be written.
// Names are judged without regard to case, both as given and, for a symbolic
// link, as the file it leads to; an existing file is also refused when it is
// one of the program's files under another name (a hard link), and when its
// mode bits deny the user writing it.
std::optional<std::string> outputRefusal(const std::string& folder, const std::string& name, OutputKind kind);

}  // namespace sevranto

// The files the tool will not write its page over.
#pragma once

#include <optional>
#include <string>

namespace sevranto::html {

// Why the program's own files may not be the output, or nothing: a portfolio
// or import file (.NUM, .POR, .MKT, .NEW, .ADD in any case), the printer
// file PRINTER.PRN, the folder's .sevranto-* files, or an existing file
// with no write permission.
std::optional<std::string> refusedOutput(const std::string& path);

}  // namespace sevranto::html

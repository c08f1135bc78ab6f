// Draws pages of the page model as a PDF that looks like the fanfold paper:
// 6 lines an inch, 10 characters an inch, in DejaVu Sans Mono embedded as a
// font so that the text can be selected and searched.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "page_model.h"

namespace sevranto::print {

enum class Sheet { letter, a4 };

struct Look {
    Sheet sheet = Sheet::letter;
    bool plain = false;  // no green bars, no tractor holes
    // The fanfold sheet at its own size, edge to edge on letter paper. Without
    // it the sheet is scaled to leave a quarter inch free on every side, which
    // office printers cannot print on.
    bool fullBleed = false;
};

// Holds the font libraries' shared state for as long as it lives; every
// printout ends before it. Its end hands their memory back.
class FontLibraries {
public:
    FontLibraries() = default;
    ~FontLibraries();
    FontLibraries(const FontLibraries&) = delete;
    FontLibraries& operator=(const FontLibraries&) = delete;
};

class PdfPrintout {
public:
    // Receives the PDF's bytes in order; false stops the printout.
    using Writer = std::function<bool(const unsigned char* data, std::size_t size)>;

    // Finds the font through fontconfig and starts the document. Returns null
    // with the reason in `error` when that fails.
    static std::unique_ptr<PdfPrintout> start(const Look& look, const std::string& title, Writer writer,
                                              std::string& error);
    ~PdfPrintout();
    PdfPrintout(const PdfPrintout&) = delete;
    PdfPrintout& operator=(const PdfPrintout&) = delete;

    void draw(const Page& page);
    // Completes the document; false with the reason in `error` when the
    // drawing or the writing failed.
    bool finish(std::string& error);

    struct Parts;

private:
    explicit PdfPrintout(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace sevranto::print

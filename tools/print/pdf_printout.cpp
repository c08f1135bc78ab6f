#include "pdf_printout.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/cp437.h"

namespace sevranto::print {

namespace {

// The fanfold sheet in points (1/72 inch): 8.5 by 11 inches, the 80 columns of
// 8 inches between two strips of a quarter inch that carry the tractor holes.
constexpr double sheetWidth = 612;
constexpr double sheetHeight = 792;
constexpr double columnWidth = 72.0 / 10;  // 10 characters an inch
constexpr double lineHeight = 72.0 / 6;    // 6 lines an inch
constexpr double textLeft = 18;
constexpr double textRight = textLeft + columnsPerLine * columnWidth;
constexpr double baseline = 9.4;  // from the top of a line
constexpr double a4Width = 595.2756, a4Height = 841.8898;
constexpr double margin = 18;  // a quarter inch

constexpr const char* fontFamily = "DejaVu Sans Mono";
// DejaVu Sans Mono advances 1233/2048 of its size: this size gives 10 a inch.
constexpr double fontSize = columnWidth * 2048 / 1233;

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<PdfPrintout::Writer*>(closure);
    return (*writer)(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The regular face of the family, as fontconfig resolves it; null when the
// family is not installed (fontconfig then offers another family).
FcPattern* findFont() {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(fontFamily));
    if (!wanted) return nullptr;
    FcPatternAddInteger(wanted, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (!found) return nullptr;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    bool ours = false;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(family), fontFamily) == 0) ours = true;
    if (!ours || FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) {
        FcPatternDestroy(found);
        return nullptr;
    }
    return found;
}

// The page the sheet is printed on, in points: A4, or the letter sheet's own size.
struct PageSize {
    double width, height;
};
PageSize pageSize(const Look& look) {
    if (look.sheet == Sheet::a4) return {a4Width, a4Height};
    return {sheetWidth, sheetHeight};
}

// Maps the fanfold sheet onto the page: as it is with `fullBleed`, else scaled
// to fit within the margins and centred.
void placeSheet(cairo_t* cr, const Look& look) {
    if (look.fullBleed) return;
    const auto [width, height] = pageSize(look);
    const double scale = std::min((width - 2 * margin) / sheetWidth, (height - 2 * margin) / sheetHeight);
    cairo_translate(cr, (width - sheetWidth * scale) / 2, (height - sheetHeight * scale) / 2);
    cairo_scale(cr, scale, scale);
}

}  // namespace

FontLibraries::~FontLibraries() {
    cairo_debug_reset_static_data();
    FcFini();
}

struct PdfPrintout::Parts {
    Look look;
    Writer writer;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The paper, drawn once: every page paints it, and the PDF holds it once.
    cairo_surface_t* paper = nullptr;
    cairo_font_face_t* face = nullptr;
    std::array<unsigned long, 256> glyphOf{};  // glyph index of each code page 437 byte
    std::array<std::string, 256> utf8Of;

    ~Parts() {
        if (cr) cairo_destroy(cr);
        if (paper) cairo_surface_destroy(paper);
        if (surface) cairo_surface_destroy(surface);
        if (face) cairo_font_face_destroy(face);
    }

    void drawPaper(cairo_t* cr);
    void drawText(const Page& page);
};

PdfPrintout::PdfPrintout(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
PdfPrintout::~PdfPrintout() = default;

std::unique_ptr<PdfPrintout> PdfPrintout::start(const Look& look, const std::string& title, Writer writer,
                                                std::string& error) {
    auto parts = std::make_unique<Parts>();
    parts->look = look;
    parts->writer = std::move(writer);

    FcPattern* font = findFont();
    if (!font) {
        error = std::string("the font ") + fontFamily + " was not found (Debian package fonts-dejavu-core)";
        return nullptr;
    }
    parts->face = cairo_ft_font_face_create_for_pattern(font);
    FcPatternDestroy(font);

    const PageSize size = pageSize(look);
    parts->surface = cairo_pdf_surface_create_for_stream(writeBytes, &parts->writer, size.width, size.height);
    cairo_pdf_surface_set_metadata(parts->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(parts->surface, CAIRO_PDF_METADATA_CREATOR, "sevranto-print " SEVRANTO_VERSION);
    parts->cr = cairo_create(parts->surface);
    cairo_t* cr = parts->cr;

    cairo_set_font_face(cr, parts->face);
    cairo_set_font_size(cr, fontSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    for (int b = 0; b < 256; ++b) {
        std::string& text = parts->utf8Of[static_cast<std::size_t>(b)];
        text = utf8FromCodePoint(cp437ToUnicode(static_cast<std::uint8_t>(b)));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0)
            parts->glyphOf[static_cast<std::size_t>(b)] = glyphs[0].index;
        cairo_glyph_free(glyphs);
    }
    if (!look.plain) {
        // Recorded at its place on the page, so that a page paints it as it is.
        const cairo_rectangle_t page{0, 0, size.width, size.height};
        parts->paper = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page);
        cairo_t* paperCr = cairo_create(parts->paper);
        placeSheet(paperCr, look);
        parts->drawPaper(paperCr);
        cairo_destroy(paperCr);
    }
    cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS && parts->paper) status = cairo_surface_status(parts->paper);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return nullptr;
    }
    return std::unique_ptr<PdfPrintout>(new PdfPrintout(std::move(parts)));
}

void PdfPrintout::Parts::drawPaper(cairo_t* cr) {
    // Pale green bars over every other three lines, starting with the first.
    cairo_set_source_rgb(cr, 0.88, 0.95, 0.88);
    for (int line = 0; line < linesPerPage; line += 6)
        cairo_rectangle(cr, textLeft, line * lineHeight, textRight - textLeft, 3 * lineHeight);
    cairo_fill(cr);

    // The perforations that part the strips from the page.
    const double dashes[] = {2, 2};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 0.4);
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    for (double x : {textLeft, textRight}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, sheetHeight);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Tractor holes every half inch, in the middle of each strip.
    for (double x : {textLeft / 2, (textRight + sheetWidth) / 2}) {
        for (double y = 18; y < sheetHeight; y += 36) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 4.5, 0, 2 * 3.14159265358979);
        }
    }
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_stroke(cr);
}

void PdfPrintout::Parts::drawText(const Page& page) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (int line = 0; line < linesPerPage; ++line) {
        const double y = line * lineHeight + baseline;
        for (const std::string& strike : page.lines[static_cast<std::size_t>(line)].strikes) {
            text.clear();
            glyphs.clear();
            clusters.clear();
            const std::size_t first = strike.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            for (std::size_t column = first; column < strike.size(); ++column) {
                const auto byte = static_cast<unsigned char>(strike[column]);
                const std::string& utf8 = utf8Of[byte];
                text += utf8;
                glyphs.push_back({glyphOf[byte], textLeft + static_cast<double>(column) * columnWidth, y});
                clusters.push_back({static_cast<int>(utf8.size()), 1});
            }
            // Every byte is one glyph of text, so that the PDF's text reads as printed.
            cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                                   static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                                   cairo_text_cluster_flags_t{});
        }
    }
}

void PdfPrintout::draw(const Page& page) {
    cairo_t* cr = parts_->cr;
    if (parts_->paper) {
        cairo_set_source_surface(cr, parts_->paper, 0, 0);
        cairo_paint(cr);
    }
    cairo_save(cr);
    placeSheet(cr, parts_->look);
    parts_->drawText(page);
    cairo_restore(cr);
    cairo_show_page(cr);
}

bool PdfPrintout::finish(std::string& error) {
    cairo_surface_finish(parts_->surface);
    cairo_status_t status = cairo_status(parts_->cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(parts_->surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace sevranto::print

#!/usr/bin/env python3
"""Checks a PDF of sevranto-print against the printer file it was made from.

  pdf_check.py text PRINTER.PRN OUT.pdf [--full-bleed]
                                          text, word places and page count
  pdf_check.py green OUT.pdf              prints "green" when page 1 shows green bars
  pdf_check.py margins OUT.pdf            prints "clear" when nothing is drawn on page 1
                                          within a quarter inch of its edges, else "printed"

The printer file must hold only CR LF line ends, form feeds and lines of at
most 80 characters, as the program's reports do; its pages are then simply:
a form feed starts a page (at the top of a page where nothing has been fed it
does nothing), the 67th line starts a page, and blank pages at the end are not
printed. The text check compares, page by page and line by line:
  - `pdftotext -layout`: the printed lines, converted from code page 437, with
    runs of blanks taken as one (pdftotext sets the gaps of its own accord);
  - `pdftotext -bbox`: every word at its place on the fanfold sheet of 8.5 by
    11 inches, line = top / 12 points and column = (left - 18 points) / 7.2
    points, 6 lines and 10 columns an inch. With --full-bleed the sheet is the
    page; otherwise it is scaled to fit the page less a quarter inch on every
    side, centred, and no word may reach into that margin.
Prints the page count; exits 1 with the first difference.
"""
import html.parser
import re
import subprocess
import sys

LINES, COLUMNS = 66, 80
LINE_HEIGHT, COLUMN_WIDTH, LEFT = 12.0, 7.2, 18.0
SHEET_WIDTH, SHEET_HEIGHT, MARGIN = 612.0, 792.0, 18.0


def fail(message):
    print("pdf_check: " + message, file=sys.stderr)
    sys.exit(1)


def printer_pages(data):
    if re.search(rb"[\x00-\x09\x0b\x0e-\x1f]|\r(?!\n)|(?<!\r)\n", data):
        fail("the printer file holds bytes beyond CR LF and form feeds")
    pages, page, line = [], [""] * LINES, 0
    for token in re.split(rb"(\r\n|\f)", data):
        if token == b"\r\n":
            line += 1
            if line == LINES:
                pages.append(page)
                page, line = [""] * LINES, 0
        elif token == b"\f":
            if line != 0 or page[0]:
                pages.append(page)
                page, line = [""] * LINES, 0
        elif token:
            text = token.decode("cp437")
            if len(text) > COLUMNS:
                fail("a line longer than %d characters" % COLUMNS)
            page[line] = text
    pages.append(page)
    while len(pages) > 1 and not any(l.strip() for l in pages[-1]):
        pages.pop()
    return pages


def collapse(text):
    return " ".join(text.split())


class Words(html.parser.HTMLParser):
    def __init__(self, full_bleed):
        super().__init__()
        self.full_bleed = full_bleed
        self.pages, self.box, self.text = [], None, ""
        self.in_margin = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "page":
            self.pages.append([])
            width, height = float(a["width"]), float(a["height"])
            self.size = (width, height)
            if self.full_bleed:
                self.scale, self.left, self.top = 1.0, 0.0, 0.0
            else:
                self.scale = min((width - 2 * MARGIN) / SHEET_WIDTH, (height - 2 * MARGIN) / SHEET_HEIGHT)
                self.left = (width - SHEET_WIDTH * self.scale) / 2
                self.top = (height - SHEET_HEIGHT * self.scale) / 2
        elif tag == "word":
            self.box, self.text = a, ""

    def handle_data(self, data):
        if self.box is not None:
            self.text += data

    def handle_endtag(self, tag):
        if tag == "word" and self.box is not None:
            b = self.box
            s = self.scale
            top, bottom = float(b["ymin"]), float(b["ymax"])
            left, right = float(b["xmin"]), float(b["xmax"])
            line = int(((top + bottom) / 2 - self.top) // (LINE_HEIGHT * s))
            column = round((left - self.left - LEFT * s) / (COLUMN_WIDTH * s))
            self.pages[-1].append((line, column, self.text))
            width, height = self.size
            if not self.full_bleed and (left < MARGIN or top < MARGIN or right > width - MARGIN
                                        or bottom > height - MARGIN):
                self.in_margin.append((len(self.pages), self.text, (left, top, right, bottom)))
            self.box = None


def pdftotext(*args):
    return subprocess.run(["pdftotext", *args], check=True, capture_output=True).stdout.decode("utf-8")


def check_text(printer_file, pdf, full_bleed):
    with open(printer_file, "rb") as f:
        expected = printer_pages(f.read())

    layout = pdftotext("-layout", pdf, "-").split("\f")
    if layout and not layout[-1].strip():
        layout.pop()
    if len(layout) != len(expected):
        fail("%d pages in the PDF, %d in the printer file" % (len(layout), len(expected)))
    for number, (got, want) in enumerate(zip(layout, expected), 1):
        got_lines = [collapse(l) for l in got.splitlines() if l.strip()]
        want_lines = [collapse(l) for l in want if l.strip()]
        for i, (g, w) in enumerate(zip(got_lines, want_lines), 1):
            if g != w:
                fail("page %d, printed line %d: %r, expected %r" % (number, i, g, w))
        if len(got_lines) != len(want_lines):
            fail("page %d: %d printed lines, expected %d" % (number, len(got_lines), len(want_lines)))

    words = Words(full_bleed)
    words.feed(pdftotext("-bbox", pdf, "-"))
    if words.in_margin:
        fail("words within a quarter inch of the edge (page, word, box): %s" % words.in_margin[:3])
    if len(words.pages) != len(expected):
        fail("%d pages in the word boxes, %d expected" % (len(words.pages), len(expected)))
    for number, (got, want) in enumerate(zip(words.pages, expected), 1):
        want_words = [(i, m.start(), m.group()) for i, l in enumerate(want) for m in re.finditer(r"\S+", l)]
        if sorted(got) != want_words:
            missing = sorted(set(want_words) - set(got))[:3]
            extra = sorted(set(got) - set(want_words))[:3]
            fail("page %d: words (line, column, text) expected but not found %s, found but not expected %s"
                 % (number, missing, extra))
    print(len(expected))


def page_one(pdf, dpi):
    ppm = subprocess.run(["pdftoppm", "-r", str(dpi), "-f", "1", "-l", "1", pdf], check=True,
                         capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    return int(header.group(1)), int(header.group(2)), ppm[header.end():]


def check_green(pdf):
    _, _, pixels = page_one(pdf, 24)
    green = any(pixels[i + 1] > pixels[i] + 10 and pixels[i + 1] > pixels[i + 2] + 10
                for i in range(0, len(pixels) - 2, 3))
    print("green" if green else "plain")


def check_margins(pdf):
    # At 72 dots an inch a dot is a point; the band is taken one dot short of
    # a quarter inch, for the smoothing of the edges drawn beside it.
    width, height, pixels = page_one(pdf, 72)
    band = int(MARGIN) - 1
    printed = any(pixels[3 * (y * width + x):3 * (y * width + x) + 3] != b"\xff\xff\xff"
                  for y in range(height) for x in range(width)
                  if x < band or x >= width - band or y < band or y >= height - band)
    print("printed" if printed else "clear")


if __name__ == "__main__":
    if len(sys.argv) in (4, 5) and sys.argv[1] == "text" and sys.argv[4:] in ([], ["--full-bleed"]):
        check_text(sys.argv[2], sys.argv[3], sys.argv[4:] == ["--full-bleed"])
    elif len(sys.argv) == 3 and sys.argv[1] == "green":
        check_green(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "margins":
        check_margins(sys.argv[2])
    else:
        fail("usage: pdf_check.py text PRINTER.PRN OUT.pdf [--full-bleed] | green OUT.pdf | margins OUT.pdf")

#!/usr/bin/env python3
"""Checks a PDF of sevranto-print against the printer file it was made from.

  pdf_check.py text PRINTER.PRN OUT.pdf    text, word places and page count
  pdf_check.py green OUT.pdf              prints "green" when page 1 shows green bars

The printer file must hold only CR LF line ends, form feeds and lines of at
most 80 characters, as the program's reports do; its pages are then simply:
a form feed starts a page (at the top of a page where nothing has been fed it
does nothing), the 67th line starts a page, and blank pages at the end are not
printed. The text check compares, page by page and line by line:
  - `pdftotext -layout`: the printed lines, converted from code page 437, with
    runs of blanks taken as one (pdftotext sets the gaps of its own accord);
  - `pdftotext -bbox`: every word at its place, line = top / 12 points and
    column = (left - 18 points) / 7.2 points, 6 lines and 10 columns an inch.
Prints the page count; exits 1 with the first difference.
"""
import html.parser
import re
import subprocess
import sys

LINES, COLUMNS = 66, 80
LINE_HEIGHT, COLUMN_WIDTH, LEFT = 12.0, 7.2, 18.0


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
    def __init__(self):
        super().__init__()
        self.pages, self.box, self.text = [], None, ""

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "page":
            self.pages.append([])
        elif tag == "word":
            self.box, self.text = a, ""

    def handle_data(self, data):
        if self.box is not None:
            self.text += data

    def handle_endtag(self, tag):
        if tag == "word" and self.box is not None:
            b = self.box
            top, bottom = float(b["ymin"]), float(b["ymax"])
            line = int((top + bottom) / 2 // LINE_HEIGHT)
            column = round((float(b["xmin"]) - LEFT) / COLUMN_WIDTH)
            self.pages[-1].append((line, column, self.text))
            self.box = None


def pdftotext(*args):
    return subprocess.run(["pdftotext", *args], check=True, capture_output=True).stdout.decode("utf-8")


def check_text(printer_file, pdf):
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

    words = Words()
    words.feed(pdftotext("-bbox", pdf, "-"))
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


def check_green(pdf):
    ppm = subprocess.run(["pdftoppm", "-r", "24", "-f", "1", "-l", "1", pdf], check=True,
                         capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    pixels = ppm[header.end():]
    green = any(pixels[i + 1] > pixels[i] + 10 and pixels[i + 1] > pixels[i + 2] + 10
                for i in range(0, len(pixels) - 2, 3))
    print("green" if green else "plain")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "text":
        check_text(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "green":
        check_green(sys.argv[2])
    else:
        fail("usage: pdf_check.py text PRINTER.PRN OUT.pdf | green OUT.pdf")

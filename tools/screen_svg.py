#!/usr/bin/env python3
"""Turns a sevranto-replay --screen dump into an SVG picture in the PC colours.

  screen_svg.py DUMP [OUT.svg]     (OUT defaults to standard output)
"""
import sys
from xml.sax.saxutils import escape

PALETTE = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
           "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
ROWS, COLS = 25, 80
CELL_W, CELL_H, FONT = 9, 18, 15


def read_dump(text):
    lines = text.split("\n")
    if len(lines) < 51 or lines[25] != "--":
        raise SystemExit("screen_svg: not a screen dump")
    cells = []
    for r in range(ROWS):
        chars, colours = lines[r], lines[26 + r]
        if len(chars) != COLS or len(colours) != 2 * COLS:
            raise SystemExit("screen_svg: row %d has the wrong width" % (r + 1))
        cells.append([(chars[c], int(colours[2 * c], 16), int(colours[2 * c + 1], 16) & 7)
                      for c in range(COLS)])
    return cells


def runs(row, key):
    start = 0
    for c in range(1, COLS + 1):
        if c == COLS or key(row[c]) != key(row[start]):
            yield start, c, key(row[start])
            start = c


def svg(cells):
    width, height = COLS * CELL_W, ROWS * CELL_H
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (width, height, width, height),
           '<rect width="%d" height="%d" fill="%s"/>' % (width, height, PALETTE[0])]
    for r, row in enumerate(cells):
        for start, end, bg in runs(row, lambda cell: cell[2]):
            if bg != 0:
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                           % (start * CELL_W, r * CELL_H, (end - start) * CELL_W, CELL_H, PALETTE[bg]))
    out.append('<g font-family="DejaVu Sans Mono, Consolas, monospace" font-size="%d" xml:space="preserve">'
               % FONT)
    baseline = CELL_H - (CELL_H - FONT) // 2 - 3
    for r, row in enumerate(cells):
        for start, end, fg in runs(row, lambda cell: cell[1]):
            text = "".join(cell[0] for cell in row[start:end])
            lead = len(text) - len(text.lstrip(" "))
            text = text.strip(" ")
            if not text:
                continue
            x = (start + lead) * CELL_W
            out.append('<text x="%d" y="%d" fill="%s" textLength="%d" lengthAdjust="spacingAndGlyphs">%s</text>'
                       % (x, r * CELL_H + baseline, PALETTE[fg], len(text) * CELL_W, escape(text)))
    out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) not in (1, 2):
        raise SystemExit(__doc__)
    with open(argv[0], encoding="utf-8") as f:
        picture = svg(read_dump(f.read()))
    if len(argv) == 2:
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(picture)
    else:
        sys.stdout.write(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

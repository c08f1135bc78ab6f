#!/usr/bin/env python3
"""Where the bytes of a page of a sevranto-print PDF go.

  python3 bench/pdf_page_bytes.py OUT.pdf...

Takes apart the objects that cairo writes for every page (the page, its
resources, its content stream and the stream's length), with their entries
in the cross-reference table (20 bytes each) and in the page tree, and
divides what is left, the objects all pages share, by the pages. For the
content stream it also gives the printed text alone (the strings of its
`Tj` operators, a line each), compressed on its own at zlib levels 6 and 9:
what a page would hold if it had no operators at all.
"""
import re
import sys
import zlib


def unescape(literal):
    return re.sub(rb"\\([0-7]{3}|.)",
                  lambda m: bytes([int(m.group(1), 8)]) if len(m.group(1)) == 3 else m.group(1), literal)


def objects(data):
    starts = [(m.start(), int(m.group(1))) for m in re.finditer(rb"(?m)^(\d+) 0 obj", data)]
    xref = data.find(b"\nxref\n") + 1
    return {number: data[start:(starts[i + 1][0] if i + 1 < len(starts) else xref)]
            for i, (start, number) in enumerate(starts)}


def report(path):
    with open(path, "rb") as f:
        data = f.read()
    held = objects(data)
    pages = [n for n, body in held.items() if b"/Type /Page %" in body]
    count = len(pages)
    sizes = dict.fromkeys(["content", "text6", "text9", "wrapper", "length", "resources", "page", "group"], 0)
    for n in pages:
        page = held[n]
        sizes["page"] += len(page)
        group = re.search(rb"   /Group <<.*?>>\n", page, re.S)
        sizes["group"] += len(group.group(0)) if group else 0
        sizes["resources"] += len(held[int(re.search(rb"/Resources (\d+)", page).group(1))])
        stream = held[int(re.search(rb"/Contents (\d+)", page).group(1))]
        sizes["length"] += len(held[int(re.search(rb"/Length (\d+) 0 R", stream).group(1))])
        begin = stream.find(b"stream\n") + len(b"stream\n")
        end = stream.rfind(b"endstream")
        while stream[end - 1:end] == b"\n":
            end -= 1
        sizes["content"] += end - begin
        sizes["wrapper"] += len(stream) - (end - begin)
        content = zlib.decompress(stream[begin:end])
        text = b"\n".join(unescape(m.group(1))
                          for m in re.finditer(rb"\(((?:[^()\\]|\\.)*)\)\s*Tj", content, re.S))
        sizes["text6"] += len(zlib.compress(text, 6))
        sizes["text9"] += len(zlib.compress(text, 9))
    kids = len(re.search(rb"/Kids \[.*?\]", data, re.S).group(0))
    own = sum(sizes[k] for k in ("content", "wrapper", "length", "resources", "page")) + 4 * 20 * count + kids
    a = {k: v / count for k, v in sizes.items()}
    print("%s: %d bytes, %d pages, %.1f bytes a page" % (path, len(data), count, len(data) / count))
    print("  content stream %.1f (the printed text alone: %.1f at level 6, %.1f at level 9)"
          % (a["content"], a["text6"], a["text9"]))
    print("  stream dictionary and endstream %.1f, length object %.1f, resources %.1f, page %.1f (group %.1f)"
          % (a["wrapper"], a["length"], a["resources"], a["page"], a["group"]))
    print("  cross-reference entries 80, page tree entry %.1f, shared %.1f"
          % (kids / count, (len(data) - own) / count))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for name in sys.argv[1:]:
        report(name)

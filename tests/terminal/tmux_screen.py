#!/usr/bin/env python3
"""Reads a tmux pane as characters and PC colours and compares it with a
sevranto-replay --screen dump.

  tmux_screen.py settle SOCKET TARGET OUT [--until TEXT] [--gone TEXT]
                       [--timeout SECONDS]
      polls capture-pane until two captures a short interval apart are equal
      (and contain the --until text and not the --gone text, when given) and
      writes the capture to OUT.
  tmux_screen.py compare CAPTURE DUMP [--ignore ROW:FIRST-LAST ...]
      compares every cell (character, foreground, background) and the cursor;
      rows and columns count from 1.
  tmux_screen.py expect CAPTURE ROW COL TEXT FG BG
      checks that TEXT stands at ROW, COL in colours FG on BG.
  tmux_screen.py same CAPTURE CAPTURE [--ignore ROW:FIRST-LAST ...]
      compares two captures cell by cell (character and SGR state) and the
      cursor.
  tmux_screen.py mono CAPTURE DUMP [--ignore ROW:FIRST-LAST ...]
      compares the characters and, for a terminal without colours, the
      attributes the dump's colours must become: a non-black background
      reverse, a bright foreground bold, a coloured foreground on black
      underlined (blanks excepted).
"""
import re
import subprocess
import sys
import time

ROWS, COLS = 25, 80

# ANSI colour number (30 + n) to PC colour number.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|[()][0-9A-Za-z]|.)")


def xterm256_to_pc(n):
    if n < 8:
        return ANSI_TO_PC[n]
    if n < 16:
        return ANSI_TO_PC[n - 8] + 8
    return None


def apply_sgr(params, state):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg="d", bg="d", reverse=False, bold=False, underline=False)
        elif c == 1:
            state["bold"] = True
        elif c == 22:
            state["bold"] = False
        elif c == 4:
            state["underline"] = True
        elif c == 24:
            state["underline"] = False
        elif c == 7:
            state["reverse"] = True
        elif c == 27:
            state["reverse"] = False
        elif 30 <= c <= 37:
            state["fg"] = ANSI_TO_PC[c - 30]
        elif c == 39:
            state["fg"] = "d"
        elif 40 <= c <= 47:
            state["bg"] = ANSI_TO_PC[c - 40]
        elif c == 49:
            state["bg"] = "d"
        elif 90 <= c <= 97:
            state["fg"] = ANSI_TO_PC[c - 90] + 8
        elif 100 <= c <= 107:
            state["bg"] = ANSI_TO_PC[c - 100] + 8
        elif c in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                pc = xterm256_to_pc(codes[i + 2])
                state["fg" if c == 38 else "bg"] = pc if pc is not None else "x"
                i += 2
            elif codes[i + 1] == 2:
                state["fg" if c == 38 else "bg"] = "x"
                i += 4
        i += 1


def cell_colours(state):
    fg, bg = state["fg"], state["bg"]
    if state["bold"] and isinstance(fg, int) and fg < 8:
        fg += 8
    if state["reverse"]:
        fg, bg = bg, fg
    return fg, bg


def capture_cells(text):
    """capture-pane -p -e -N output to a list of rows of (char, SGR state)."""
    blank = {"fg": "d", "bg": "d", "reverse": False, "bold": False, "underline": False}
    state = dict(blank)
    rows = []
    for line in text.split("\n")[:ROWS]:
        cells = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                apply_sgr(m.group(1), state)
                pos = m.end()
                continue
            m = OTHER_ESCAPE.match(line, pos)
            if m:
                pos = m.end()
                continue
            cells.append((line[pos], dict(state)))
            pos += 1
        # Cells past the end of a line were never written or were erased.
        while len(cells) < COLS:
            cells.append((" ", dict(blank)))
        rows.append(cells[:COLS])
    while len(rows) < ROWS:
        rows.append([(" ", dict(blank))] * COLS)
    return rows


def parse_capture(text):
    """capture-pane -p -e -N output to a list of rows of (char, fg, bg)."""
    return [[(ch, *cell_colours(state)) for ch, state in row] for row in capture_cells(text)]


def parse_dump(text):
    lines = text.split("\n")
    if len(lines) < 52 or lines[25] != "--":
        raise SystemExit("not a screen dump")
    rows = []
    for r in range(ROWS):
        chars = lines[r]
        colours = lines[26 + r]
        if len(chars) != COLS or len(colours) != 2 * COLS:
            raise SystemExit("screen dump row %d has the wrong width" % (r + 1))
        rows.append([(chars[c], int(colours[2 * c], 16), int(colours[2 * c + 1]))
                     for c in range(COLS)])
    m = re.match(r"cursor (\d+) (\d+)", lines[51])
    cursor = (int(m.group(1)), int(m.group(2))) if m else None
    return rows, cursor


def tmux(socket, *args):
    return subprocess.run(["tmux", "-L", socket] + list(args), check=True,
                          capture_output=True, text=True).stdout


def capture(socket, target):
    screen = tmux(socket, "capture-pane", "-p", "-e", "-N", "-t", target)
    cursor = tmux(socket, "display-message", "-p", "-t", target, "#{cursor_y} #{cursor_x}")
    return screen, cursor


def settle(socket, target, out, until=None, gone=None, timeout=20.0, interval=0.15):
    deadline = time.monotonic() + timeout
    previous = None
    while True:
        try:
            current = capture(socket, target)
        except subprocess.CalledProcessError as e:
            sys.stderr.write("tmux: %s" % e.stderr)
            return 1
        plain = "".join(ch for row in parse_capture(current[0]) for ch, _, _ in row)
        if (current == previous and (until is None or until in plain)
                and (gone is None or gone not in plain)):
            break
        if time.monotonic() > deadline:
            sys.stderr.write("the pane did not settle%s\n" %
                             (" on %r" % until if until else ""))
            sys.stderr.write(current[0])
            return 1
        previous = current
        time.sleep(interval)
    with open(out, "w", encoding="utf-8") as f:
        f.write(current[0])
        if not current[0].endswith("\n"):
            f.write("\n")
        y, x = current[1].split()
        f.write("#cursor %d %d\n" % (int(y) + 1, int(x) + 1))
    return 0


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        return parse_dump(f.read())


def read_capture(path, parse=parse_capture):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body, _, tail = text.rpartition("#cursor ")
    y, x = tail.split()
    return parse(body), (int(y), int(x))


def show(v):
    return "%x" % v if isinstance(v, int) else v


def checked_cells(ignores):
    """Every (row, column) of the screen, counted from 0, but the cells of the
    --ignore ranges (ROW:FIRST-LAST, counted from 1)."""
    skip = set()
    for cell_range in ignores:
        row, cols = cell_range.split(":")
        first, last = cols.split("-")
        for c in range(int(first), int(last) + 1):
            skip.add((int(row) - 1, c - 1))
    return [(r, c) for r in range(ROWS) for c in range(COLS) if (r, c) not in skip]


def report(faults):
    for line in faults[:40]:
        print(line)
    if len(faults) > 40:
        print("... %d differences in all" % len(faults))
    return 1 if faults else 0


def mono_attributes(ch, fg, bg):
    return {"bold": fg >= 8, "reverse": bg != 0,
            "underline": ch not in " \u00a0" and bg == 0 and 1 <= fg <= 6}


def mono(capture_path, dump_path, ignores):
    got, _ = read_capture(capture_path, capture_cells)
    want, _ = read_dump(dump_path)
    faults = []
    for r, c in checked_cells(ignores):
        ch, state = got[r][c]
        wch, fg, bg = want[r][c]
        seen = {k: state[k] for k in ("bold", "reverse", "underline")}
        expected = mono_attributes(wch, fg, bg)
        if ch != wch or seen != expected or state["fg"] != "d" or state["bg"] != "d":
            faults.append("row %d col %d: terminal %r %s, replay %r in %s/%s wants %s" % (
                r + 1, c + 1, ch, {**seen, "fg": state["fg"], "bg": state["bg"]}, wch,
                show(fg), show(bg), expected))
    return report(faults)


def same(first_path, second_path, ignores):
    first, first_cursor = read_capture(first_path, capture_cells)
    second, second_cursor = read_capture(second_path, capture_cells)
    faults = ["row %d col %d: %r %s, then %r %s" % (r + 1, c + 1, first[r][c][0], first[r][c][1],
                                                    second[r][c][0], second[r][c][1])
              for r, c in checked_cells(ignores) if first[r][c] != second[r][c]]
    if first_cursor != second_cursor:
        faults.append("cursor: %s, then %s" % (first_cursor, second_cursor))
    return report(faults)


def compare(capture_path, dump_path, ignores):
    got, got_cursor = read_capture(capture_path)
    want, want_cursor = read_dump(dump_path)
    faults = ["row %d col %d: terminal %r %s/%s, replay %r %s/%s" % (
        r + 1, c + 1, got[r][c][0], show(got[r][c][1]), show(got[r][c][2]),
        want[r][c][0], show(want[r][c][1]), show(want[r][c][2]))
        for r, c in checked_cells(ignores) if got[r][c] != want[r][c]]
    if got_cursor != want_cursor:
        faults.append("cursor: terminal %s, replay %s" % (got_cursor, want_cursor))
    return report(faults)


def expect(capture_path, row, col, text, fg, bg):
    got, _ = read_capture(capture_path)
    cells = got[row - 1][col - 1:col - 1 + len(text)]
    seen = "".join(ch for ch, _, _ in cells)
    bad = [i for i, (ch, f, b) in enumerate(cells) if f != fg or b != bg]
    if seen != text or bad or len(cells) != len(text):
        print("row %d col %d: want %r in %d/%d, terminal shows %r in %s" % (
            row, col, text, fg, bg, seen,
            " ".join("%s/%s" % (show(f), show(b)) for _, f, b in cells)))
        return 1
    return 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "settle":
        until, gone, timeout = None, None, 20.0
        rest = argv[4:]
        while rest:
            if rest[0] == "--until" and len(rest) > 1:
                until = rest[1]
            elif rest[0] == "--gone" and len(rest) > 1:
                gone = rest[1]
            elif rest[0] == "--timeout" and len(rest) > 1:
                timeout = float(rest[1])
            else:
                raise SystemExit(__doc__)
            rest = rest[2:]
        return settle(argv[1], argv[2], argv[3], until, gone, timeout)
    if len(argv) >= 3 and argv[0] in ("compare", "mono", "same"):
        ignores = []
        rest = argv[3:]
        while rest:
            if rest[0] != "--ignore" or len(rest) < 2:
                raise SystemExit(__doc__)
            ignores.append(rest[1])
            rest = rest[2:]
        return {"compare": compare, "mono": mono, "same": same}[argv[0]](argv[1], argv[2], ignores)
    if len(argv) == 7 and argv[0] == "expect":
        return expect(argv[1], int(argv[2]), int(argv[3]), argv[4], int(argv[5]), int(argv[6]))
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

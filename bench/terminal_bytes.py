#!/usr/bin/env python3
"""Bytes sent to the terminal per screen transition.

Runs sevranto over a copy of examples/ in a private tmux server at 80 x 25
(TERM=tmux-256color), records everything the program writes to the pane's
pseudo-terminal with `tmux pipe-pane -o`, and for each key counts the bytes
it caused and the cells (character, foreground, background) that changed on
the pane. Then it lets the main menu's clock tick for a few seconds.

  python3 bench/terminal_bytes.py [PATH_TO_sevranto] [--term TERM]

Prints one line a transition: bytes, changed cells, and the bound
2 x cells + 16; then the echoed character, the Backspace and the clock tick.
Makes no assertion; the figures go to docs/performance.md.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "terminal"))
import tmux_screen  # noqa: E402

# (what, key): keys as tmux send-keys arguments; "-l x" sends x literally.
STEPS = [
    ("echo at the month prompt", "-l 1"),
    ("Backspace at the month prompt", "BSpace"),
    ("title -> main menu (Return)", "Enter"),
    ("main menu -> load menu", "-l l"),
    ("load SEVRANTO -> command line", "-l s"),
    ("command line -> Port list", "-l p"),
    ("Port list page 2, command line", "Enter"),
    ("command line -> stock screen", "-l i"),
    ("stock 1 -> stock 2", "-l n"),
    ("stock 2 -> stock 3", "-l n"),
    ("stock 3 -> stock 4", "-l n"),
    ("stock screen -> command line", "-l q"),
    ("command line -> Select menu", "-l s"),
    ("Select: pick", "-l s"),
    ("Select: step", "-l n"),
    ("Select: pick", "-l s"),
    ("Select -> overview", "-l D"),
    ("overview -> title, month prompt", "-l q"),
    ("month prompt -> main menu", "Enter"),
    ("main menu: Quit?", "-l q"),
    ("main menu: no", "-l n"),
]


class Pane:
    def __init__(self, program, term, work):
        self.socket = "sevranto-bytes-%d" % os.getpid()
        self.work = work
        self.out = os.path.join(work, "pane.out")
        open(self.out, "wb").close()
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "main", "-x", "80", "-y", "25",
                  "-c", os.path.join(work, "run"), "env", "TERM=" + term, program)
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def record(self):
        self.tmux("pipe-pane", "-o", "-t", "main", "cat >>'%s'" % self.out)

    def size(self):
        return os.path.getsize(self.out)

    def cells(self):
        return tmux_screen.parse_capture(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "main"))

    def plain(self):
        return "".join(ch for row in self.cells() for ch, _, _ in row)

    def quiet(self, seconds=0.4, timeout=10.0):
        """Waits until nothing has been written for `seconds`."""
        deadline = time.monotonic() + timeout
        last, since = self.size(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.size()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= seconds:
                return
        raise SystemExit("the pane did not come to rest")

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        folder = os.environ.get("TMUX_TMPDIR", "/tmp")
        try:
            os.remove(os.path.join(folder, f"tmux-{os.getuid()}", self.socket))
        except FileNotFoundError:
            pass


def changed(a, b):
    return sum(1 for r in range(len(a)) for c in range(len(a[r])) if a[r][c] != b[r][c])


def main(argv):
    program = os.path.join(SOURCE, "build", "sevranto")
    term = "tmux-256color"
    rest = list(argv)
    while rest:
        if rest[0] == "--term" and len(rest) > 1:
            term = rest[1]
            rest = rest[2:]
        else:
            program = rest[0]
            rest = rest[1:]
    program = os.path.abspath(program)
    work = tempfile.mkdtemp()
    os.makedirs(os.path.join(work, "run"))
    for name in os.listdir(os.path.join(SOURCE, "examples")):
        if name.startswith("SEVRANTO."):
            shutil.copy(os.path.join(SOURCE, "examples", name), os.path.join(work, "run"))
    pane = Pane(program, term, work)
    try:
        deadline = time.monotonic() + 10
        while "Sevranto" not in pane.plain():
            if time.monotonic() > deadline:
                raise SystemExit("the title screen did not come up")
            time.sleep(0.05)
        pane.record()
        time.sleep(0.3)
        figures = {}
        worst = None
        print("%-34s %6s %6s %6s" % ("transition", "bytes", "cells", "bound"))
        for what, key in STEPS:
            before = pane.cells()
            size = pane.size()
            pane.tmux("send-keys", "-t", "main", *key.split())
            pane.quiet()
            sent = pane.size() - size
            cells = changed(before, pane.cells())
            bound = 2 * cells + 16
            figures.setdefault(what, sent)
            mark = "" if sent <= bound else "  over"
            print("%-34s %6d %6d %6d%s" % (what, sent, cells, bound, mark))
            if cells > 0 and (worst is None or sent / cells > worst[1] / worst[2]):
                worst = (what, sent, cells)
        # The main menu's clock: whole seconds of output, counted per tick.
        seconds = 5
        size = pane.size()
        time.sleep(seconds + 0.2)
        ticks_bytes = pane.size() - size
        print()
        print("echoed character            %d bytes" % figures["echo at the month prompt"])
        print("Backspace                   %d bytes" % figures["Backspace at the month prompt"])
        print("clock tick (main menu)      %.1f bytes (%d bytes in %d s)" %
              (ticks_bytes / seconds, ticks_bytes, seconds))
        if worst:
            print("most bytes per cell         %.2f (%s: %d bytes, %d cells)" %
                  (worst[1] / worst[2], worst[0], worst[1], worst[2]))
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Peak memory of `sevranto-csv quotes` over inputs made to exhaust it.

  python3 bench/csv_memory.py [PATH_TO_sevranto-csv] [GIB]

Writes the 100-stock portfolio BENCH of bench/replay_keys.py into a temporary
folder and streams each input into `sevranto-csv quotes --portfolio BENCH -`
on standard input, under /usr/bin/time -v:

  unknown   the 100 portfolio tickers, then GIB GiB (default 2) of rows of
            tickers that are not in the portfolio, each one different;
  field     one quoted field of 60 MB running over 750 000 lines;
  row       one row of 60 MB: quoted fields of 80 bytes, each over two lines;
  writings  each portfolio ticker on 8 rows, each with another price cell of
            100 kB (80 MB in all), kept until the whole file is read.

Reports for each the bytes sent, the tool's status and first line of
stderr, the wall time and the peak memory (max RSS).
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_portfolio import STOCKS, portfolio  # noqa: E402
from bench_run import TIME, peak_rss, tool  # noqa: E402

csv_tool = tool(1, "sevranto-csv")
gib = float(sys.argv[2]) if len(sys.argv) > 2 else 2.0
MB = 1000 * 1000


def unknown():
    yield b"Symbol,Name,Last,Volume\r\n"
    yield b"".join(b'T%03d,"T%03d Holdings, Inc.",%d.25,"1,234,500"\r\n' % (k, k, k) for k in range(1, STOCKS + 1))
    # A chunk of 20 000 rows; the placeholder makes every chunk's tickers new.
    template = b"".join(b'Q@@@@@@X%05d,"Other Holdings, Inc.",12.345,"1,000"\r\n' % i for i in range(20000))
    sent, chunk = 0, 0
    while sent < gib * (1 << 30):
        block = template.replace(b"@@@@@@", b"%06d" % chunk)
        sent += len(block)
        chunk += 1
        yield block


def field():
    yield b'Symbol,Last\r\nT001,"'
    line = b"x" * 79 + b"\n"
    for _ in range(750):
        yield line * 1000
    yield b'"\r\n'


def row():
    yield b"Symbol,Last,Note\r\nT001,1,"
    cell = b'"' + b"y" * 38 + b"\n" + b"y" * 38 + b'",'
    for _ in range(750):
        yield cell * 1000
    yield b"x\r\n"


def writings():
    yield b"Symbol,Last\r\n"
    for k in range(1, STOCKS + 1):
        for w in range(8):
            yield b"T%03d,%d%s\r\n" % (k, w, b"0" * 100000)


def run(folder, name, source):
    report = os.path.join(folder, "time.txt")
    command = [TIME, "-v", "-o", report, csv_tool, "quotes", "--portfolio", "BENCH", "-"]
    t0 = time.perf_counter()
    p = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    sent = 0
    try:
        for block in source():
            p.stdin.write(block)
            sent += len(block)
    except BrokenPipeError:
        pass  # the tool stopped reading: it refused the input
    try:
        p.stdin.close()
    except BrokenPipeError:
        pass
    err = p.stderr.read().decode(errors="replace")
    status = p.wait()
    wall = time.perf_counter() - t0
    with open(report) as f:
        rss = peak_rss(f.read())
    first = err.splitlines()[0] if err else ""
    print("%-8s %8.1f MB sent, status %d, %6.1f s, peak %6d kB  %s" % (name, sent / MB, status, wall, rss or -1, first))


def main():
    with tempfile.TemporaryDirectory() as folder:
        portfolio(folder)
        run(folder, "unknown", unknown)
        run(folder, "field", field)
        run(folder, "row", row)
        run(folder, "writings", writings)


main()

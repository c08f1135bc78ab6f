#!/usr/bin/env python3
"""Time and peak memory of loading a portfolio whose .POR is a 1 GiB file.

  python3 bench/big_file.py [PATH_TO_sevranto-replay] [RUNS]

Writes a portfolio BIG of 20 stocks (BIG.NUM, BIG.POR, BIG.MKT; the .POR
holds about 4.5 KB of data and its byte 26) into a temporary folder and loads
it with L, O, BIG, Return under sevranto-replay, in four forms of BIG.POR:

  small         the file as written
  mark early    the same, made 1 GiB long with truncate (a sparse file):
                the byte 26 stays at 4.5 KB, zeros follow it
  no mark       the data without its byte 26, then zeros to 1 GiB: the load
                needs only the 20 stocks
  one item      1 GiB of zeros and nothing else: no byte 26 and no separator,
                so the first text runs to the end of the file and the load
                ends with "Input past end"

Each form is run RUNS times (default 3); the best time is reported, with the
peak memory (maximum resident set size) from /usr/bin/time -v (Debian
package "time"). The time includes the start of the process.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_run import count, replay_run, tool  # noqa: E402

replay = tool(1, "sevranto-replay")
runs = count(2, 3)
GIB = 1 << 30
STOCKS = 20


def por_data():
    lines = []
    for k in range(1, STOCKS + 1):
        lines.append('"B%02d","NYSE %s",10,11,12,1,100,8,10' % (k, "Big File Company " * 7))
        lines.append(",".join(["11"] * 24))
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def write_set(folder, por_bytes, size=None):
    with open(os.path.join(folder, "BIG.NUM"), "wb") as f:
        f.write(b'%d,"03-07-1985 09:30:00",1,13,14\r\n\x1a' % STOCKS)
    with open(os.path.join(folder, "BIG.MKT"), "wb") as f:
        f.write(b"".join(b'"MAR%02d",1200,90,800,700,20,10,5\r\n' % d for d in range(1, 11)) + b"\x1a")
    path = os.path.join(folder, "BIG.POR")
    with open(path, "wb") as f:
        f.write(por_bytes)
    if size is not None:
        os.truncate(path, size)


def run(folder):
    elapsed, rss, text = replay_run(replay, folder, "loBIG\r", "03-07-1985 09:30:00")
    outcome = "loaded" if "Add Chg LPrint" in text else ("Input past end" if "Input past end" in text else "other")
    return elapsed, rss, outcome


def main():
    data = por_data()
    forms = [
        ("small", data + b"\x1a", None),
        ("mark early", data + b"\x1a", GIB),
        ("no mark", data, GIB),
        ("one item", b"", GIB),
    ]
    print("BIG.POR data: %d bytes; the byte 26 at %d" % (len(data), len(data)))
    for name, body, size in forms:
        with tempfile.TemporaryDirectory() as folder:
            write_set(folder, body, size)
            best = None
            for _ in range(runs):
                result = run(folder)
                if best is None or result[0] < best[0]:
                    best = result
            elapsed, rss, outcome = best
            print("%-11s %10d bytes  %8.1f ms  max RSS %s kB  %s" % (
                name, os.path.getsize(os.path.join(folder, "BIG.POR")), elapsed * 1000, rss, outcome))


main()

#!/usr/bin/env python3
"""Peak memory of long printing replays: does the printer output stay out of memory?

  python3 bench/replay_printer_memory.py [PATH_TO_sevranto-replay] [SHORT_KEYS] [LONG_KEYS]

Copies the sample portfolio from examples/ into a temporary folder, loads it
with L, S and then repeats L (print the portfolio) and W (the weekly roll)
until SHORT_KEYS (default 1 000) and then LONG_KEYS (default 100 000) keys
have been given. Each run prints to a real PRINTER.PRN in the folder. Reports
each run's peak memory (max RSS from /usr/bin/time -v), the size of the
printer file and of the key file, and the ratio of the two peaks.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_run import TIME, copy_examples, count, replay_run, tool  # noqa: E402

replay = tool(1, "sevranto-replay")
short_keys = count(2, 1000)
long_keys = count(3, 100000)
CLOCK = "03-07-1985 09:30:00"


def run(total):
    with tempfile.TemporaryDirectory() as folder:
        copy_examples(folder)
        keys = "ls"
        keys += "lw" * ((total - len(keys)) // 2)
        printer = os.path.join(folder, "PRINTER.PRN")
        _, rss, _ = replay_run(replay, folder, keys, CLOCK, printer)
        return len(keys), rss, os.path.getsize(printer), os.path.getsize(os.path.join(folder, "keys"))


def main():
    if not os.path.exists(TIME):
        raise SystemExit("/usr/bin/time is missing (Debian package time)")
    results = [run(short_keys), run(long_keys)]
    for keys, rss, printed, key_bytes in results:
        print("%7d keys: peak memory %6d kB, printer file %10d bytes, key file %7d bytes"
              % (keys, rss, printed, key_bytes))
    print("long run / short run peak memory: %.2f" % (results[1][1] / results[0][1]))


main()

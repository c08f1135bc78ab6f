#!/usr/bin/env python3
"""Time per key of a long headless replay over a 100-stock portfolio.

  python3 bench/replay_keys.py [PATH_TO_sevranto-replay] [KEYS]

Writes a portfolio BENCH of 100 stocks (BENCH.NUM, BENCH.POR, BENCH.MKT) into
a temporary folder, loads it with L, O, BENCH, Return, then repeats: I, N
through all 100 stocks, Q; P and a key at every page pause; until KEYS keys
(default 10 000) have been given. Reports the wall time, the time per key
(less a run that only loads the portfolio) and the peak memory from
/usr/bin/time -v.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_portfolio import STOCKS, portfolio  # noqa: E402
from bench_run import count, replay_run, tool  # noqa: E402

replay = tool(1, "sevranto-replay")
total_keys = count(2, 10000)
CLOCK = "01-02-1986 10:00:00"


def keys():
    # The clock is not in 1985, so Enter answers the month prompt first.
    head = "\r" + "lo" + "BENCH\r"
    cycle = "i" + "n" * (STOCKS - 1) + "q" + "p" + " " * 6
    body = ""
    while len(head) + len(body) < total_keys:
        body += cycle
    return head, (head + body)[:total_keys]


def run(folder, key_text):
    return replay_run(replay, folder, key_text, CLOCK)


def main():
    with tempfile.TemporaryDirectory() as folder:
        portfolio(folder)
        head, all_keys = keys()
        base, _, loaded = run(folder, head)
        if "Add Chg LPrint" not in loaded:
            print("warning: the portfolio did not load; the screen shows:\n" + loaded[:25 * 81])
        best = None
        for _ in range(3):
            elapsed, rss, _ = run(folder, all_keys)
            if best is None or elapsed < best[0]:
                best = (elapsed, rss)
        elapsed, rss = best
        per_key = (elapsed - base) / (len(all_keys) - len(head)) * 1e6
        print("%d keys over %d stocks: %.3f s (best of 3); loading alone %.3f s" % (len(all_keys), STOCKS, elapsed, base))
        print("time per key: %.1f us" % per_key)
        if rss is not None:
            print("peak memory (max RSS): %d kB" % rss)


main()

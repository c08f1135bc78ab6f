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
import re
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
replay = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "sevranto-replay"))
total_keys = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
STOCKS = 100
CLOCK = "01-02-1986 10:00:00"


def num(x):
    """Plain number text as the files hold it: no leading zero, no trailing zeros."""
    text = ("%.7g" % x)
    if "e" in text:
        return text.upper()
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text.startswith("0."):
        text = text[1:]
    elif text.startswith("-0."):
        text = "-" + text[2:]
    return text


def write(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("ascii") + b"\r\n")
        f.write(b"\x1a")


def portfolio(folder):
    write(os.path.join(folder, "BENCH.NUM"), ['%d,"01-02-1986 10:00:00",1.25,13,14' % STOCKS])
    lines = []
    for k in range(1, STOCKS + 1):
        buy = 10 + (k * 37 % 90)
        cur = buy * (0.7 + (k * 13 % 60) / 100)
        prices = [cur * (1 + ((k + d) % 7 - 3) / 100) for d in range(4)]
        weeks = [cur * (1 + ((k * 3 + w) % 11 - 5) / 100) for w in range(10)]
        vols = [100 + (k * 17 + v * 29) % 400 for v in range(5)]
        lines.append('"T%03d","NYSE Bench Company %d",%s,%s,%s,%s,%d,%s,%s' % (
            k, k, num(buy), num(round(cur, 2)), num(buy * 1.5), num(buy / 12), 100 * (1 + k % 9),
            num(buy / 3), num(round(prices[0], 2))))
        second = [round(p, 2) for p in prices[1:]] + [round(w, 2) for w in weeks] + vols
        second += [1 + k % 5, 1 + (k * 3) % 5, round(cur * 1.3, 2), round(cur * 0.6, 2),
                   round(buy / 40, 2) if k % 4 else 0, 8 + k % 12]
        lines.append(",".join(num(x) for x in second))
    write(os.path.join(folder, "BENCH.POR"), lines)
    write(os.path.join(folder, "BENCH.MKT"), [
        '"JAN%02d",%s,%s,%d,%d,%d,%d,%d' % (d, num(1500 + d * 3.5), num(100 + d), 800 + d, 700 - d, 40 + d, 20 - d, 1000 + d)
        for d in range(1, 11)])


def keys():
    # The clock is not in 1985, so Enter answers the month prompt first.
    head = "\r" + "lo" + "BENCH\r"
    cycle = "i" + "n" * (STOCKS - 1) + "q" + "p" + " " * 6
    body = ""
    while len(head) + len(body) < total_keys:
        body += cycle
    return head, (head + body)[:total_keys]


def run(folder, key_text):
    key_file = os.path.join(folder, "keys")
    with open(key_file, "w") as f:
        f.write(key_text)
    report = os.path.join(folder, "time.txt")
    screen = os.path.join(folder, "screen.txt")
    command = [replay, "--dir", folder, "--clock", CLOCK, "--printer", os.devnull, "--screen", screen, key_file]
    if os.path.exists("/usr/bin/time"):
        command = ["/usr/bin/time", "-v", "-o", report] + command
    t0 = time.perf_counter()
    subprocess.run(command, check=True)
    elapsed = time.perf_counter() - t0
    rss = None
    if os.path.exists(report):
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(report).read())
        rss = int(m.group(1)) if m else None
    return elapsed, rss, open(screen, encoding="utf-8").read()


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

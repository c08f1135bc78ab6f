#!/usr/bin/env python3
"""Time of `sevranto-csv quotes` over a 100-stock portfolio and a large CSV.

  python3 bench/csv_quotes.py [PATH_TO_sevranto-csv] [ROWS] [RUNS]

Writes the 100-stock portfolio BENCH of bench/replay_keys.py into a temporary
folder and a quotes file prices.csv of ROWS rows (default 10 000): the 100
portfolio tickers and ROWS - 100 others, shuffled with a fixed seed, with
quoted names holding commas and volumes with thousands separators. Runs
`sevranto-csv quotes --portfolio BENCH prices.csv` RUNS times (default 20)
and reports the best and the median wall time, and the peak memory from
/usr/bin/time -v.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_portfolio import STOCKS, portfolio  # noqa: E402
from bench_run import TIME, count, peak_rss, tool  # noqa: E402

csv_tool = tool(1, "sevranto-csv")
rows = count(2, 10000)
runs = count(3, 20)


def quotes(path):
    rng = random.Random(1985)
    tickers = ["T%03d" % k for k in range(1, STOCKS + 1)] + ["X%05d" % k for k in range(rows - STOCKS)]
    rng.shuffle(tickers)
    with open(path, "w", newline="") as f:
        f.write("Symbol,Name,Last,Volume\r\n")
        for t in tickers:
            price = rng.uniform(1, 200)
            volume = rng.randrange(1000, 5000000)
            f.write('%s,"%s Holdings, Inc.",%.3f,"%s"\r\n' % (t, t, price, "{:,}".format(volume)))


def run(folder, report=None):
    command = [csv_tool, "quotes", "--portfolio", "BENCH", "prices.csv"]
    if report:
        command = [TIME, "-v", "-o", report] + command
    t0 = time.perf_counter()
    subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t0


def main():
    with tempfile.TemporaryDirectory() as folder:
        portfolio(folder)
        quotes(os.path.join(folder, "prices.csv"))
        size = os.path.getsize(os.path.join(folder, "prices.csv"))
        times = [run(folder) for _ in range(runs)]
        new = open(os.path.join(folder, "TODAY.NEW"), "rb").read()
        records = new.count(b"\r\n")
        print("%d CSV rows (%d bytes), %d stocks: %d records written" % (rows, size, STOCKS, records))
        print("wall time: best %.1f ms, median %.1f ms (%d runs)" % (min(times) * 1e3, statistics.median(times) * 1e3, runs))
        if os.path.exists(TIME):
            report = os.path.join(folder, "time.txt")
            run(folder, report)
            with open(report) as f:
                rss = peak_rss(f.read())
            if rss is not None:
                print("peak memory (max RSS): %d kB" % rss)


main()

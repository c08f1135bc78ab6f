#!/usr/bin/env python3
"""Time and peak memory of sevranto-print over a printer file of 1 MB.

  python3 bench/print_pdf.py [PATH_TO_sevranto-print] [PATH_TO_sevranto-replay] [RUNS]

Makes two printer files of at least 1 MiB in a temporary folder:
  - reports.prn: the sample portfolio's printout (LPrint) and its detailed
    report of 20 stocks (four form feeds), as sevranto-replay prints them,
    appended in turn until the file reaches 1 MiB, as a printer file grows
    over many days;
  - random.prn: 1 MiB of random bytes (every control byte, overprinting,
    lines far beyond 80 columns), the worst case for the page model.
Converts each RUNS times (default 5) and reports the best wall time, the peak
memory (maximum resident set size, from /usr/bin/time -v), the pages and the
size of the PDF.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_run import TIME, copy_examples, count, peak_rss, tool  # noqa: E402

printer = tool(1, "sevranto-print")
replay = tool(2, "sevranto-replay")
runs = count(3, 5)
MIB = 1 << 20
CLOCK = "03-07-1985 09:30:00"


def printout(folder, keys):
    work = tempfile.mkdtemp(dir=folder)
    copy_examples(work)
    with open(os.path.join(work, "keys"), "w") as f:
        f.write(keys)
    subprocess.run([replay, "--dir", work, "--clock", CLOCK, os.path.join(work, "keys")], check=True)
    with open(os.path.join(work, "PRINTER.PRN"), "rb") as f:
        return f.read()


def measure(path):
    out = path + ".pdf"
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([printer, "-o", out, path], check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    timed = subprocess.run([TIME, "-v", printer, "-o", out, path], check=True,
                           capture_output=True, text=True)
    rss = peak_rss(timed.stderr)
    info = subprocess.run(["pdfinfo", out], check=True, capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    return best, rss, pages, os.path.getsize(out)


def main():
    folder = tempfile.mkdtemp()
    try:
        sample = printout(folder, "lsl")
        report = printout(folder, "lss" + "s" * 14 + "n" + "s" * 6 + "p")
        reports = bytearray()
        while len(reports) < MIB:
            reports += sample + report
        rng = random.Random(1985)
        files = {
            "reports.prn": bytes(reports),
            "random.prn": bytes(rng.getrandbits(8) for _ in range(MIB)),
        }
        for name, data in files.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
            best, rss, pages, size = measure(path)
            print("%-12s %8d bytes  best of %d: %.3f s  peak memory %.1f MB  %d pages  PDF %d bytes"
                  % (name, len(data), runs, best, rss / 1024, pages, size))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()

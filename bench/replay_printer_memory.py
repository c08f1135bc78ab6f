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
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
replay = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "sevranto-replay"))
short_keys = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
long_keys = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
examples = os.path.join(here, "..", "examples")
CLOCK = "03-07-1985 09:30:00"


def run(total):
    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(examples):
            shutil.copy(os.path.join(examples, name), folder)
        keys = "ls"
        keys += "lw" * ((total - len(keys)) // 2)
        key_file = os.path.join(folder, "keys")
        with open(key_file, "w") as f:
            f.write(keys)
        report = os.path.join(folder, "time.txt")
        printer = os.path.join(folder, "PRINTER.PRN")
        subprocess.run(["/usr/bin/time", "-v", "-o", report, replay, "--dir", folder, "--clock", CLOCK,
                        "--printer", printer, "--screen", os.path.join(folder, "screen.txt"), key_file],
                       check=True)
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(report).read())
        return len(keys), int(m.group(1)), os.path.getsize(printer), os.path.getsize(key_file)


def main():
    if not os.path.exists("/usr/bin/time"):
        raise SystemExit("/usr/bin/time is missing (Debian package time)")
    results = [run(short_keys), run(long_keys)]
    for keys, rss, printed, key_bytes in results:
        print("%7d keys: peak memory %6d kB, printer file %10d bytes, key file %7d bytes"
              % (keys, rss, printed, key_bytes))
    print("long run / short run peak memory: %.2f" % (results[1][1] / results[0][1]))


main()

"""What the benchmarks share besides the portfolio: the built tool named on
their command line, the sample portfolio copied into a folder, a timed run of
sevranto-replay over a key file, and the peak memory that /usr/bin/time -v
(Debian package "time") reports."""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TIME = "/usr/bin/time"


def tool(index, name):
    """The path given as argument INDEX, or build/NAME of this source tree."""
    return os.path.abspath(sys.argv[index] if len(sys.argv) > index else os.path.join(HERE, "..", "build", name))


def count(index, default):
    """The whole number given as argument INDEX, or DEFAULT."""
    return int(sys.argv[index]) if len(sys.argv) > index else default


def peak_rss(report):
    """The maximum resident set size in kB from /usr/bin/time -v output, or None."""
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
    return int(m.group(1)) if m else None


def copy_examples(folder):
    """The files of the sample portfolio in examples/, copied into FOLDER."""
    examples = os.path.join(HERE, "..", "examples")
    for name in os.listdir(examples):
        shutil.copy(os.path.join(examples, name), folder)


def replay_run(replay, folder, keys, clock, printer=os.devnull):
    """Runs sevranto-replay over FOLDER with the KEYS (written to FOLDER/keys),
    under /usr/bin/time -v when it is there. Returns the wall time in seconds
    (the start of the process included), the peak memory in kB (None without
    /usr/bin/time) and the screen dump at the end."""
    key_file = os.path.join(folder, "keys")
    with open(key_file, "w") as f:
        f.write(keys)
    report = os.path.join(folder, "time.txt")
    screen = os.path.join(folder, "screen.txt")
    command = [replay, "--dir", folder, "--clock", clock, "--printer", printer, "--screen", screen, key_file]
    if os.path.exists(TIME):
        command = [TIME, "-v", "-o", report] + command
    t0 = time.perf_counter()
    subprocess.run(command, check=True)
    elapsed = time.perf_counter() - t0
    rss = None
    if os.path.exists(report):
        with open(report) as f:
            rss = peak_rss(f.read())
    with open(screen, encoding="utf-8") as f:
        return elapsed, rss, f.read()

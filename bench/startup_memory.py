#!/usr/bin/env python3
"""Time from start to the title screen, and peak memory, of sevranto on a
pseudo-terminal of 80 x 25 (TERM=tmux-256color).

  python3 bench/startup_memory.py [PATH_TO_sevranto] [RUNS]

A run starts the program, reads its output until the title's name has been
drawn, then answers the month prompt with Enter and quits with Q, Y.
Peak memory comes from /usr/bin/time -v (Debian package "time") over one run
that also sits at the main menu for a second.
"""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_run import TIME, count, peak_rss, tool  # noqa: E402

program = tool(1, "sevranto")
runs = count(2, 20)


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "tmux-256color"
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, marker, limit=10.0):
    seen = b""
    deadline = time.monotonic() + limit
    while marker not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise SystemExit("no %r from the program" % marker)
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                break
    return seen


def finish(pid, fd, idle=0.0):
    os.write(fd, b"\r")
    read_until(fd, b"Load Save")
    time.sleep(idle)
    os.write(fd, b"q")
    read_until(fd, b"Are you sure")
    os.write(fd, b"y")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def main():
    with tempfile.TemporaryDirectory() as work:
        times = []
        for _ in range(runs):
            t0 = time.perf_counter()
            pid, fd = spawn([program], work)
            read_until(fd, b"Sevranto")
            times.append((time.perf_counter() - t0) * 1000)
            finish(pid, fd)
        times.sort()
        print("start to title screen (%d runs): median %.1f ms, min %.1f ms, max %.1f ms"
              % (runs, statistics.median(times), times[0], times[-1]))

        report = os.path.join(work, "time.txt")
        if os.path.exists(TIME):
            pid, fd = spawn([TIME, "-v", "-o", report, program], work)
            read_until(fd, b"Sevranto")
            finish(pid, fd, idle=1.0)
            with open(report) as f:
                rss = peak_rss(f.read())
            if rss is not None:
                print("peak memory (max RSS): %d kB" % rss)
        else:
            print("peak memory: /usr/bin/time is missing (Debian package time)")


main()

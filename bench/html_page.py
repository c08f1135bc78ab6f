#!/usr/bin/env python3
"""Time and size of `sevranto-html` for the sample portfolio and the 100-stock
portfolio BENCH, and headless Chromium's time to the first paint of each page.

  python3 bench/html_page.py [PATH_TO_sevranto-html] [RUNS]

Runs the tool RUNS times (default 20) on each portfolio and reports the best
and the median wall time (the start of the process included), the peak memory
from /usr/bin/time -v and the page's size; then opens each page from its file
in Chromium (when installed) RUNS / 4 times in one running browser, after
about:blank each time, and reports the first-contentful-paint time of the Paint Timing API, from the start of the
navigation.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "html"))
from bench_portfolio import portfolio  # noqa: E402
from bench_run import TIME, copy_examples, count, peak_rss, tool  # noqa: E402
import devtools  # noqa: E402

html_tool = tool(1, "sevranto-html")
runs = count(2, 20)

PAINT = """new Promise(done => {
  const found = () => performance.getEntriesByName('first-contentful-paint')[0];
  if (found()) return done(found().startTime);
  new PerformanceObserver(() => found() && done(found().startTime)).observe({type: 'paint', buffered: true});
  setTimeout(() => done(null), 5000);
})"""


def run(folder, name, report=None):
    command = [html_tool, "--portfolio", name]
    if report:
        command = [TIME, "-v", "-o", report] + command
    t0 = time.perf_counter()
    subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - t0


def paints(page):
    times = []
    with devtools.Browser() as browser:
        browser.call("Page.enable")
        for _ in range(max(1, runs // 4)):
            browser.open("about:blank")
            browser.open("file://" + page)
            times.append(browser.evaluate(PAINT))
    return times


def main():
    with tempfile.TemporaryDirectory() as folder:
        copy_examples(folder)
        portfolio(folder)
        for name, label in (("SEVRANTO", "sample, 24 stocks"), ("BENCH", "100 stocks")):
            times = [run(folder, name) for _ in range(runs)]
            report = os.path.join(folder, "time.txt")
            rss = None
            if os.path.exists(TIME):
                run(folder, name, report)
                rss = peak_rss(open(report).read())
            page = os.path.join(folder, name + ".html")
            print("%s: page %d bytes; best %.1f ms, median %.1f ms (%d runs); %s kB max RSS" % (
                label, os.path.getsize(page), min(times) * 1000, statistics.median(times) * 1000, runs, rss))
            if devtools.available():
                p = [t for t in paints(page) if t is not None]
                if p:
                    print("  Chromium first contentful paint: best %.0f ms, median %.0f ms (%d runs)" % (
                        min(p), statistics.median(p), len(p)))


if __name__ == "__main__":
    main()

"""sevranto-html's page in headless Chromium, opened from a file with every
network name unresolvable: the table against `sevranto-csv export` of the
same set, one chart a stock, sorting by mouse and keyboard, no console error,
no request but the page itself, the page read with scripts off, and a
portfolio of hostile texts shown as text.

usage: html_browser_test.py SEVRANTO-HTML SEVRANTO-CSV
Exits 77 (skipped) when Chromium is not installed."""
import csv
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
HOSTILE_NAME = "E\"<x>&'"
HOSTILE_TITLE = "</title><x-evil>\"&amp;'"
HOSTILE_TICKER = "</svg><x-evil>&amp;'"
HOSTILE_EXCHANGE = "x\" onmouseover=\"alert(1)\" </text><x-evil>"
HOSTILE_SCRIPT = "<script>alert(2)</script>"
HOSTILE_DAY = "</text></svg><x-evil>"
HOSTILE_STAMP = "<x-evil>&stamp"

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def run(args, cwd):
    r = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], r.stderr))
    return r.stdout


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def near(text, value):
    try:
        got = float(text)
    except ValueError:
        return False
    return abs(got - value) <= 1e-5 * max(1.0, abs(value))


# The table as the browser shows it: the fields of the headings and, for each
# row in its order, its stock number and the figure of every cell.
TABLE = """JSON.stringify({
  fields: Array.from(document.querySelectorAll('#stocks thead th')).map(h => h.dataset.field),
  sorts: Array.from(document.querySelectorAll('#stocks thead th')).map(h => h.getAttribute('aria-sort')),
  buttons: document.querySelectorAll('#stocks thead button').length,
  rows: Array.from(document.querySelectorAll('#stocks tbody tr')).map(r => ({
    n: r.dataset.n,
    cells: Array.from(r.cells).map(c => { const n = c.querySelector('.n'); return n ? n.textContent : c.textContent; })
  }))
})"""

CHARTS = """JSON.stringify(Array.from(document.querySelectorAll('figure[id^=s]')).filter(f => /^s\\d+$/.test(f.id)).map(f => ({
  id: f.id, points: f.querySelectorAll('circle.pt').length, said: f.dataset.points,
  lines: f.querySelectorAll('path.price').length, title: f.querySelector('svg > title').textContent,
  desc: f.querySelector('svg > desc').textContent.length,
  note: Array.from(f.querySelectorAll('p.note')).map(p => p.textContent).join(' ')
})))"""


def table_of(browser):
    return json.loads(browser.evaluate(TABLE))


def compare_with_export(table, export_text, label):
    rows = list(csv.DictReader(io.StringIO(export_text)))
    check(len(table["rows"]) == len(rows), "%s: %d rows for %d stocks" % (label, len(table["rows"]), len(rows)))
    fields = table["fields"]
    for row in table["rows"]:
        stock = rows[int(row["n"]) - 1]
        for field, shown in zip(fields, row["cells"]):
            where = "%s: stock %s, %s" % (label, row["n"], field or "derived")
            if field == "stock":
                check(shown == stock["stock"], where)
            elif field == "divYield" and float(stock["divPerShare"]) <= f32(0.01):
                check(shown == "NIL", where + ": %r, not NIL" % shown)
            elif field in ("buyValueSignal", "roePeSignal"):
                check(shown == (stock[field] or "\u2013"), where + ": %r against %r" % (shown, stock[field]))
            elif field:
                check(shown == (stock[field] or "NMF"), where + ": %r against %r" % (shown, stock[field]))
        # Chg and Com are not in the export: they are figured here from what it has.
        cells = dict(zip(range(len(fields)), row["cells"]))
        heads = table["heads"]
        check(near(cells[heads.index("Chg")], f32(float(stock["curPrice"]) - float(stock["lastPrices[4]"]))),
              "%s: stock %s, Chg %r" % (label, row["n"], cells[heads.index("Chg")]))
        check(near(cells[heads.index("Com")], f32(float(stock["buyCommission"]) + float(stock["sellCommission"]))),
              "%s: stock %s, Com %r" % (label, row["n"], cells[heads.index("Com")]))
    return rows


def press(browser, selector):
    """A real mouse click at the middle of the element."""
    box = json.loads(browser.evaluate("(() => { const e = document.querySelector(%s); e.scrollIntoView();"
                                      "const r = e.getBoundingClientRect();"
                                      "return JSON.stringify([r.x + r.width / 2, r.y + r.height / 2]); })()"
                                      % json.dumps(selector)))
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1], "button": "left",
                                                  "clickCount": 1})


def enter(browser, selector):
    """Enter typed on the element, given the keyboard's focus."""
    browser.evaluate("document.querySelector(%s).focus()" % json.dumps(selector))
    key = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "nativeVirtualKeyCode": 13}
    browser.call("Input.dispatchKeyEvent", dict(key, type="keyDown", text="\r"))
    browser.call("Input.dispatchKeyEvent", dict(key, type="keyUp"))


def faults(browser, page_url):
    errors, requests = [], []
    for e in browser.events:
        m, p = e.get("method"), e.get("params", {})
        if m == "Runtime.exceptionThrown":
            errors.append(json.dumps(p.get("exceptionDetails", {}))[:300])
        elif m == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert", "warning"):
            errors.append(json.dumps(p.get("args"))[:300])
        elif m == "Log.entryAdded" and p["entry"]["level"] in ("error", "warning"):
            errors.append(p["entry"]["text"][:300])
        elif m == "Network.requestWillBeSent":
            requests.append(p["request"]["url"])
    return errors, [u for u in requests if u != page_url]


def open_page(browser, path, scripts=True):
    browser.events.clear()
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.call(domain + ".enable")
    browser.call("Emulation.setScriptExecutionDisabled", {"value": not scripts})
    url = "file://" + path
    browser.open(url)
    return url


def sample(browser, html, csv_tool, folder):
    run([html], folder)
    page = os.path.join(folder, "SEVRANTO.html")
    url = open_page(browser, page)
    table = table_of(browser)
    table["heads"] = browser.evaluate("Array.from(document.querySelectorAll('#stocks thead th')).map(h => h.textContent)")
    rows = compare_with_export(table, run([csv_tool, "export"], folder), "sample")
    check(table["buttons"] == len(table["fields"]), "sample: every heading is a button")
    check(table["sorts"][0] == "ascending", "sample: the table starts in stock order")

    charts = json.loads(browser.evaluate(CHARTS))
    check(len(charts) == len(rows), "sample: %d charts for %d stocks" % (len(charts), len(rows)))
    for c in charts:
        check(c["points"] == int(c["said"]) and c["lines"] == 1, "sample: chart %s draws what it says" % c["id"])
        check(c["points"] == 15 or "no price yet" in c["note"], "sample: chart %s: %d points, no note" % (c["id"], c["points"]))
        check(c["desc"] > 100, "sample: chart %s is described" % c["id"])
    check(browser.evaluate("document.querySelectorAll('#shares rect.share').length") == len(rows),
          "sample: a share bar a holding")
    check(browser.evaluate("document.querySelectorAll('#market circle.pt').length") == 10, "sample: ten market days")

    value = table["fields"].index("currentWorth")
    worth = {r["stock"]: float(r["currentWorth"]) for r in rows}
    selector = "#stocks thead th:nth-child(%d) button" % (value + 1)
    press(browser, selector)
    after = table_of(browser)
    order = [r["n"] for r in after["rows"]]
    check(order == sorted(order, key=lambda n: (worth[n], int(n))), "sample: a click sorts by value, rising")
    check(order != [r["n"] for r in table["rows"]], "sample: sorting by value reorders the rows")
    check(after["sorts"][value] == "ascending" and after["sorts"][0] is None, "sample: aria-sort tells the sort")
    enter(browser, selector)
    again = table_of(browser)
    check([r["n"] for r in again["rows"]] == order[::-1], "sample: Enter on the heading sorts by value, falling")
    check(again["sorts"][value] == "descending", "sample: aria-sort descending")
    errors, requests = faults(browser, url)
    check(not errors, "sample: console errors: %s" % errors)
    check(not requests, "sample: requests made: %s" % requests)
    paint = browser.evaluate("JSON.stringify(performance.getEntriesByType('paint').map(e => [e.name, e.startTime]))")

    open_page(browser, page, scripts=False)
    plain = table_of(browser)
    check(plain["buttons"] == 0, "scripts off: no buttons")
    check([r["cells"] for r in plain["rows"]] == [r["cells"] for r in table["rows"]], "scripts off: the same table")
    check(len(json.loads(browser.evaluate(CHARTS))) == len(rows), "scripts off: every chart")
    return len(rows), paint


def hostile_folder(folder):
    """The sample with hostile texts in every text a file holds, the portfolio
    named with them, and stock 1 without its first three weekly closes."""
    def read(name):
        return open(os.path.join(EXAMPLES, name), "rb").read().decode("latin-1")

    def write(ext, text):
        open(os.path.join(folder, HOSTILE_NAME + "." + ext), "wb").write(text.encode("latin-1"))

    por = read("SEVRANTO.POR").replace('"ALDN","NYSE Alden Mills"', HOSTILE_TICKER + "," + HOSTILE_EXCHANGE)
    por = por.replace('"BRKW"', '"' + HOSTILE_SCRIPT + '"')
    lines = por.split("\r\n")
    items = lines[1].split(",")
    items[3:6] = ["0", "0", "0"]
    lines[1] = ",".join(items)
    write("POR", "\r\n".join(lines))
    write("NUM", read("SEVRANTO.NUM").replace('"03-07-1985 17:42:10"', '"' + HOSTILE_STAMP + '"'))
    write("MKT", read("SEVRANTO.MKT").replace('"MAR07"', '"' + HOSTILE_DAY + '"'))


def hostile(browser, html, folder):
    hostile_folder(folder)
    run([html, "--portfolio", HOSTILE_NAME, "--title", HOSTILE_TITLE, "-o", "hostile.html"], folder)
    url = open_page(browser, os.path.join(folder, "hostile.html"))
    found = json.loads(browser.evaluate("""JSON.stringify({
      evil: document.getElementsByTagName('x-evil').length + document.getElementsByTagName('x').length,
      handlers: document.querySelectorAll('[onmouseover]').length,
      scripts: document.scripts.length,
      title: document.title, h1: document.querySelector('h1').textContent,
      caption: document.querySelector('#stocks caption').textContent,
      ticker: document.querySelector('#stocks tbody tr td:nth-child(2) .n').textContent,
      second: document.querySelector('#stocks tbody tr:nth-child(2) td:nth-child(2) .n').textContent,
      exchange: document.querySelector('#s1 figcaption small').textContent,
      chartTitle: document.querySelector('#s1 svg > title').textContent,
      note: document.querySelector('#s1 p.note') ? document.querySelector('#s1 p.note').textContent : '',
      points: document.querySelectorAll('#s1 circle.pt').length,
      day: Array.from(document.querySelectorAll('#market text')).map(t => t.textContent),
      header: document.querySelector('header p').textContent
    })"""))
    check(found["evil"] == 0, "hostile: an element was made of a text")
    check(found["handlers"] == 0, "hostile: an attribute was made of a text")
    check(found["scripts"] == 1, "hostile: %d scripts" % found["scripts"])
    check(found["title"] == HOSTILE_TITLE and found["h1"] == HOSTILE_TITLE, "hostile: title %r" % found["title"])
    check(found["caption"].startswith(HOSTILE_NAME + ":"), "hostile: caption %r" % found["caption"])
    check(found["ticker"] == HOSTILE_TICKER, "hostile: ticker %r" % found["ticker"])
    check(found["second"] == HOSTILE_SCRIPT, "hostile: ticker %r" % found["second"])
    check(found["exchange"] == HOSTILE_EXCHANGE, "hostile: exchange %r" % found["exchange"])
    check(found["chartTitle"].startswith(HOSTILE_TICKER), "hostile: chart title %r" % found["chartTitle"])
    check(HOSTILE_DAY in found["day"], "hostile: market day")
    check(HOSTILE_STAMP in found["header"] and HOSTILE_NAME in found["header"], "hostile: header %r" % found["header"])
    check(found["points"] == 12 and "12 of 15 prices drawn: no price yet for week 1, week 2 and week 3." in found["note"],
          "hostile: missing closes: %d points, note %r" % (found["points"], found["note"]))
    errors, requests = faults(browser, url)
    check(not errors, "hostile: console errors: %s" % errors)
    check(not requests, "hostile: requests made: %s" % requests)


def main():
    if not devtools.available():
        print("SKIPPED: %s is not installed (Debian package chromium)" % devtools.CHROMIUM)
        return 77
    html, csv_tool = (os.path.abspath(a) for a in sys.argv[1:3])
    work = tempfile.mkdtemp(prefix="sevranto-html-")
    try:
        sample_dir, hostile_dir = os.path.join(work, "sample"), os.path.join(work, "hostile")
        shutil.copytree(EXAMPLES, sample_dir)
        os.mkdir(hostile_dir)
        with devtools.Browser() as browser:
            stocks, paint = sample(browser, html, csv_tool, sample_dir)
            hostile(browser, html, hostile_dir)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d stocks checked; paint %s; %d failures" % (stocks, paint, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

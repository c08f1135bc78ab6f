"""The 100-stock portfolio BENCH that the benchmarks share, in the program's
file format: BENCH.NUM, BENCH.POR and BENCH.MKT, CR LF line ends and a final
byte 26. Stock k has the ticker T001 to T100."""
import os

STOCKS = 100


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

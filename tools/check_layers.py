#!/usr/bin/env python3
"""Checks the include graph of src/ folder by folder, and of tests/.

Each folder belongs to a layer. A file may include headers of its own layer
and of the layers below it, never of a layer above or beside it, and the
folders of one layer (the screen groups) may not include each other in a
cycle. Given the tests and the tools too, each folder of tests/ may include
only the layers its test executable links (TEST_REACH) and the test helpers
of the folders below it. Prints every offending include and exits 1 when
there is one.

usage: check_layers.py SRC_DIR [TESTS_DIR TOOLS_DIR]
"""
import os
import re
import sys

# Bottom up; folders on one line share a layer and may not include each other
# unless the layer is marked shared.
LAYERS = [
    (["model"], False),
    (["platform"], False),
    (["console", "storage"], False),
    (["screens", "screens/menus", "screens/maintenance", "screens/analysis",
      "screens/reports", "screens/imports", "screens/program"], True),
    (["app"], False),
]
RANK = {folder: rank for rank, (folders, _) in enumerate(LAYERS) for folder in folders}
SHARED = {rank for rank, (_, shared) in enumerate(LAYERS) if shared}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path, src):
    return os.path.dirname(os.path.relpath(path, src)).replace(os.sep, "/")


# What each folder of tests/ may include: folders of src/ ("model"), of
# tools/ ("tools/csv"), of tests/ ("tests/platform", the helpers there), and
# single headers. The screens are driven through their dispatcher and its
# harness (screens/program/headless.h); so are the CSV tool's tests, which hold what
# the tool writes against what the program reads, shows and prints.
# The process tests (terminal) run the built programs and link none.
BELOW_CONSOLE = ["model", "platform", "tests/model", "tests/platform"]
SCREENS = BELOW_CONSOLE + ["console", "storage", "screens", "screens/program/headless.h"]
TEST_REACH = {
    "model": ["model", "tests/model"],
    "platform": BELOW_CONSOLE,
    "console": BELOW_CONSOLE + ["console"],
    "storage": BELOW_CONSOLE + ["storage"],
    "screens": SCREENS,
    "app": SCREENS + ["app"],
    "replay": SCREENS + ["app"],
    "csv": SCREENS + ["tools/csv", "tests/csv"],
    "html": BELOW_CONSOLE + ["storage", "tools/csv", "tools/html"],
    "print": ["tools/print"],
    "terminal": ["tests/platform"],
}
HELPER_FOLDERS = ["model", "platform", "csv"]
# The folders whose scripts CMake runs as tests.
SCRIPT_FOLDERS = {"terminal", "packaging", "print", "html"}


def where_in(path, roots):
    """The key of `path` for TEST_REACH: "model", "tools/csv", "tests/platform"."""
    for prefix, root in roots:
        rel = os.path.relpath(path, root)
        if not rel.startswith(".."):
            folder = os.path.dirname(rel).replace(os.sep, "/")
            if prefix == "" and folder.startswith("screens"):
                folder = "screens"
            return (prefix + folder, prefix + rel.replace(os.sep, "/"))
    return None


def check_tests(src, tests, tools):
    problems = []
    roots = [("", src), ("tools/", tools), ("tests/", tests)]
    for root, _, files in os.walk(tests):
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, tests)
            top = rel.split(os.sep)[0] if os.sep in rel else ""
            if name.endswith(("_test.sh", "_test.py")) and top not in SCRIPT_FOLDERS:
                problems.append(f"tests/{rel}: a test script outside {', '.join(sorted(SCRIPT_FOLDERS))}, which no test runs")
            if not name.endswith((".h", ".cpp")):
                continue
            if top not in TEST_REACH:
                problems.append(f"tests/{rel}: outside the folders that have a test executable")
                continue
            reach = TEST_REACH[top]
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line_no, target in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                    for m in INCLUDE.finditer(text)):
                candidates = [os.path.join(root, target), os.path.join(src, target), os.path.join(tools, target)]
                candidates += [os.path.join(tests, h, target) for h in HELPER_FOLDERS]
                candidates += [os.path.join(tools, "print", target)]
                found = next((c for c in candidates if os.path.exists(c)), None)
                where = f"tests/{rel}:{line_no}: includes \"{target}\""
                if found is None:
                    problems.append(f"{where}, which is nowhere")
                    continue
                if os.path.dirname(os.path.abspath(found)) == os.path.abspath(root):
                    continue
                folder, header = where_in(os.path.abspath(found), roots)
                if folder not in reach and header not in reach:
                    problems.append(f"{where} from {header}, above what tests/{top} may reach")
    return problems


def main():
    if len(sys.argv) not in (2, 4):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = os.path.abspath(sys.argv[1])
    problems = []
    if len(sys.argv) == 4:
        problems += check_tests(src, os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]))
    edges = {}
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            here = folder_of(path, src)
            if here not in RANK:
                problems.append(f"{os.path.relpath(path, src)}: folder '{here}' belongs to no layer")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line_no, target in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                    for m in INCLUDE.finditer(text)):
                beside = os.path.normpath(os.path.join(root, target))
                header = beside if os.path.exists(beside) else os.path.join(src, target)
                there = folder_of(header, src)
                where = f"{os.path.relpath(path, src)}:{line_no}: includes \"{target}\""
                if there.startswith(".."):
                    problems.append(f"{where} from outside src/")
                elif there not in RANK:
                    problems.append(f"{where}, which is in no layer")
                elif there == here:
                    continue
                elif RANK[there] > RANK[here]:
                    problems.append(f"{where} from the layer above ({there})")
                elif RANK[there] == RANK[here] and RANK[here] not in SHARED:
                    problems.append(f"{where} from a layer beside it ({there})")
                else:
                    edges.setdefault(here, set()).add(there)

    # A cycle among the folders of a shared layer.
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for nxt in sorted(edges.get(folder, ())):
            if state.get(nxt) == "open":
                problems.append("include cycle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[folder] = "done"

    for folder in sorted(edges):
        if folder not in state:
            visit(folder, [folder])

    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

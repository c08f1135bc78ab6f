#!/usr/bin/env python3
"""Checks the include graph of src/ folder by folder.

Each folder belongs to a layer. A file may include headers of its own layer
and of the layers below it, never of a layer above or beside it, and the
folders of one layer (the screen groups) may not include each other in a
cycle. Prints every offending include and exits 1 when there is one.

usage: check_layers.py SRC_DIR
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
      "screens/reports", "screens/imports"], True),
    (["app"], False),
]
RANK = {folder: rank for rank, (folders, _) in enumerate(LAYERS) for folder in folders}
SHARED = {rank for rank, (_, shared) in enumerate(LAYERS) if shared}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path, src):
    return os.path.dirname(os.path.relpath(path, src)).replace(os.sep, "/")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = os.path.abspath(sys.argv[1])
    problems = []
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

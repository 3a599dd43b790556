#!/usr/bin/python3
"""The fixed-width files of a set that sniff reads wrong, with the true and guessed columns,
sorted by cause, to see which fault to mend first.

    failures.py CLI SETDIR [--lines=N]    (SETDIR made by generate.py; N sample lines shown)
"""
import collections
import json
import os
import sys
import tempfile

from measure import fixed2csv, sniff


def layout_rows(path):
    rows = []
    for line in open(path):
        parts = line.strip().split(",")
        rows.append((int(parts[0]), int(parts[1]), len(parts) > 2 and parts[2] == "N"))
    return rows


def describe(rows):
    return " ".join(f"{s}{'N' if n else ''}" for s, _, n in rows)


def cause(true_rows, got_rows, header):
    want = {s for s, _, _ in true_rows}
    got = {s for s, _, _ in got_rows}
    if want == got:
        kinds = {s: n for s, _, n in true_rows}
        if all(kinds[s] == n for s, _, n in got_rows):
            return "the last column's length"
        lost = [s for s, _, n in got_rows if kinds[s] and not n]
        return "a number column without N" if lost else "N on a column that is not numeric"
    missing, extra = want - got, got - want
    if missing and extra and len(missing) == len(extra):
        return "a break moved" + (" (header)" if header else "")
    if missing and not extra:
        return "columns merged"
    if extra and not missing:
        return "a column split"
    return "breaks missing and extra"


def main():
    cli, sets = sys.argv[1], sys.argv[2]
    shown = 6
    for arg in sys.argv[3:]:
        if arg.startswith("--lines="):
            shown = int(arg[8:])
    folder = os.path.join(sets, "fixed")
    by_cause = collections.defaultdict(list)
    for name in sorted(f for f in os.listdir(folder) if f.endswith(".txt")):
        path = os.path.join(folder, name)
        base = path[:-4]
        truth = json.load(open(base + ".json"))
        bad = set(truth["malformed"])
        keep = lambda rows: [r for i, r in enumerate(rows) if i not in bad]
        with tempfile.TemporaryDirectory() as work:
            layout = os.path.join(work, "layout.txt")
            _, report = sniff(cli, path, "--write-layout=" + layout)
            if not (os.path.exists(layout) and os.path.getsize(layout) > 0):
                by_cause["no layout written"].append((name, report, [], [], truth))
                continue
            if keep(fixed2csv(cli, layout, path)) == keep(fixed2csv(cli, base + ".layout", path)):
                continue
            true_rows, got_rows = layout_rows(base + ".layout"), layout_rows(layout)
        by_cause[cause(true_rows, got_rows, truth["header"])].append(
            (name, report, true_rows, got_rows, truth))
    for c, files in sorted(by_cause.items(), key=lambda kv: -len(kv[1])):
        print(f"== {c}: {len(files)}")
        for name, report, true_rows, got_rows, truth in files:
            lines = open(os.path.join(folder, name), encoding="latin-1").read().splitlines()
            print(f"-- {name}: header {truth['header']} (guessed {report.get('header')}), "
                  f"{len(lines)} lines, malformed {truth['malformed']}")
            print(f"   true:    {describe(true_rows)}")
            print(f"   guessed: {describe(got_rows)}")
            ruler = "".join(str(i // 10 % 10) if i % 10 == 0 else " " for i in range(1, 120))
            print("   " + ruler)
            for l in lines[:shown]:
                print("   " + l)
    total = sum(len(v) for v in by_cause.values())
    print(f"failing: {total}; " + ", ".join(f"{c} {len(v)}" for c, v in by_cause.items()))


if __name__ == "__main__":
    main()

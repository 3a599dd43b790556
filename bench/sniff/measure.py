#!/usr/bin/python3
"""Rates of quillex-cli sniff on generated sets, beside Python's csv.Sniffer and pandas'
read_fwf(colspecs="infer") on the same files, and the time of sniffing 1,000 records.

    measure.py CLI SETDIR      (SETDIR made by generate.py)
"""
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def sniff(cli, path, *extra):
    done = subprocess.run([cli, "sniff", *extra, path], capture_output=True)
    report = {}
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        key, _, value = line.partition(": ")
        report[key] = value
    return done.returncode, report


def fixed2csv(cli, layout, source):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out.csv")
        subprocess.run([cli, "fixed2csv", "--spec", layout, source, out], check=True,
                       capture_output=True)
        return open(out, "rb").read().split(b"\r\n")[:-1]


def true_values(text_lines, layout):
    specs = []
    for line in open(layout):
        start, length = line.strip().split(",")[:2]
        specs.append((int(start) - 1, int(start) - 1 + int(length)))
    return [[l[a:b].strip(" ") for a, b in specs] for l in text_lines], specs


def delimited_rates(cli, folder):
    names = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
    ours = theirs = kinds = 0
    for name in names:
        path = os.path.join(folder, name)
        truth = json.load(open(path[:-4] + ".json"))
        _, report = sniff(cli, path)
        delimiter = report.get("delimiter", "")
        ours += (delimiter == "Tab" and truth["delimiter"] == "\t") or delimiter == truth["delimiter"]
        kinds += report.get("kind") in ("delimited", "comma-delimited")
        text = open(path, encoding="utf-8", newline="").read()
        sample = "\n".join(text.splitlines()[:1000])
        try:
            found = csv.Sniffer().sniff(sample).delimiter
        except csv.Error:
            found = None
        theirs += found == truth["delimiter"]
    return len(names), ours, theirs, kinds


def fixed_rates(cli, folder):
    try:
        import pandas
    except ImportError:
        pandas = None
    names = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
    exact = values_right = theirs = kinds = 0
    for name in names:
        path = os.path.join(folder, name)
        base = path[:-4]
        truth = json.load(open(base + ".json"))
        keep = lambda rows: [r for i, r in enumerate(rows) if i not in set(truth["malformed"])]
        with tempfile.TemporaryDirectory() as work:
            layout = os.path.join(work, "layout.txt")
            _, report = sniff(cli, path, "--write-layout=" + layout)
            kinds += report.get("kind") == "fixed-width"
            if os.path.exists(layout) and os.path.getsize(layout) > 0:
                expected = keep(fixed2csv(cli, base + ".layout", path))
                got = keep(fixed2csv(cli, layout, path))
                exact += got == expected
                strip = lambda rows: [[v.strip(b'"') for v in r.split(b",")] for r in rows]
                values_right += strip(got) == strip(expected)
        if pandas is not None:
            lines = open(path, encoding="latin-1", newline="").read().splitlines()
            want, _ = true_values(lines, base + ".layout")
            try:
                frame = pandas.read_fwf(path, colspecs="infer", header=None, dtype=str,
                                        keep_default_na=False, encoding="latin-1",
                                        infer_nrows=1000, skip_blank_lines=False)
                got = [[str(v).strip(" ") for v in row] for row in frame.values.tolist()]
                theirs += keep(got) == keep(want)
            except Exception:
                pass
    return len(names), exact, values_right, (theirs if pandas is not None else None), kinds


def charsets(cli, folder):
    right = []
    for name in sorted(os.listdir(folder)):
        _, report = sniff(cli, os.path.join(folder, name))
        right.append((name[:-4], report.get("encoding", "").split(" ")[0] == name[:-4]))
    return right


def timing(cli, folder):
    # The first fixed and delimited files grown to 1,000 records.
    results = []
    for kind in ("fixed", "delimited"):
        source = os.path.join(folder, kind, "000.txt")
        lines = open(source, "rb").read().splitlines(keepends=True)
        body = lines * (1000 // len(lines) + 1)
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "big.txt")
            open(path, "wb").write(b"".join(body[:1000]))
            runs = []
            for _ in range(20):
                start = time.perf_counter()
                subprocess.run([cli, "sniff", path], capture_output=True)
                runs.append(time.perf_counter() - start)
            results.append((kind, statistics.median(runs) * 1000))
    return results


def main():
    cli, sets = sys.argv[1], sys.argv[2]
    n, ours, theirs, kinds = delimited_rates(cli, os.path.join(sets, "delimited"))
    print(f"delimited files: {n}")
    print(f"  delimiter right: quillex-cli sniff {ours / n:.1%}, csv.Sniffer {theirs / n:.1%}")
    print(f"  kind right: {kinds / n:.1%}")
    n, exact, values, theirs, kinds = fixed_rates(cli, os.path.join(sets, "fixed"))
    print(f"fixed-width files: {n}")
    print(f"  same records as the true layout (malformed lines aside): "
          f"quillex-cli {exact / n:.1%} (values alone {values / n:.1%}), "
          f"read_fwf {'not installed' if theirs is None else f'{theirs / n:.1%}'}")
    print(f"  kind right: {kinds / n:.1%}")
    for name, right in charsets(cli, os.path.join(sets, "charsets")):
        print(f"charset {name}: {'named right' if right else 'WRONG'}")
    for kind, ms in timing(cli, sets):
        print(f"1,000 {kind} records sniffed: {ms:.1f} ms (median of 20, process start included)")


if __name__ == "__main__":
    main()

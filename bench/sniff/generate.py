#!/usr/bin/python3
"""Writes varied delimited and fixed-width files with the answers kept beside them.

    generate.py OUTDIR [--seed=N] [--count=N]

OUTDIR/delimited/NNN.txt with NNN.json (delimiter, fields); OUTDIR/fixed/NNN.txt with
NNN.layout (the layout it was written with, fixed2csv's syntax) and NNN.json (the lines that
are malformed on purpose). Columns are realistic: names with spaces, addresses, right-aligned
amounts, dates in several forms, codes, empty cells, header lines, a ragged last column.
"""
import json
import os
import random
import sys

FIRST = "John Mary Ann Peter Lucy Ahmed Mei Carlos Olga Noah Emma Liam Sofia Jan Eva Raj".split()
LAST = ("Smith Jones O'Brien van der Berg Garcia Nguyen Kowalski Brown Lee Müller Schmidt "
        "Rossi Dubois Silva Tanaka Andersson").split()
STREETS = "Main St|Oak Avenue|High Street|Elm Rd|Rue de la Paix|Baker St|Mill Lane|Park Blvd".split("|")
CITIES = "New York|Boston|San José|Paris|London|Berlin|Oslo|Rio de Janeiro|Austin|Leeds".split("|")
WORDS = "alpha beta gamma widget gadget spare part blue red large small kit box".split()


def name(r):
    parts = [r.choice(FIRST)]
    if r.random() < 0.2:
        parts.append(r.choice("ABCDEFGHJKLMNPRS") + ".")
    parts.append(r.choice(LAST))
    return " ".join(parts)


def address(r):
    text = f"{r.randint(1, 9999)} {r.choice(STREETS)}"
    if r.random() < 0.2:
        text += f" Apt {r.randint(1, 99)}{r.choice('AB ').strip()}"
    return text


def date(r, form):
    y, m, d = r.randint(1990, 2030), r.randint(1, 12), r.randint(1, 28)
    mon = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()[m - 1]
    return {
        "iso": f"{y:04}-{m:02}-{d:02}",
        "us": f"{m:02}/{d:02}/{y:04}",
        "eu": f"{d:02}.{m:02}.{y:04}",
        "mon": f"{d:02}-{mon}-{y:04}",
    }[form]


# A column: (label, maker, numeric, may be empty)
def column_kinds(r):
    form = r.choice(["iso", "us", "eu", "mon"])
    return [
        ("Name", name, False),
        ("Address", address, False),
        ("City", lambda r: r.choice(CITIES), False),
        ("Amount", lambda r: f"{r.uniform(0, 10 ** r.randint(1, 5)):.2f}", True),
        ("Qty", lambda r: str(r.randint(0, 10 ** r.randint(1, 4))), True),
        ("Date", lambda r, f=form: date(r, f), False),
        ("Code", lambda r: "".join(r.choice("ABCDEFGH") for _ in range(2)) + str(r.randint(1000, 9999)), False),
        ("Note", lambda r: " ".join(r.choice(WORDS) for _ in range(r.randint(1, 4))), False),
        ("Id", lambda r: str(r.randint(1, 999999)), True),
    ]


def pick_columns(r, low, high):
    kinds = column_kinds(r)
    count = r.randint(low, high)
    chosen = [r.choice(kinds) for _ in range(count)]
    # Names and numbers in most files, as real exports have them.
    if not any(c[2] for c in chosen):
        chosen[-1] = kinds[3]
    return chosen


def rows_for(r, columns, n, empty_share):
    rows = []
    for _ in range(n):
        row = []
        for label, make, numeric in columns:
            row.append("" if r.random() < empty_share else make(r))
        rows.append(row)
    return rows


def fixed_file(r):
    columns = pick_columns(r, 3, 8)
    n = r.randint(30, 600)
    rows = rows_for(r, columns, n, r.choice([0, 0, 0.05, 0.15]))
    header = r.random() < 0.6
    widths, gaps, aligns = [], [], []
    for i, (label, make, numeric) in enumerate(columns):
        longest = max([len(row[i]) for row in rows] + [len(label) if header else 1])
        widths.append(longest + r.choice([0, 0, 1, 2, 4]))
        aligns.append("R" if numeric else "L")
    # Columns touch only where right-aligned digits meet left-aligned letters, as in real files.
    for i in range(len(columns)):
        touching = (i + 1 < len(columns) and aligns[i] == "R" and columns[i + 1][0] in
                    ("Name", "City", "Note") and r.random() < 0.5)
        gaps.append(0 if touching or i + 1 == len(columns) else r.choice([1, 1, 2, 3]))
    if any(r2 == "" for row in rows for r2 in row):
        pass
    starts, at = [], 1
    for w, g in zip(widths, gaps):
        starts.append(at)
        at += w + g

    def render(values, header_line=False):
        out = ""
        for value, w, g, a in zip(values, widths, gaps, aligns):
            cell = value.ljust(w) if a == "L" or header_line else value.rjust(w)
            out += cell + " " * g
        return out.rstrip() if ragged else out

    ragged = r.random() < 0.7
    lines = []
    if header:
        lines.append(render([c[0] for c in columns], True))
        if r.random() < 0.3:
            lines.append(render(["-" * w for w in widths], True))
    head = len(lines)
    lines += [render(row) for row in rows]
    malformed = []
    for _ in range(r.choice([0, 0, 1, 2, 3])):
        i = r.randrange(head, len(lines))
        kind = r.choice(["shift", "cut", "garbage"])
        if kind == "shift":
            p = r.randrange(0, max(1, len(lines[i])))
            lines[i] = lines[i][:p] + "#" + lines[i][p:]
        elif kind == "cut":
            lines[i] = lines[i][: r.randrange(1, max(2, len(lines[i]) // 2))]
        else:
            lines[i] = "*** page break: continued ***"
        malformed.append(i)
    layout = "".join(f"{s},{w + (g if i + 1 < len(columns) else 0)}{',N' if c[2] else ''}\r\n"
                     for i, (s, w, g, c) in enumerate(zip(starts, widths, gaps, columns)))
    end = r.choice(["\r\n", "\n"])
    return end.join(lines) + end, layout, {"malformed": sorted(set(malformed)), "header": head}


DELIMITERS = [",", ",", ";", ";", "|", "\t", "\t", "::", ":", "~|~", "||", "^"]


def quote(value, delimiter, style):
    needs = delimiter in value or '"' in value
    if style == "always" or (style == "needed" and needs):
        return '"' + value.replace('"', '""') + '"'
    return value


def delimited_file(r):
    columns = pick_columns(r, 2, 9)
    delimiter = r.choice(DELIMITERS)
    rows = rows_for(r, columns, r.randint(20, 600), r.choice([0, 0.05, 0.2]))
    style = r.choice(["none", "none", "needed", "always"])
    if style != "none":
        for row in rows:  # text with the delimiter or a quote, which must be quoted
            if r.random() < 0.2:
                i = r.randrange(len(row))
                row[i] = r.choice([f"{name(r)}{delimiter} Jr", 'say "hi"', f"{r.choice(CITIES)}{delimiter} {r.choice(CITIES)}"])
    else:
        # Unquoted values never hold the delimiter.
        rows = [[v.replace(delimiter, " ") for v in row] for row in rows]
    lines = []
    if r.random() < 0.6:
        lines.append(delimiter.join(c[0] for c in columns))
    lines += [delimiter.join(quote(v, delimiter, style) for v in row) for row in rows]
    end = r.choice(["\r\n", "\n"])
    return end.join(lines) + end, {"delimiter": delimiter, "fields": len(columns)}


def main():
    out = sys.argv[1]
    seed, count = 28, 100
    for arg in sys.argv[2:]:
        if arg.startswith("--seed="):
            seed = int(arg[7:])
        elif arg.startswith("--count="):
            count = int(arg[8:])
    r = random.Random(seed)
    for kind in ("delimited", "fixed"):
        os.makedirs(os.path.join(out, kind), exist_ok=True)
    for i in range(count):
        text, truth = delimited_file(r)
        base = os.path.join(out, "delimited", f"{i:03}")
        open(base + ".txt", "w", encoding="utf-8", newline="").write(text)
        json.dump(truth, open(base + ".json", "w"))
        text, layout, truth = fixed_file(r)
        base = os.path.join(out, "fixed", f"{i:03}")
        # Byte positions are character positions only without multi-byte characters.
        open(base + ".txt", "w", encoding="latin-1", errors="replace", newline="").write(text)
        open(base + ".layout", "w", newline="").write(layout)
        json.dump(truth, open(base + ".json", "w"))
    # One file of each character set to name.
    os.makedirs(os.path.join(out, "charsets"), exist_ok=True)
    sample = "Name;City\r\nJosé Müller;Zürich\r\nRenée;Besançon\r\n"
    open(os.path.join(out, "charsets", "UTF-16LE.txt"), "wb").write(b"\xff\xfe" + sample.encode("utf-16-le"))
    open(os.path.join(out, "charsets", "UTF-8.txt"), "wb").write(b"\xef\xbb\xbf" + sample.encode("utf-8"))
    open(os.path.join(out, "charsets", "WINDOWS-1252.txt"), "wb").write(sample.encode("cp1252"))


if __name__ == "__main__":
    main()

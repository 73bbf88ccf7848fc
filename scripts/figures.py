#!/usr/bin/env python3
"""Writes a benchmark run's figures into the table of the last figures, the
rows between the lines <!-- figures: begin --> and <!-- figures: end --> of
docs/performance.md: the rows of that edition are replaced by the run's, in
the run's order; the other editions' rows stay.
    figures.py FILE EDITION [--table] < ROWS
ROWS is one line a figure, WHAT, MEASURED and BUDGET separated by tabs;
with --table, the tables a bench printed, whose columns stand apart by two
spaces or more, each from its header line (what, measured, budget) to the
first line that is not a row of three columns.
scripts/bench.sh (the desktop edition) and scripts/web.sh bench (the web
edition) run it at the end of a run."""
import datetime
import re
import sys

BEGIN, END = "<!-- figures: begin -->", "<!-- figures: end -->"
HEADER = ["| edition | what | measured | budget | run |", "| --- | --- | --- | --- | --- |"]


def cell(text):
    return text.replace("|", "\\|").strip()


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--table"]):
        sys.exit("usage: figures.py FILE EDITION [--table] < ROWS")
    path, edition = sys.argv[1], sys.argv[2]
    lines = sys.stdin.read().splitlines()
    if sys.argv[3:] == ["--table"]:
        rows, inside = [], False
        for l in lines:
            cells = re.split(r"\s{2,}", l.strip())
            if cells[:3] == ["what", "measured", "budget"]:
                inside = True
            elif inside and len(cells) >= 3:
                rows.append("\t".join(cells[:3]))
            else:
                inside = False
        if not rows:
            sys.exit("figures.py: no table with the header what, measured, budget")
        lines = rows
    day = datetime.date.today().isoformat()
    new = []
    for line in lines:
        if not line.strip():
            continue
        parts = line.split("\t")
        if len(parts) != 3:
            sys.exit("figures.py: not WHAT<tab>MEASURED<tab>BUDGET: %r" % line)
        new.append("| %s | %s | %s | %s | %s |" % (edition, *(cell(p) for p in parts), day))
    if not new:
        sys.exit("figures.py: no figures given")
    text = open(path, encoding="utf-8").read()
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        sys.exit("figures.py: %s has no one table between %s and %s" % (path, BEGIN, END))
    head, rest = text.split(BEGIN)
    table, tail = rest.split(END)
    rows = [r for r in table.strip().splitlines() if r.startswith("|") and r not in HEADER]
    kept, placed = [], False
    for r in rows:
        if r.split("|")[1].strip() == edition:
            if not placed:
                kept += new
                placed = True
        else:
            kept.append(r)
    if not placed:
        kept += new
    table = "\n".join(HEADER + kept)
    open(path, "w", encoding="utf-8").write(head + BEGIN + "\n" + table + "\n" + END + tail)
    print("figures.py: %d figures of the %s edition written into %s" % (len(new), edition, path))


if __name__ == "__main__":
    main()

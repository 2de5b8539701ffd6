#!/usr/bin/env python3
"""Writes FONT1.fnt, the stroke font the DXF import draws texts with, from the Hershey Simplex
Roman glyphs (rowmans.jhf of Debian's hershey-fonts-data).

Usage: make_font1.py [rowmans.jhf] [FONT1.fnt]

The .jhf file holds the printable ASCII characters 32 to 126 in order, one glyph a line: a
five-character number, a three-character count of coordinate pairs, then pairs of letters
whose distance from "R" is the coordinate; the first pair is the glyph's left and right edge,
" R" lifts the pen. Capitals stand from -12 to 9 (the baseline), so one unit of the font cell,
the text height, is 21 Hershey units: the cell's y runs down from 0 at the top of the capitals
to 1 at the baseline, and each glyph is centred across the cell's width of 1.
"""
import sys

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts/rowmans.jhf"
target = sys.argv[2] if len(sys.argv) > 2 else "FONT1.fnt"
UNIT = 21.0
BASELINE = 9


def glyphs(path):
    text = open(path, "rb").read().decode("ascii")
    pending = ""
    for raw in text.splitlines():
        line = pending + raw
        count = int(line[5:8])
        if len(line) - 8 < 2 * count:  # a glyph continued on the next line
            pending = line
            continue
        pending = ""
        yield line[8:8 + 2 * count]


def number(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def strokes(pairs):
    left, right = ord(pairs[0]) - 82, ord(pairs[1]) - 82
    middle = (left + right) / 2.0
    segments, last = [], None
    for k in range(2, len(pairs), 2):
        if pairs[k:k + 2] == " R":
            last = None
            continue
        x = 0.5 + (ord(pairs[k]) - 82 - middle) / UNIT
        y = 1 + (ord(pairs[k + 1]) - 82 - BASELINE) / UNIT
        if last is not None:
            segments.append(",".join(number(v) for v in (last[0], last[1], x, y)))
        last = (x, y)
    return ";".join(segments)


lines = ["%d:" % code for code in range(1, 256)]
for offset, pairs in enumerate(glyphs(source)):
    code = 32 + offset
    if code > 126:
        break
    lines[code - 1] = "%d:%s" % (code, strokes(pairs))
with open(target, "wb") as out:
    out.write("".join(line + "\r\n" for line in lines).encode("ascii"))

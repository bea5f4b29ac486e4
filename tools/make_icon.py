#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw the Tellomir program icon and write it as XPM and PNG files.

Usage: python3 tools/make_icon.py OUTDIR

Writes OUTDIR/tellomir.xpm (32 x 32) and OUTDIR/tellomir-64.xpm (64 x 64),
which the program builds in, and OUTDIR/tellomir-N.png for N = 32, 48, 64,
128 and 256, which are installed into the desktop's icon theme.  Every size
is rendered from the same geometry, which is described in a 32 x 32 unit
grid; a larger version samples that geometry at its own resolution instead
of blowing up the pixels of the small one.

The picture is a speech bubble (black outline, tail at the lower left,
yellow/white checker fill) holding navy quotation marks and four dotted
lines of "text".  Only colours of the classic 16-colour palette are used.
"""

import math
import os
import struct
import sys
import zlib

# Palette: XPM key character -> colour.  "None" is the transparent key.
PALETTE = {
    " ": "None",
    "k": "#000000",  # black: outline
    "n": "#000080",  # navy: quotes and text
    "y": "#FFFF00",  # yellow: fill
    "w": "#FFFFFF",  # white: fill
}

UNITS = 32          # geometry is described on a 32 x 32 grid
SUBSAMPLES = 4      # per pixel and axis, for shape coverage

# ---------------------------------------------------------------- geometry


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    """True if (x, y) lies in the rectangle with rounded corners."""
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_polygon(x, y, points):
    """Even-odd point-in-polygon test."""
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < xc:
                inside = not inside
    return inside


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# Bubble body: pixels 1..30 across, 2..23 down.
BODY = (1.0, 2.0, 31.0, 24.0, 6.0)
# Tail: leaves the bottom edge near the left and ends in the lower-left corner.
TAIL = [(2.5, 19.0), (13.0, 22.0), (7.0, 26.0), (2.5, 31.5)]


def in_bubble(x, y):
    return in_rounded_rect(x, y, *BODY) or in_polygon(x, y, TAIL)


def in_comma(x, y, cx, cy, flip):
    """One quotation-mark comma: a round blob with a tail.

    With flip False the tail rises to the upper right (an opening mark,
    like the top of a "6"); with flip True the shape is turned half way
    round, so the blob is on top and the tail hangs to the lower left.
    """
    if flip:
        x, y = 2 * cx - x, 2 * cy - y
    if in_circle(x, y, cx, cy, 1.6):
        return True
    tail = [(cx - 1.5, cy - 0.4), (cx - 0.6, cy - 2.4),
            (cx + 1.2, cy - 3.6), (cx + 1.4, cy - 3.0),
            (cx + 0.6, cy - 2.0), (cx + 0.9, cy - 0.6)]
    return in_polygon(x, y, tail)


def in_quotes(x, y):
    # Opening marks at the upper left, closing marks at the lower right.
    for cx, cy, flip in ((5.5, 8.0, False), (9.5, 8.0, False),
                         (22.5, 17.0, True), (26.5, 17.0, True)):
        if in_comma(x, y, cx, cy, flip):
            return True
    return False


# Text lines: (row, first column, last column) in units; dots every other unit.
TEXT_LINES = [(6, 14, 27), (10, 4, 27), (14, 4, 27), (18, 4, 19)]


def in_text(x, y):
    for row, first, last in TEXT_LINES:
        if row <= y < row + 1 and first <= x < last + 1:
            return math.floor(x) % 2 == 0
    return False

# --------------------------------------------------------------- rendering


def coverage(test, px, py, scale):
    """Fraction of pixel (px, py) at the given scale covered by a shape."""
    hits = 0
    for sy in range(SUBSAMPLES):
        for sx in range(SUBSAMPLES):
            x = (px + (sx + 0.5) / SUBSAMPLES) / scale
            y = (py + (sy + 0.5) / SUBSAMPLES) / scale
            if test(x, y):
                hits += 1
    return hits / SUBSAMPLES ** 2


def render(scale):
    size = round(UNITS * scale)
    inside = [[coverage(in_bubble, px, py, scale) >= 0.5
               for px in range(size)] for py in range(size)]

    def outside(px, py):
        if 0 <= px < size and 0 <= py < size:
            return not inside[py][px]
        return True

    # The outline is one unit wide, rounded to whole pixels: any bubble
    # pixel that has an outside pixel within that (Manhattan) distance.
    width = max(1, round(scale))
    near = [(dx, dy) for dx in range(-width, width + 1)
            for dy in range(-width, width + 1)
            if 0 < abs(dx) + abs(dy) <= width]

    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            if not inside[py][px]:
                row.append(" ")
            elif any(outside(px + dx, py + dy) for dx, dy in near):
                row.append("k")
            # A text dot that covers only part of a pixel (at scales that
            # are not whole numbers) still darkens it, so all dots come out
            # the same shape.
            elif (coverage(in_quotes, px, py, scale) >= 0.5
                  or coverage(in_text, px, py, scale) >= 0.25):
                row.append("n")
            else:
                row.append("y" if (px + py) % 2 == 0 else "w")
        rows.append("".join(row))
    return rows


def to_xpm(name, rows):
    used = sorted({c for row in rows for c in row})
    lines = ["/* XPM */", "static const char *%s[] = {" % name,
             '"%d %d %d 1",' % (len(rows[0]), len(rows), len(used))]
    lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
    lines += ['"%s",' % row for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def to_png(rows):
    """An 8-bit RGBA PNG, written with the standard library alone."""
    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body
                + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

    def rgba(key):
        colour = PALETTE[key]
        if colour == "None":
            return b"\0\0\0\0"
        return bytes.fromhex(colour[1:]) + b"\xff"

    # Each scan line starts with filter type 0 (none).
    raw = b"".join(b"\0" + b"".join(rgba(c) for c in row) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The sizes of the theme's icon folders, and the scale each is drawn at.
PNG_SIZES = (32, 48, 64, 128, 256)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: %s OUTDIR\n" % argv[0])
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    for filename, name, scale in (("tellomir.xpm", "tellomir", 1),
                                  ("tellomir-64.xpm", "tellomir_64", 2)):
        path = os.path.join(outdir, filename)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(to_xpm(name, render(scale)))
        print("wrote", path)
    for size in PNG_SIZES:
        path = os.path.join(outdir, "tellomir-%d.png" % size)
        with open(path, "wb") as f:
            f.write(to_png(render(size / UNITS)))
        print("wrote", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

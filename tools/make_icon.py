#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw the Tellomir program icon and write it as PNG, SVG and C++ files.

Usage: python3 tools/make_icon.py OUTDIR      (in the source tree: data/icons)
       python3 tools/make_icon.py --header HEADER      (the build does this)

The first form writes OUTDIR/tellomir-N.png for N = 16, 22, 24, 32, 48, 64,
128 and 256 and OUTDIR/tellomir.svg, which are committed and installed into
the desktop's icon theme.  The second writes HEADER, the 32 and 64 pixel
pictures as ARGB32 pixel arrays that the program builds in (a picture
compiled in needs no image reader at start-up); the build makes it in its
own folder.  Every
bitmap is rendered from the same geometry, which is described in a 32 x 32
unit grid; a larger version samples that geometry at its own resolution
instead of blowing up the pixels of the small one.  The SVG draws the same
geometry as vector shapes, in the same units.

The picture is a speech bubble (black outline, tail at the lower left,
yellow/white checker fill) holding navy quotation marks and four dotted
lines of "text".  Only colours of the classic 16-colour palette are used.
"""

import math
import os
import struct
import sys
import zlib

# Palette: key character -> colour.  "None" is the transparent key.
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


def comma_tail(cx, cy):
    """The tail of an opening comma whose blob is centred on (cx, cy)."""
    return [(cx - 1.5, cy - 0.4), (cx - 0.6, cy - 2.4),
            (cx + 1.2, cy - 3.6), (cx + 1.4, cy - 3.0),
            (cx + 0.6, cy - 2.0), (cx + 0.9, cy - 0.6)]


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
    tail = comma_tail(cx, cy)
    return in_polygon(x, y, tail)


# Opening marks at the upper left, closing marks at the lower right.
QUOTES = ((5.5, 8.0, False), (9.5, 8.0, False),
          (22.5, 17.0, True), (26.5, 17.0, True))


def in_quotes(x, y):
    for cx, cy, flip in QUOTES:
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


def argb(key):
    colour = PALETTE[key]
    if colour == "None":
        return 0
    return 0xFF000000 | int(colour[1:], 16)


def to_header(pictures):
    """A C++ header with one ARGB32 array per (name, rows) picture."""
    lines = ["// SPDX-License-Identifier: GPL-3.0-or-later",
             "// Generated by tools/make_icon.py from the icon's geometry; do not edit.",
             "#pragma once", "", "#include <cstdint>", "",
             "namespace programicon {"]
    for name, rows in pictures:
        size = len(rows)
        lines.append("")
        lines.append("// %d x %d pixels, row by row, as 0xAARRGGBB." % (size, size))
        lines.append("inline constexpr int %sSize = %d;" % (name, size))
        lines.append("inline constexpr std::uint32_t %s[%d * %d] = {" % (name, size, size))
        for row in rows:
            values = ["0x%08X," % argb(c) for c in row]
            for i in range(0, len(values), 8):
                lines.append("    " + " ".join(values[i:i + 8]))
        lines.append("};")
    lines += ["", "} // namespace programicon", ""]
    return "\n".join(lines)


def fmt(value):
    return ("%.4f" % value).rstrip("0").rstrip(".")


def bubble_outline():
    """The outline of the bubble, body and tail as one shape, as SVG path data.

    The tail's left edge leaves the body on its lower-left corner arc and its
    upper-right edge crosses the body's bottom edge; between those two points
    the outline follows the tail instead of the body.
    """
    left, top, right, bottom, r = BODY
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = TAIL
    # Where the tail's upper-right edge (b to c) crosses the bottom edge.
    cross_x = bx + (bottom - by) * (cx - bx) / (cy - by)
    # Where the tail's left edge (x = dx, upwards from d) meets the arc of
    # the lower-left corner, whose centre is (left + r, bottom - r).
    arc_y = (bottom - r) + math.sqrt(r * r - (dx - (left + r)) ** 2)
    return ("M {cx0} {b} H {r0} A {r} {r} 0 0 0 {rt} {b1} V {t1} "
            "A {r} {r} 0 0 0 {r0} {t} H {l0} A {r} {r} 0 0 0 {l} {t1} V {b1} "
            "A {r} {r} 0 0 0 {dx} {ay} L {dx} {dy} L {ccx} {ccy} Z").format(
        cx0=fmt(cross_x), b=fmt(bottom), r0=fmt(right - r), r=fmt(r),
        rt=fmt(right), b1=fmt(bottom - r), t1=fmt(top + r), t=fmt(top),
        l0=fmt(left + r), l=fmt(left), dx=fmt(dx), ay=fmt(arc_y), dy=fmt(dy),
        ccx=fmt(cx), ccy=fmt(cy))


def comma_shapes(cx, cy, flip):
    """One quotation-mark comma as SVG shapes, as in_comma() draws it."""
    tail = comma_tail(cx, cy)
    turn = ' transform="rotate(180 %s %s)"' % (fmt(cx), fmt(cy)) if flip else ""
    return ('<g%s><circle cx="%s" cy="%s" r="1.6"/><polygon points="%s"/></g>'
            % (turn, fmt(cx), fmt(cy),
               " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in tail)))


def to_svg():
    """The icon as vector shapes on the 32 x 32 unit grid.

    The fill is a checker of one-unit squares, as the 32 pixel bitmap shows
    it; the outline is a stroke two units wide along the bubble's edge,
    clipped to the bubble, so that one unit of it lies inside as in the
    bitmaps.
    """
    outline = bubble_outline()
    quotes = "\n    ".join(comma_shapes(cx, cy, flip) for cx, cy, flip in QUOTES)
    dots = []
    for row, first, last in TEXT_LINES:
        for x in range(first, last + 1):
            if x % 2 == 0:
                dots.append('<rect x="%d" y="%d" width="1" height="1"/>' % (x, row))
    return """<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- Drawn by tools/make_icon.py from the icon's geometry. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{u}" height="{u}" viewBox="0 0 {u} {u}">
  <title>Tellomir</title>
  <defs>
    <pattern id="dither" width="2" height="2" patternUnits="userSpaceOnUse">
      <rect width="2" height="2" fill="{y}"/>
      <rect x="1" width="1" height="1" fill="{w}"/>
      <rect y="1" width="1" height="1" fill="{w}"/>
    </pattern>
    <clipPath id="bubble"><path d="{outline}"/></clipPath>
  </defs>
  <path d="{outline}" fill="url(#dither)"/>
  <g fill="{n}">
    {quotes}
    {dots}
  </g>
  <path d="{outline}" fill="none" stroke="{k}" stroke-width="2" stroke-linejoin="round" clip-path="url(#bubble)"/>
</svg>
""".format(u=UNITS, y=PALETTE["y"], w=PALETTE["w"], n=PALETTE["n"], k=PALETTE["k"],
           outline=outline, quotes=quotes, dots="\n    ".join(dots))


# The sizes of the theme's icon folders; each is drawn at its own scale.
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The pictures built into the program: its natural size, and twice that for
# screens scaled by 2.
BUILT_IN = (("pixels32", 1), ("pixels64", 2))


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "ascii", "newline": "\n"})) as f:
        f.write(data)
    print("wrote", path)


def main(argv):
    if len(argv) == 3 and argv[1] == "--header":
        write(argv[2], to_header([(name, render(scale)) for name, scale in BUILT_IN]))
        return 0
    if len(argv) != 2 or argv[1].startswith("-"):
        sys.stderr.write("usage: %s OUTDIR | --header HEADER\n" % argv[0])
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    for size in PNG_SIZES:
        write(os.path.join(outdir, "tellomir-%d.png" % size), to_png(render(size / UNITS)))
    write(os.path.join(outdir, "tellomir.svg"), to_svg())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Builds the catalogue database the app ships, "RirudAdurove.sqlite".

The file holds the empty pack tables and the collage layouts for one to nine
cells. Each layout is written here as a tree of splits of the 320-unit design
square and turned into a frame string: cells joined by "|", each cell
"x_y_w_h" in whole design units, with a 7-unit margin to the square's edges
and 7 units between neighbours. Every layout is checked to tile the square
before anything is written.

usage: make_catalogue_db.py SCHEMA.sql OUTPUT.sqlite
"""

import os
import sqlite3
import sys

SIDE = 320
GAP = 7


def H(*children, weights=None):
    """Columns side by side, left to right."""
    return ("H", list(weights or [1] * len(children)), list(children))


def V(*children, weights=None):
    """Rows stacked, top to bottom."""
    return ("V", list(weights or [1] * len(children)), list(children))


C = None  # one cell


def row(n, **kw):
    return H(*([C] * n), **kw)


def column(n, **kw):
    return V(*([C] * n), **kw)


# The layouts per number of cells, in the order the layout strips show them.
# Cells are numbered depth first: left to right, top to bottom.
LAYOUTS = {
    1: [C],
    2: [row(2), column(2), row(2, weights=[1, 2]), row(2, weights=[2, 1]),
        column(2, weights=[1, 2]), column(2, weights=[2, 1])],
    3: [row(3), column(3),
        H(C, column(2)), H(column(2), C), V(C, row(2)), V(row(2), C),
        H(C, column(2), weights=[2, 1]), V(C, row(2), weights=[2, 1])],
    4: [V(row(2), row(2)), row(4), column(4),
        H(C, column(3), weights=[2, 1]), V(C, row(3), weights=[2, 1]),
        H(column(3), C, weights=[1, 2]), V(row(3), C, weights=[1, 2]),
        H(column(2, weights=[2, 1]), column(2, weights=[1, 2]))],
    5: [V(row(2), row(3)), V(row(3), row(2)), H(column(2), column(3)), H(column(3), column(2)),
        H(C, column(4), weights=[2, 1]), V(C, row(4), weights=[2, 1]),
        V(row(2), C, row(2), weights=[1, 2, 1]), H(column(2), C, column(2), weights=[1, 2, 1])],
    6: [V(row(3), row(3)), V(row(2), row(2), row(2)),
        V(H(C, column(2), weights=[2, 1]), row(3), weights=[2, 1]),
        V(row(4), row(2), weights=[1, 2]),
        H(V(C, row(2), weights=[2, 1]), column(3), weights=[2, 1]),
        V(row(3), C, row(2), weights=[1, 2, 1])],
    7: [V(row(3), row(4)), V(row(4), row(3)), V(row(2), row(3), row(2)),
        H(column(2), column(3), column(2)),
        V(C, row(3), row(3), weights=[2, 1, 1]), V(row(3), C, row(3), weights=[1, 2, 1])],
    8: [V(row(4), row(4)), V(row(2), row(2), row(2), row(2)), V(row(3), row(2), row(3)),
        V(row(2), row(3), row(3), weights=[2, 1, 1]), H(column(3), column(2), column(3)),
        V(H(C, column(2), weights=[2, 1]), row(5))],
    9: [V(row(3), row(3), row(3)), V(row(2), row(3), row(4)), V(row(4), C, row(4)),
        V(H(C, column(2), weights=[2, 1]), row(3), row(3), weights=[2, 1, 1]),
        H(column(2), column(3), column(4)), V(row(2), row(5), row(2))],
}


def tiles(node, x0, y0, x1, y1):
    """The cells of `node` as edge-to-edge tiles [x0, x1) x [y0, y1). Each
    tile holds the gap on its left and top side (and the margin on the
    square's right and bottom edge); what is left of a region after its gaps
    is shared out by the weights, so cells of equal weight get equal sizes
    within a unit."""
    if node is None:
        return [(x0, y0, x1, y1)]
    kind, weights, children = node
    total = sum(weights)
    lo, hi = (x0, x1) if kind == "H" else (y0, y1)
    content = hi - lo - GAP * len(children) - (GAP if hi == SIDE else 0)
    out, acc, start = [], 0, lo
    for index, (weight, child) in enumerate(zip(weights, children)):
        share = round(content * (acc + weight) / total) - round(content * acc / total)
        acc += weight
        last = index == len(children) - 1
        end = hi if last else start + GAP + share
        if kind == "H":
            out += tiles(child, start, y0, end, y1)
        else:
            out += tiles(child, x0, start, x1, end)
        start = end
    return out


def cell(tile):
    """A tile's cell: the gap is taken from its left and top sides, and the
    margin from the square's right and bottom edges as well."""
    x0, y0, x1, y1 = tile
    w = x1 - x0 - GAP - (GAP if x1 == SIDE else 0)
    h = y1 - y0 - GAP - (GAP if y1 == SIDE else 0)
    return (x0 + GAP, y0 + GAP, w, h)


def check_tiling(count, tile_list):
    if len(tile_list) != count:
        raise SystemExit(f"layout for {count} cells has {len(tile_list)}")
    area = 0
    for i, (ax0, ay0, ax1, ay1) in enumerate(tile_list):
        if not (0 <= ax0 < ax1 <= SIDE and 0 <= ay0 < ay1 <= SIDE):
            raise SystemExit(f"tile {tile_list[i]} leaves the square")
        if ax1 - ax0 < 3 * GAP or ay1 - ay0 < 3 * GAP:
            raise SystemExit(f"tile {tile_list[i]} is too small")
        area += (ax1 - ax0) * (ay1 - ay0)
        for bx0, by0, bx1, by1 in tile_list[i + 1:]:
            if ax0 < bx1 and bx0 < ax1 and ay0 < by1 and by0 < ay1:
                raise SystemExit(f"tiles {tile_list[i]} and {(bx0, by0, bx1, by1)} overlap")
    if area != SIDE * SIDE:
        raise SystemExit(f"a layout for {count} cells leaves gaps")


def frame_string(node, count):
    tile_list = tiles(node, 0, 0, SIDE, SIDE)
    check_tiling(count, tile_list)
    return "|".join("_".join(str(v) for v in cell(t)) for t in tile_list)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    schema_path, output = sys.argv[1], sys.argv[2]
    rows = [(frame_string(node, count), count) for count, nodes in LAYOUTS.items() for node in nodes]
    if len(set(r[0] for r in rows)) != len(rows):
        raise SystemExit("two layouts are the same")

    temporary = output + ".tmp"
    if os.path.exists(temporary):
        os.remove(temporary)
    db = sqlite3.connect(temporary)
    with open(schema_path, encoding="utf-8") as schema:
        db.executescript(schema.read())
    db.executemany("INSERT INTO RirudAduroveFrame (iPhoneFrame, TypeID) VALUES (?, ?)", rows)
    db.commit()
    db.close()
    os.replace(temporary, output)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes two mixed drawings with Debian's python3-ezdxf, the same every time (a fixed seed):
mixed_R12.dxf (lines, arcs, circles, points, 2D polylines with bulges, texts) and
mixed_R2000.dxf (the same and LWPOLYLINEs with bulges, ellipses whole and in part, splines by
control points, by weights and by fit points, MTEXT, entities with their normal pointing down,
numbers small enough for exponent form and far from the origin), over layers "0", "3", "3RD",
"WALLS" and "20".

Usage: make_mixed.py OUTDIR
"""
import math
import random
import sys

import ezdxf

out = sys.argv[1]
LAYERS = ["0", "3", "3RD", "WALLS", "20", "7"]


def common(msp, r, n):
    down = {"extrusion": (0, 0, -1)}
    for k in range(n):
        layer = {"layer": random.choice(LAYERS)}
        x, y = r() * 300 - 50, r() * 200 - 20
        kind = k % 7
        if kind == 0:
            msp.add_line((x, y), (x + r() * 5, y - r() * 5), dxfattribs=layer)
        elif kind == 1:
            msp.add_arc((x, y), 0.01 + r() * 8, r() * 360, r() * 360, dxfattribs=layer)
        elif kind == 2:
            attribs = dict(layer, **down) if k % 3 == 0 else layer
            msp.add_circle((x, y), 0.1 + r() * 3, dxfattribs=attribs)
        elif kind == 3:
            msp.add_point((x, y), dxfattribs=layer)
        elif kind == 4:
            pts = [(x + r() * 4, y + r() * 4, r() * 2 - 1 if k % 2 else 0) for _ in range(2 + k % 5)]
            msp.add_polyline2d(pts, format="xyb", close=k % 3 == 0, dxfattribs=layer)
        elif kind == 5:
            attribs = dict(layer, **down) if k % 4 == 1 else layer
            msp.add_arc((x, y), 0.5 + r() * 2, r() * 360, r() * 360, dxfattribs=attribs)
        else:
            msp.add_text("AB 12", dxfattribs=dict(layer, insert=(x, y), height=0.2 + r()))


def newer(msp, r, n):
    for k in range(n):
        layer = {"layer": random.choice(LAYERS)}
        x, y = r() * 300 - 50, r() * 200 - 20
        kind = k % 6
        if kind == 0:
            pts = [(x + r() * 4, y + r() * 4, 0, 0, r() * 2 - 1 if k % 2 else 0) for _ in range(2 + k % 6)]
            msp.add_lwpolyline(pts, format="xyseb", close=k % 4 == 0, dxfattribs=layer)
        elif kind == 1:
            axis = (1 + r() * 3, r() * 2 - 1)
            if k % 3 == 0:
                msp.add_ellipse((x, y), major_axis=axis, ratio=0.2 + r() * 0.8, dxfattribs=layer)
            else:
                msp.add_ellipse((x, y), major_axis=axis, ratio=0.2 + r() * 0.8, start_param=r() * 6,
                                end_param=r() * 12 - 3, dxfattribs=layer)
        elif kind == 2:
            pts = [(x + j + r(), y + r() * 3) for j in range(4 + k % 4)]
            if k % 3 == 0:
                msp.add_rational_spline(pts, [0.5 + r() for _ in pts], dxfattribs=layer)
            else:
                msp.add_open_spline(pts, degree=2 + k % 2, dxfattribs=layer)
        elif kind == 3:
            msp.add_spline([(x + j + r(), y + r() * 3) for j in range(3 + k % 5)], dxfattribs=layer)
        elif kind == 4:
            msp.add_mtext("note", dxfattribs=dict(layer, insert=(x, y)))
        else:
            # Numbers at the edges of their forms: tiny, in exponent form, and far out.
            msp.add_line((x * 1e-7, y * 1e-6), (1e-5 * r(), -2.5e-5), dxfattribs=layer)
            msp.add_line((123456.789 + x, -98765.4321 - y), (123457.5, -98760.25), dxfattribs=layer)


for version in ("R12", "R2000"):
    random.seed(4711)
    r = random.random
    doc = ezdxf.new(version)
    for name in LAYERS:
        if name not in doc.layers:
            doc.layers.add(name)
    msp = doc.modelspace()
    common(msp, r, 1400)
    if version != "R12":
        newer(msp, r, 600)
    doc.saveas(f"{out}/mixed_{version}.dxf")

#!/usr/bin/env python3
"""Writes the DXF drawings of the import's geometry table with Debian's python3-ezdxf, and beside
them geometry.tsv: per drawing its name, total length, width and height as ezdxf itself reads
the drawing (every entity made a path with ezdxf.path in the drawing's own coordinates,
flattened to a millionth and seen from above, on the XY plane). Drawings of texts go with
texts.tsv: per drawing its name, the box the texts occupy as ezdxf.bbox reads it (min x, min y,
max x, max y) and the text height. fragment.dxf holds a LINE alone, without any section.

Usage: make_geometry.py OUTDIR
"""
import io
import math
import sys

import ezdxf
from ezdxf import bbox, path
from ezdxf.enums import TextEntityAlignment
from ezdxf.lldxf.tagwriter import TagWriter

out = sys.argv[1]
rows = []


def measure(msp):
    """Total length and the bounding box of every entity's path, flattened finely."""
    total, xs, ys = 0.0, [], []
    for e in msp:
        p = path.make_path(e)
        pts = [v.vec2 for v in p.flattening(distance=1e-6)]
        total += sum(pts[k].distance(pts[k + 1]) for k in range(len(pts) - 1))
        xs += [v.x for v in pts]
        ys += [v.y for v in pts]
    return total, max(xs) - min(xs), max(ys) - min(ys)


def case(name, version="R2000"):
    def wrap(build):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        build(msp, doc)
        doc.saveas(f"{out}/{name}.dxf")
        rows.append((name, *measure(msp)))
        return build
    return wrap


@case("origin_plate")
def _(msp, doc):
    # A 40 x 20 plate drawn from the origin.
    for a, b in [((0, 0), (40, 0)), ((40, 0), (40, 20)), ((40, 20), (0, 20)), ((0, 20), (0, 0))]:
        msp.add_line(a, b)


@case("tool_sort")
def _(msp, doc):
    # The arc on layer 0 starts where a line of layer 20 ended.
    doc.layers.add("20")
    msp.add_line((0, 0), (0, 10), dxfattribs={"layer": "0"})
    msp.add_line((0, 10), (10, 10), dxfattribs={"layer": "20"})
    msp.add_arc((10, 5), 5, 90, 270, dxfattribs={"layer": "0"})


@case("bulge_lwpolyline")
def _(msp, doc):
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, 0), (10, 5, 0, 0, -0.4), (0, 5)], format="xyseb", close=True)


@case("bulge_polyline", "R12")
def _(msp, doc):
    pl = msp.add_polyline2d([(0, 0), (10, 0), (10, 5), (0, 5)], close=False)
    pl.vertices[0].dxf.bulge = 0.5
    pl.vertices[2].dxf.bulge = -1


@case("spline_control")
def _(msp, doc):
    msp.add_open_spline([(0, 0), (3, 8), (7, -4), (12, 6), (15, 0)], degree=3)


@case("spline_rational")
def _(msp, doc):
    msp.add_rational_spline([(0, 0), (5, 10), (10, 0), (15, 5)], weights=[1, 3, 0.5, 1], degree=3)


@case("spline_fit")
def _(msp, doc):
    msp.add_spline([(0, 0), (2, 3), (5, 4), (8, 2), (10, 5)])


@case("extrusion_down")
def _(msp, doc):
    msp.add_line((0, 0), (20, 0))
    down = {"extrusion": (0, 0, -1)}
    msp.add_arc((5, 5), 2, 0, 90, dxfattribs=down)
    msp.add_circle((8, 3), 1.5, dxfattribs=down)
    e = msp.add_ellipse((14, 4), major_axis=(3, 0), ratio=0.5, start_param=0, end_param=math.pi / 2)
    e.dxf.extrusion = (0, 0, -1)


@case("far_away")
def _(msp, doc):
    x, y = 500000, 300000
    msp.add_line((x + 0.001, y + 0.002), (x + 0.124, y + 0.002))
    msp.add_line((x + 0.124, y + 0.002), (x + 0.124, y + 0.069))


@case("ellipse_part")
def _(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(4, 2), ratio=0.4, start_param=1, end_param=4)


@case("mixed_r12", "R12")
def _(msp, doc):
    msp.add_circle((0, 0), 3)
    msp.add_arc((10, 0), 2, 30, 300)
    msp.add_line((-3, -5), (12, 4))


@case("ellipse_full")
def _(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)


TILTED = {"extrusion": (0.021, 0.324, 0.946)}


@case("polyline_tilted", "R12")
def _(msp, doc):
    # A closed outline in a plane tilted as CAD programs leave a part drawn on a sloped face.
    msp.add_polyline2d([(0, 0), (10, 0), (10, 5), (0, 5)], close=True, dxfattribs=TILTED)


@case("curves_tilted")
def _(msp, doc):
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 5)], format="xyseb",
                       dxfattribs=dict(TILTED, elevation=2))
    msp.add_circle((20, 5, 3), 4, dxfattribs={"extrusion": (0.6, 0.0, 0.8)})
    msp.add_arc((0, 20, 1), 5, 30, 250, dxfattribs={"extrusion": (0.0, -0.01, 0.99995)})
    # The major axis lies in the plane the normal gives.
    msp.add_ellipse((30, 30, 2), major_axis=(3, 0, -0.3 / 0.97), ratio=0.4,
                    dxfattribs={"extrusion": (0.1, -0.2, 0.97)})


text_rows = []


def text_case(name):
    def wrap(build):
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        height = build(msp)
        doc.saveas(f"{out}/{name}.dxf")
        box = bbox.extents(msp)
        text_rows.append((name, box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y, height))
        return build
    return wrap


@text_case("text_plain")
def _(msp):
    msp.add_text("H", dxfattribs={"height": 10}).set_placement((0, 0))
    return 10


@text_case("text_rotated")
def _(msp):
    msp.add_text("AB", dxfattribs={"height": 10, "rotation": 90}).set_placement((0, 0))
    return 10


@text_case("text_centred")
def _(msp):
    msp.add_text("AB", dxfattribs={"height": 2}).set_placement((10, 5), align=TextEntityAlignment.MIDDLE_CENTER)
    return 2


def fragment():
    doc = ezdxf.new("R12")
    line = doc.modelspace().add_line((0, 0), (5, 0))
    text = io.StringIO()
    line.export_dxf(TagWriter(text, write_handles=False, dxfversion=doc.dxfversion))
    with open(f"{out}/fragment.dxf", "w") as f:
        f.write(text.getvalue() + "  0\nEOF\n")


fragment()

with open(f"{out}/geometry.tsv", "w") as f:
    for name, length, w, h in rows:
        f.write(f"{name}\t{length!r}\t{w!r}\t{h!r}\n")
with open(f"{out}/texts.tsv", "w") as f:
    for row in text_rows:
        f.write("\t".join(str(v) for v in row) + "\n")

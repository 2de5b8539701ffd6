#!/usr/bin/env python3
"""Writes the DXF drawings the import tests read, with Debian's python3-ezdxf.

Usage: make_dxf.py OUTDIR   (one file per case and DXF version: NAME_R12.dxf, NAME_R2000.dxf)
"""
import math
import sys

import ezdxf

out = sys.argv[1]


def save(name, version, build):
    doc = ezdxf.new(version)
    build(doc.modelspace(), doc)
    doc.saveas(f"{out}/{name}_{version}.dxf")
    return doc


def lines(msp, doc):
    msp.add_line((0, 0), (1, 0))
    msp.add_line((1, 0), (1, 1))


def arc(msp, doc):
    msp.add_arc((5, 5), 1, 0, 90)


def circle(msp, doc):
    msp.add_circle((2, 2), 1)


def point(msp, doc):
    msp.add_point((3, 4))


def closed_polyline(msp, doc):
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True)


def open_polyline(msp, doc):
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])


def layers(msp, doc):
    for name in ("0", "WALLS", "20"):
        doc.layers.add(name) if name not in doc.layers else None
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "0"})
    msp.add_line((0, 1), (1, 1), dxfattribs={"layer": "WALLS"})
    msp.add_line((0, 2), (1, 2), dxfattribs={"layer": "20"})


def text(msp, doc):
    msp.add_text("AB", dxfattribs={"insert": (10, 5), "height": 2})


def ellipse_round(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(2, 0), ratio=1)


def ellipse_half_ratio(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(2, 0), ratio=0.5)


def ellipse_part(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(2, 0), ratio=0.5, start_param=0, end_param=math.pi)


def spline(msp, doc):
    msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)])


def unsupported(msp, doc):
    msp.add_lwpolyline([(0, 0), (1, 0)])
    msp.add_mtext("note")
    msp.add_line((0, 0), (1, 0))


both = [lines, arc, circle, point, closed_polyline, open_polyline, layers, text]
newer = [ellipse_round, ellipse_half_ratio, ellipse_part, spline, unsupported]
for case in both:
    save(case.__name__, "R12", case)
    save(case.__name__, "R2000", case)
for case in newer:
    save(case.__name__, "R2000", case)
doc = ezdxf.new("R2000")
lines(doc.modelspace(), doc)
doc.saveas(f"{out}/binary_R2000.dxf", fmt="bin")

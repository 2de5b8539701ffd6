#include "gcode/dxfdrawer.h"

#include "core/numbers.h"
#include "gcode/strokefont.h"

#include <cmath>

namespace DxfImport {

DxfDrawer::DxfDrawer(const ImportSettings &s, bool points, FontSource font)
    : m_s(s)
    , m_points(points)
    , m_fontSource(std::move(font))
    , m_lines(s.unitsFormat)
{ }

void DxfDrawer::reportDropped(QStringList &dropped) const
{
    for (const auto &[type, count] : m_unknown)
        dropped << QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(type));
    for (const auto &[layer, count] : m_skippedLayers)
        dropped << QStringLiteral("%1 entities of layer %2").arg(count).arg(QString::fromLatin1(layer));
    if (m_textsWithoutFont > 0)
        dropped << QStringLiteral("%1 TEXT (no stroke font FONT1.fnt)").arg(m_textsWithoutFont);
}

void DxfDrawer::move(bool penDown, double x, double y)
{
    if (!m_points)
        m_lines.move(penDown, x, y);
    m_x = x;
    m_y = y;
    m_at = true;
}
void DxfDrawer::moveTo(double x, double y)
{
    if (!m_at || x != m_x || y != m_y)
        rapid(x, y);
}
void DxfDrawer::circleOrArc(double ex, double ey, double cx, double cy, bool clockwise)
{
    if (!m_points)
        m_lines.arc(clockwise, ex, ey, cx, cy);
    m_x = ex;
    m_y = ey;
    m_at = true;
}
// A polyline segment to (x, y) with the bulge of the vertex it leaves: the tangent of a
// quarter of the included angle, positive counter-clockwise.
void DxfDrawer::segment(double x, double y, double bulge)
{
    const double dx = x - m_x, dy = y - m_y;
    if (bulge == 0 || !std::isfinite(bulge) || (dx == 0 && dy == 0)) {
        feed(x, y);
        return;
    }
    const double f = (1 - bulge * bulge) / (4 * bulge);
    const double cx = (m_x + x) / 2 - f * dy, cy = (m_y + y) / 2 + f * dx;
    if (!std::isfinite(cx) || !std::isfinite(cy)) {
        feed(x, y);
        return;
    }
    circleOrArc(x, y, cx, cy, bulge > 0);
}
// A polyline segment of a tilted plane from a to b with a's bulge, in the plane's own
// coordinates: its arc drawn as feeds of at most a degree.
void DxfDrawer::tiltedSegment(const Ocs &ocs, double z, const Vertex &a, const Vertex &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double bulge = a.bulge;
    int steps = 1;
    double cx = 0, cy = 0, sweep = 0;
    if (bulge != 0 && std::isfinite(bulge) && (dx != 0 || dy != 0)) {
        const double f = (1 - bulge * bulge) / (4 * bulge);
        cx = (a.x + b.x) / 2 - f * dy;
        cy = (a.y + b.y) / 2 + f * dx;
        sweep = 4 * std::atan(bulge);
        if (std::isfinite(cx) && std::isfinite(cy))
            steps = std::max(1, int(std::ceil(std::fabs(sweep) * 180 / M_PI)));
    }
    const double a0 = std::atan2(a.y - cy, a.x - cx), r = std::hypot(a.x - cx, a.y - cy);
    for (int k = 1; k <= steps; ++k) {
        double x = b.x, y = b.y;
        if (k < steps) {
            const double t = a0 + sweep * k / steps;
            x = cx + r * std::cos(t);
            y = cy + r * std::sin(t);
        }
        const auto [px, py] = ocs.xy(x, y, z);
        feed(px, py);
    }
}
void DxfDrawer::pointLine(double x, double y)
{
    if (m_points)
        m_pointList += Numbers::format(float(x), m_s.unitsFormat).toLatin1() + ','
            + Numbers::format(float(y), m_s.unitsFormat).toLatin1() + ',' + QByteArray::number(m_tool) + "\r\n";
}

void DxfDrawer::draw(DxfEntity &e)
{
    const Entity type = e.entity;
    if (type == Entity::None)
        return;
    const bool known = type != Entity::Other;
    if (!m_s.allLayers && (e.layer < 1 || e.layer > 16)) {
        if (known && type != Entity::Vertex && type != Entity::Seqend)
            ++m_skippedLayers[e.layerName];
        if (type == Entity::Polyline)
            m_inPolyline = false;
        return;
    }
    if (!known) {
        ++m_unknown[e.type];
        return;
    }
    if ((type == Entity::Vertex || type == Entity::Seqend) && !m_inPolyline)
        return;
    const int layer = qBound(1, e.layer, 16);
    if (type != Entity::Vertex && type != Entity::Seqend && layer != m_tool) {
        m_tool = layer;
        if (!m_points)
            m_lines.toolChange(m_tool);
    }
    // An entity whose normal points down (extrusion 0, 0, -1) lies mirrored in X, its arcs
    // turning the other way; one in a tilted plane is drawn as its projection, its curves as
    // feeds.
    const Ocs ocs = Ocs::of(e.g210, e.g220, e.g230);
    const double flip = ocs.flip;
    if (!ocs.flat && (type == Entity::Arc || type == Entity::Circle)) {
        if (type == Entity::Circle)
            pointLine(ocs.xy(e.g10, e.g20, e.g30));
        if (m_points)
            return;
        double a = 0, b = 360;
        if (type == Entity::Arc) {
            a = std::fmod(e.g50, 360.0);
            b = std::fmod(e.g51, 360.0);
            if (b <= a)
                b += 360;
        }
        if (!std::isfinite(a + b + e.g10 + e.g20 + e.g30 + e.g40)) {
            ++m_unknown[type == Entity::Arc ? "ARC (not finite)" : "CIRCLE (not finite)"];
            return;
        }
        const int steps = std::max(1, int(std::ceil(b - a)));
        for (int k = 0; k <= steps; ++k) {
            const double t = (a + (b - a) * k / steps) * M_PI / 180;
            const auto [x, y] = ocs.xy(e.g10 + e.g40 * std::cos(t), e.g20 + e.g40 * std::sin(t), e.g30);
            if (k == 0)
                moveTo(x, y);
            else
                feed(x, y);
        }
    } else if (type == Entity::Arc) {
        const double a = e.g50 * M_PI / 180, b = e.g51 * M_PI / 180;
        const double cx = flip * e.g10, cy = e.g20;
        const double sx = cx + flip * e.g40 * std::cos(a), sy = cy + e.g40 * std::sin(a);
        const double ex = cx + flip * e.g40 * std::cos(b), ey = cy + e.g40 * std::sin(b);
        if (m_points)
            return;
        moveTo(sx, sy);
        circleOrArc(ex, ey, cx, cy, flip > 0);
    } else if (type == Entity::Circle) {
        const double cx = flip * e.g10, cy = e.g20;
        pointLine(cx, cy);
        if (m_points)
            return;
        const double sx = cx, sy = cy - e.g40;
        moveTo(sx, sy);
        circleOrArc(sx, sy, cx, cy, flip > 0);
    } else if (type == Entity::Polyline) {
        // Meshes and polyface meshes are no outline.
        if (e.g70 & (16 | 64)) {
            ++m_unknown["POLYLINE (mesh)"];
            m_inPolyline = false;
            return;
        }
        m_inPolyline = true;
        m_firstPoint = true;
        m_closed = (e.g70 & 1) != 0;
        // A 3D polyline's vertices are the drawing's own points.
        m_polyOcs = e.g70 & 8 ? Ocs {} : ocs;
        m_polyZ = e.g30;
        m_polyFlip = m_polyOcs.flip;
        m_bulge = 0;
    } else if (type == Entity::Vertex) {
        if (e.g70 & 16)
            return; // a spline frame's control point, not on the curve
        if (!m_polyOcs.flat) {
            const Vertex v { e.g10, e.g20, e.has42 ? e.g42 : 0 };
            if (m_firstPoint) {
                const auto [x, y] = m_polyOcs.xy(v.x, v.y, m_polyZ);
                rapid(x, y);
                m_firstOcs = v;
            } else {
                tiltedSegment(m_polyOcs, m_polyZ, m_lastOcs, v);
            }
            m_lastOcs = v;
            m_firstPoint = false;
            return;
        }
        const double x = m_polyFlip * e.g10, y = e.g20;
        if (m_firstPoint) {
            rapid(x, y);
            m_firstX = x;
            m_firstY = y;
        } else {
            segment(x, y, m_bulge);
        }
        m_bulge = e.has42 ? m_polyFlip * e.g42 : 0;
        m_firstPoint = false;
    } else if (type == Entity::Seqend) {
        if (m_closed && !m_firstPoint && !m_polyOcs.flat)
            tiltedSegment(m_polyOcs, m_polyZ, m_lastOcs, m_firstOcs);
        else if (m_closed && !m_firstPoint)
            segment(m_firstX, m_firstY, m_bulge);
        m_closed = false;
        m_inPolyline = false;
    } else if (type == Entity::LwPolyline) {
        if (m_points || e.vertices.empty())
            return;
        if (!ocs.flat) {
            const auto [x, y] = ocs.xy(e.vertices[0].x, e.vertices[0].y, e.g38);
            rapid(x, y);
            for (size_t k = 1; k < e.vertices.size(); ++k)
                tiltedSegment(ocs, e.g38, e.vertices[k - 1], e.vertices[k]);
            if (e.g70 & 1)
                tiltedSegment(ocs, e.g38, e.vertices.back(), e.vertices[0]);
            return;
        }
        rapid(flip * e.vertices[0].x, e.vertices[0].y);
        for (size_t k = 1; k < e.vertices.size(); ++k)
            segment(flip * e.vertices[k].x, e.vertices[k].y, flip * e.vertices[k - 1].bulge);
        if (e.g70 & 1)
            segment(flip * e.vertices[0].x, e.vertices[0].y, flip * e.vertices.back().bulge);
    } else if (type == Entity::Line) {
        if (m_points)
            return;
        moveTo(e.g10, e.g20);
        feed(e.g11, e.g21);
    } else if (type == Entity::Point) {
        pointLine(e.g10, e.g20);
        if (m_points)
            return;
        moveTo(e.g10, e.g20);
        feed(e.g10, e.g20);
    } else if (type == Entity::Text) {
        if (!m_points)
            strokeText(e, ocs);
    } else if (type == Entity::Ellipse) {
        if (m_points)
            return;
        ellipse(e);
    } else if (type == Entity::Spline) {
        if (!m_points)
            spline(e);
    }
}

// A TEXT as strokes of the stroke font. Its cells are h wide (times the width factor, 41)
// and its capitals stand h tall on the baseline (the font's y 1), which passes through the
// insertion point (10, 20); 50 turns it about that point, 51 slants it, 71 writes it
// backwards (2) or upside down (4). 72 and 73 align it on the point 11, 21 instead: left,
// centre, right, aligned between the two points, middle, fitted between them; baseline,
// bottom, middle, top. Mirror X Text and Mirror Y Text mirror the strokes about the
// baseline's start.
void DxfDrawer::strokeText(const DxfEntity &e, const Ocs &ocs)
{
    if (!m_fontLoaded) {
        m_font = m_fontSource ? m_fontSource() : nullptr;
        m_fontLoaded = true;
    }
    if (!m_font) {
        ++m_textsWithoutFont;
        return;
    }
    const QByteArray &text = e.text;
    const double h = e.g40;
    const double width = e.has41 && e.g41 > 0 && std::isfinite(e.g41) ? e.g41 : 1;
    const double slant = e.has51 && std::isfinite(e.g51) ? std::tan(e.g51 * M_PI / 180) : 0;
    const int flags = e.has71 ? e.g71 : 0;
    const double sx = (m_s.mirrorXText ? -1 : 1) * (flags & 2 ? -1 : 1);
    const double sy = (m_s.mirrorYText ? 1 : -1) * (flags & 4 ? -1 : 1);
    const double length = double(text.size()) * h * width; // along the baseline
    double rotation = e.has50 ? e.g50 * M_PI / 180 : 0;
    double scaleX = 1, scaleY = 1;
    double anchorX = 0, anchorY = 0; // the aligned point, in the text's own axes
    double px = e.g10, py = e.g20;
    const bool between = (e.g72 == 3 || e.g72 == 5) && e.has11 && (e.g11 != e.g10 || e.g21 != e.g20);
    if (between) {
        // Aligned or fitted from the first point to the second: the text's direction and
        // length come from them; aligned keeps its proportions.
        rotation = std::atan2(e.g21 - e.g20, e.g11 - e.g10);
        if (length > 0) {
            scaleX = std::hypot(e.g11 - e.g10, e.g21 - e.g20) / length;
            scaleY = e.g72 == 3 ? scaleX : 1;
        }
    } else if (e.g72 != 0 || e.g73 != 0) {
        static const double along[] = { 0, 0.5, 1, 0, 0.5, 0 };
        anchorX = sx * length * (e.g72 >= 0 && e.g72 <= 5 ? along[e.g72] : 0);
        static const double up[] = { 0, -0.5, 0.5, 1 };
        anchorY = sy * h * (e.g72 == 4 ? 0.5 : e.g73 >= 0 && e.g73 <= 3 ? up[e.g73] : 0);
        if (e.has11) {
            px = e.g11;
            py = e.g21;
        }
    }
    const double c = std::cos(rotation), s = std::sin(rotation);
    const auto place = [&](double lx, double ly) {
        lx = lx + ly * slant;
        lx = lx * scaleX - anchorX;
        ly = ly * scaleY - anchorY;
        return ocs.xy(px + lx * c - ly * s, py + lx * s + ly * c, e.g30);
    };
    const double advance = h * width;
    double ox = 0;
    for (const char ch : text) {
        const Result<QList<FontSegment>> segs = m_font->GetCharSegments(uchar(ch), true, 0);
        if (segs && !segs->isEmpty()) {
            double lastX = 0, lastY = 0;
            bool first = true;
            for (const FontSegment &g : *segs) {
                const double x1 = ox + sx * g.x1 * advance, y1 = sy * (1 - g.y1) * h;
                const double x2 = ox + sx * g.x2 * advance, y2 = sy * (1 - g.y2) * h;
                if (first || x1 != lastX || y1 != lastY) {
                    const auto [x, y] = place(x1, y1);
                    rapid(x, y);
                }
                const auto [x, y] = place(x2, y2);
                feed(x, y);
                lastX = x2;
                lastY = y2;
                first = false;
            }
        }
        ox += sx * advance;
    }
}

// An ELLIPSE: centre 10, 20, 30 and the end of its major axis 11, 21, 31 relative to it, in
// the drawing's own axes; the minor axis runs along the normal times the major axis, the
// ratio (40) of its length, so that the parameter turns counter-clockwise about the normal. Drawn from the start
// parameter (41) to the end parameter (42) by steps of at most a degree, a whole ellipse
// ending where it began; a whole circle in the drawing's plane is one arc.
void DxfDrawer::ellipse(const DxfEntity &e)
{
    const Ocs plane = Ocs::of(e.g210, e.g220, e.g230);
    const double *n = plane.n;
    const double ratio = e.g40;
    const double major[3] = { e.g11, e.g21, e.g31 };
    double minor[3]
        = { n[1] * major[2] - n[2] * major[1], n[2] * major[0] - n[0] * major[2], n[0] * major[1] - n[1] * major[0] };
    const double across = std::sqrt(minor[0] * minor[0] + minor[1] * minor[1] + minor[2] * minor[2]);
    const double scale
        = across > 0 ? ratio * std::sqrt(major[0] * major[0] + major[1] * major[1] + major[2] * major[2]) / across : 0;
    for (double &v : minor)
        v *= scale;
    const double cx = e.g10, cy = e.g20;
    const double sx = cx + major[0], sy = cy + major[1];
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(minor[0] + minor[1]) || !std::isfinite(cx + cy)) {
        ++m_unknown["ELLIPSE (not finite)"];
        return;
    }
    const auto at = [&](double t) {
        const double c = std::cos(t), s = std::sin(t);
        return std::pair<double, double> { cx + c * major[0] + s * minor[0], cy + c * major[1] + s * minor[1] };
    };
    // The parameters bounded to one turn: start in 0..2 pi, the part at most a whole turn.
    constexpr double turn = 2 * M_PI;
    double t0 = e.has41 ? e.g41 : 0, t1 = e.has42 ? e.g42 : turn;
    if (!std::isfinite(t0) || !std::isfinite(t1)) {
        t0 = 0;
        t1 = turn;
    }
    double sweep = std::fmod(t1 - t0, turn);
    if (!std::isfinite(sweep) || sweep <= 1e-9)
        sweep += turn;
    if (std::fabs(sweep - turn) < 1e-9 || sweep > turn)
        sweep = turn;
    t0 = std::fmod(t0, turn);
    const bool whole = sweep == turn;
    if (whole && (!e.has41 || t0 == 0) && ratio == 1 && plane.flat) {
        moveTo(sx, sy);
        circleOrArc(sx, sy, cx, cy, plane.flip > 0);
        return;
    }
    const int steps = std::max(1, int(std::ceil(sweep / (turn / 360))));
    const auto [x0, y0] = at(t0);
    moveTo(x0, y0);
    for (int k = 1; k <= steps; ++k) {
        if (whole && k == steps) {
            feed(x0, y0);
            break;
        }
        const auto [x, y] = at(t0 + sweep * k / steps);
        feed(x, y);
    }
}

// A spline as its curve: the NURBS of its control points, knots and weights, or, without
// control points, a curve through its fit points.
void DxfDrawer::spline(DxfEntity &e)
{
    std::vector<std::pair<double, double>> pts;
    std::vector<Vertex> interpolated;
    // Without control points the curve is the one CAD programs make through the fit points;
    // a great many of them are joined by a simpler curve, so the work stays bounded.
    if (e.vertices.size() < 2 && e.fit.size() >= 3 && e.fit.size() <= 400) {
        e.g71 = 3;
        if (!interpolateFitPoints(e.fit, interpolated, e.knots))
            interpolated.clear();
    }
    const std::vector<Vertex> &cp = interpolated.empty() ? e.vertices : interpolated;
    if (cp.size() >= 2) {
        const int n = int(cp.size()) - 1;
        const int p = qBound(1, e.g71, qMin(n, 15));
        std::vector<double> knots = e.knots;
        const size_t m = size_t(n + p + 2);
        bool valid = knots.size() == m;
        for (size_t k = 1; valid && k < knots.size(); ++k)
            valid = std::isfinite(knots[k]) && knots[k] >= knots[k - 1];
        if (!valid) {
            // Clamped and uniform, as a spline without knots is read.
            knots.assign(m, 0);
            for (size_t k = 0; k < m; ++k)
                knots[k] = double(qBound(0, int(k) - p, n - p + 1));
        }
        const double start = knots[size_t(p)], end = knots[size_t(n + 1)];
        const std::vector<double> noWeights;
        const std::vector<double> &weights = interpolated.empty() ? e.weights : noWeights;
        pts.push_back(nurbsPoint(cp, weights, knots, p, start));
        for (int k = p; k <= n; ++k) {
            const double lo = qMax(knots[size_t(k)], start), hi = qMin(knots[size_t(k + 1)], end);
            if (!(hi > lo))
                continue;
            constexpr int perSpan = 64;
            for (int j = 1; j <= perSpan; ++j)
                pts.push_back(nurbsPoint(cp, weights, knots, p, j == perSpan ? hi : lo + (hi - lo) * j / perSpan));
        }
    } else if (e.fit.size() >= 2) {
        throughFitPoints(e.fit, pts);
    } else {
        ++m_unknown["SPLINE (no points)"];
        return;
    }
    bool first = true;
    for (const auto &[x, y] : pts) {
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (first)
            moveTo(x, y);
        else if (x != m_x || y != m_y)
            feed(x, y);
        first = false;
    }
}

} // namespace DxfImport

#pragma once

#include "gcode/dxfentity.h"
#include "gcode/importpasses.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <map>

class StrokeFont;

namespace DxfImport {

// Draws a drawing's entities, one after another, as the job's moves (or, importing points, as
// the point list): layers choose tools, polylines run from their POLYLINE through their VERTEX
// entities to SEQEND, and what is not drawn is counted.
class DxfDrawer
{
public:
    using FontSource = std::function<const StrokeFont *()>;

    // font is asked once, at the first text.
    DxfDrawer(const ImportSettings &s, bool points, FontSource font);

    // Draws the entity as read (a spline made through fit points keeps the knots it was given).
    void draw(DxfEntity &e);
    // Names what was left out: entities not drawn, layers not imported, texts without a font.
    void reportDropped(QStringList &dropped) const;

    ImportPasses::ImportLines &lines() { return m_lines; }
    const QByteArray &pointList() const { return m_pointList; }

private:
    // A straight move, pen up (rapid) or down (feed); moveTo is a rapid unless the tool stands there.
    void move(bool penDown, double x, double y);
    void rapid(double x, double y) { move(false, x, y); }
    void moveTo(double x, double y);
    void feed(double x, double y) { move(true, x, y); }
    // clockwise is the job's sense: a counter-clockwise arc of the drawing (Y up) is a "G02".
    void circleOrArc(double ex, double ey, double cx, double cy, bool clockwise = true);
    void segment(double x, double y, double bulge);
    void tiltedSegment(const Ocs &ocs, double z, const Vertex &a, const Vertex &b);
    void pointLine(std::pair<double, double> p) { pointLine(p.first, p.second); }
    void pointLine(double x, double y);
    void strokeText(const DxfEntity &e, const Ocs &ocs);
    void ellipse(const DxfEntity &e);
    void spline(DxfEntity &e);

    const ImportSettings &m_s;
    bool m_points;
    FontSource m_fontSource;
    const StrokeFont *m_font = nullptr;
    bool m_fontLoaded = false;
    int m_textsWithoutFont = 0;
    ImportPasses::ImportLines m_lines;
    QByteArray m_pointList;
    int m_tool = 1;
    bool m_inPolyline = false;
    bool m_closed = false;
    bool m_firstPoint = false;
    double m_polyFlip = 1;
    Ocs m_polyOcs;
    double m_polyZ = 0;
    Vertex m_firstOcs, m_lastOcs; // of a polyline in a tilted plane, in its own coordinates
    double m_bulge = 0;
    double m_firstX = 0, m_firstY = 0;
    double m_x = 0, m_y = 0;
    bool m_at = false; // the tool stands at (m_x, m_y), known from a move written
    std::map<QByteArray, int> m_unknown;
    std::map<QByteArray, int> m_skippedLayers;
};

} // namespace DxfImport

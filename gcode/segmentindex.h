#pragma once

#include "gcode/graphicedit.h"
#include "gcode/toolpathplot.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

// The end points of every move and arc one walk of a job passes, bucketed on a grid, so that a
// pick in the job editor's drawing finds the nearest end point without walking the job again.
// It answers exactly as a PickState fed with the same moves in the same order.
class SegmentIndex
{
public:
    // Forgets every point and the job it was for.
    void clear();
    // Starts a walk of text with the widths of style (a width that fails ends the walk early).
    void begin(const QByteArray &text, const PlotStyle &style);
    // The start and end of one move or arc of line `line`, in the order the walk meets them.
    void add(QPointF from, QPointF to, qint32 line);
    // Ends the walk; nearestLine() answers from then on.
    void finish();
    bool finished() const { return m_finished; }
    // Puts the points of a finished walk in their cells (at the first nearestLine() if not
    // before: an edit walks the job again and again, a pick comes now and then).
    void bucket();
    // The line whose end point lies nearest (measured as PickState measures), the earliest of
    // equals; 0 when no point lies nearer than PickState's start distance or nothing was added.
    qint32 nearestLine(EditPoint at);

    // True once a walk begun for this text and these widths has finished.
    bool isFor(const QByteArray &text, const PlotStyle &style) const;

private:
    struct Point
    {
        float x;
        float y;
        qint32 line; // lines come in walk order: the lower wins among equal distances
    };
    // The cell a point lies in, by a multiply with the cells a unit (nearestLine() looks one
    // ring further than the rounding of a border can reach).
    int cellX(double x) const { return int(std::clamp(std::floor((x - m_x0) * m_perX), 0.0, double(m_nx - 1))); }
    int cellY(double y) const { return int(std::clamp(std::floor((y - m_y0) * m_perY), 0.0, double(m_ny - 1))); }

    std::vector<Point> m_points; // in walk order while adding, by cell once bucketed
    std::vector<quint32> m_cellStart; // m_nx * m_ny + 1 offsets into m_points
    std::vector<Point> m_spare; // buffers kept for the next bucketing
    std::vector<quint32> m_cellOf;
    std::vector<quint32> m_next;
    bool m_finished = false;
    bool m_bucketed = false;
    bool m_hasLast = false;
    QPointF m_last; // the end of the last move added
    float m_minX = 0;
    float m_minY = 0;
    float m_maxX = 0;
    float m_maxY = 0;
    double m_x0 = 0;
    double m_y0 = 0;
    double m_cellW = 1;
    double m_cellH = 1;
    double m_perX = 1; // cells a unit
    double m_perY = 1;
    int m_nx = 1;
    int m_ny = 1;

    QByteArray m_text;
    int m_lineWidth = 0;
    bool m_vpLineWidth = false;
    QString m_widthBox;
    bool m_hasSource = false;
};

#pragma once

#include "core/canvas.h"
#include "core/ui/miteroutline.h"
#include "core/ui/strokeraster.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

// A canvas that paints onto an image kept by its owner (a widget shows the image in its
// paintEvent; a command-line tool saves it).
class ImageCanvas : public Canvas
{
public:
    // Paints onto image, which must outlive the canvas; antialias smooths lines and arcs.
    explicit ImageCanvas(QImage &image, bool antialias = false);
    ~ImageCanvas() override;

    void setPen(quint32 rgb, double width) override;
    void line(QPointF from, QPointF to) override;
    void polyline(const QPointF *points, int count) override;
    void arc(QPointF centre, double radius, double startDeg, double sweepDeg) override;
    void circle(QPointF centre, double radius) override;
    void cross(QPointF at, double half) override;
    void fillRect(const QRectF &rect, quint32 rgb) override;
    void text(QPointF topLeft, const QString &text, quint32 rgb) override;
    void image(const QRectF &target, const QImage &img) override;
    void finish() override { sendLines(); }
    std::optional<ChangedPixels> changedPixels() const override;
    // Whether polylines of the pen are stroked by this canvas itself: within a limit, a polyline
    // painted whole then gives the pixels of the whole picture.
    bool strokesItself() const { return m_ownStrokes; }
    // Whether a canvas on an image of that format, not antialiased and its painter not handed
    // out, strokes lines and polylines of a pen of that width itself.
    static bool strokesItself(QImage::Format format, double width)
    {
        return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                   || format == QImage::Format_ARGB32_Premultiplied)
            && StrokeRaster::strokes(width);
    }
    // Bands over the image, as long as the painter is as this canvas began it (not antialiased, no
    // clip, transform or font of the caller's) and paints on an image.
    std::unique_ptr<Canvas> onThreads() override;
    // Paints inside area alone (a clip). The pixels outside it are not looked at either: another
    // thread may be painting them.
    void limitTo(const QRect &area);

    // The painter, with the canvas's pen on it and every line drawn so far painted.
    QPainter &painter()
    {
        m_handedOut = true;
        m_skipCovered = false;
        m_ownStrokes = false;
        sendLines();
        stroking();
        return m_painter;
    }

private:
    // The pen on the painter: after polylines filled as outlines, or a pen set since.
    void stroking()
    {
        if (m_filling || m_penStale)
            restorePen();
    }
    void restorePen();
    // Paints the lines waiting to go to the painter together.
    void sendLines()
    {
        if (!m_lines.empty())
            paintLines();
    }
    void paintLines();

    QPainter m_painter;
    QPen m_pen;
    // The pens lately set, made once each.
    struct KeptPen
    {
        bool used = false;
        quint32 rgb = 0;
        double width = 0;
        QPen pen;
    };
    std::array<KeptPen, 4> m_pens;
    size_t m_nextPen = 0;
    // The painter was handed out: what the caller set on it is not known.
    bool m_handedOut = false;
    // A polyline of the pen is filled as its outline: the painter's own pixels, for less work.
    bool m_outlines = false;
    bool m_filling = false; // the painter holds no pen and the pen's colour as its brush
    // The pen was set since the painter last took it: it takes it when it next strokes, so that
    // pens changing between filled outlines cost the painter nothing.
    bool m_penStale = false;
    QRgb m_brush = 0; // the brush's colour while filling
    MiterOutline m_outline;
    // Single lines of a thin pen wait here and go to the painter in one call, which strokes each
    // of them as drawing it alone would, for less work a line. Wider pens are not kept waiting:
    // the painter joins the round ends of lines drawn together.
    bool m_batchLines = false;
    std::vector<QLineF> m_lines;
    // Painting a line without antialiasing in an opaque pen only ever sets pixels to the pen's
    // colour: where every pixel the line can reach holds that colour already, painting it changes
    // nothing, and it is left out. Dense drawings (fills, serpentines, a job drawn small) paint
    // most of their lines over their own. Only while the painter is as this canvas set it up, and
    // for the painter's lines and the polylines it strokes: a single line it strokes itself costs
    // about what looking at its pixels would.
    bool covered(QPointF from, QPointF to) const;
    // The same of a polyline the canvas strokes itself, whose joins reach past its segments.
    bool coveredPolyline(const QPointF *points, int count);
    // Whether every pixel of the box, within the limit, holds the pen's colour.
    bool boxHoldsPen(int x0, int x1, int y0, int y1) const;
    // The painter's image, when it paints on one of 32 bits a pixel.
    const uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    QRect m_limit; // the pixels the painter may change
    // Strokes of pens of more than one and up to two pixels go onto the pixels straight, as
    // long as the painter is as this canvas set it up: many times faster than the painter's
    // outlines, and the same in a band as in the whole picture.
    std::optional<StrokeRaster> m_raster;
    bool m_ownStrokes = false;
    std::vector<QPointF> m_kept; // a polyline's points as the stroke takes them
    bool m_skipCovered = false;
    quint32 m_penPixel = 0;

    // Notes the pixels a shape may change: those within reach of the box of a and b, by rows too.
    // A point that is not a number may change any.
    void changes(QPointF a, QPointF b, double reach)
    {
        const double top = std::min(a.y(), b.y()) - reach;
        const double bottom = std::max(a.y(), b.y()) + reach;
        if (std::isnan(a.x() + b.x() + top + bottom)) {
            m_changedAnywhere = true;
            return;
        }
        m_changedLeft = std::min({ m_changedLeft, a.x() - reach, b.x() - reach });
        m_changedRight = std::max({ m_changedRight, a.x() + reach, b.x() + reach });
        m_changedTop = std::min(m_changedTop, top);
        m_changedBottom = std::max(m_changedBottom, bottom);
        m_changed.markRows(int(std::clamp(top, 0.0, m_changedRowsEnd)), int(std::clamp(bottom, 0.0, m_changedRowsEnd)));
    }
    // How far past its ends a line of the pen can paint (square ends, the painter's rounding of
    // thin lines), and past its points a polyline's joins can (a miter reaches the miter limit
    // times the width from its point).
    double m_lineReach = 3;
    double m_joinReach = 4;
    double m_changedLeft = HUGE_VAL;
    double m_changedTop = HUGE_VAL;
    double m_changedRight = -HUGE_VAL;
    double m_changedBottom = -HUGE_VAL;
    bool m_changedAnywhere = false;
    // The blocks of rows changed, and the image's height.
    ChangedPixels m_changed;
    double m_changedRowsEnd = 0;
};

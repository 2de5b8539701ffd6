#include "gcode/canvasplotsink.h"

#include "core/canvascalls.h"
#include "core/pipeline.h"
#include "gcode/plotrecording.h"

#include <QImage>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace {

// Below this length (in pixels) a continuing move is gathered instead of drawn.
constexpr double GatherBelow = 1.0;
// A run is drawn once it has this many vertices, so it never grows with the job.
constexpr size_t MaxRun = 4096;

// Whether b lies less than a pixel from a: the squared length settles all but the lengths
// within rounding of a pixel, which the exact length decides.
bool withinPixel(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double squared = dx * dx + dy * dy;
    if (squared < 0.999999)
        return true;
    if (squared > 1.000001)
        return false;
    return std::hypot(dx, dy) < GatherBelow;
}

// The length from a to b for the count of arc vertices passed over: a square root instead of
// std::hypot, which is several times slower; the two differ by rounding, far less than the slack
// that count keeps.
double distance(QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return std::sqrt(dx * dx + dy * dy);
}

// A recording replayed by pieces side by side: piece k is what follows the first call of chunk
// k that starts afresh, up to the first such call of a later chunk. Each piece is drawn by a
// sink of its own onto blocks, which the calling thread hands to the canvas in order. A chunk
// without such a call belongs to the piece before it, whose worker reads on into it.
class ThreadedReplay
{
public:
    ThreadedReplay(PlotRecording &recording, const PlotScale &scale, const ReplaySplit &split, int threads)
        : m_recording(recording)
        , m_scale(scale)
        , m_split(split)
        , m_pieces(recording.chunks())
        , m_threads(threads)
    { }

    void run(Canvas &canvas, CanvasPen &pen)
    {
        for (size_t p = 0; p < m_pieces.size(); ++p)
            m_threads.hand([this, p](int) { draw(p); });
        for (size_t p = 0; p < m_pieces.size(); ++p) {
            Piece &piece = m_pieces[p];
            for (;;) {
                std::unique_ptr<CanvasCalls> block;
                m_threads.waitUntil([&] { return !piece.ready.empty() || piece.done; },
                    [&] {
                        if (piece.ready.empty())
                            return;
                        block = std::move(piece.ready.front());
                        piece.ready.pop_front();
                        m_waiting -= block->weight();
                    });
                if (!block)
                    break;
                block->drawOnto(canvas, pen);
                block->clear();
                m_threads.locked([&] { m_spare.push_back(std::move(block)); });
            }
            // Only this piece's worker and those before it read its chunk.
            m_recording.release(p + 1);
            m_threads.share([&] { m_head = p + 1; });
        }
        m_threads.waitAll();
    }

private:
    struct Piece
    {
        std::deque<std::unique_ptr<CanvasCalls>> ready;
        bool done = false;
    };

    void draw(size_t p)
    {
        PlotRecording::Reader reader(m_recording, p);
        PlotTrail trail = m_recording.trailBefore(p);
        PlotCall call;
        bool more = reader.next(call);
        while (more && reader.chunk() == p && !CanvasPlotSink::startsAfresh(m_scale, call, trail)) {
            trail.after(call);
            more = reader.next(call);
        }
        CallsCanvas canvas(spare());
        if (more && reader.chunk() == p) {
            CanvasPlotSink sink(canvas, m_scale);
            do {
                call.sendTo(sink);
                trail.after(call);
                if (canvas.weight() >= m_split.blockPoints)
                    handOn(p, canvas.take(spare()), false);
            } while (reader.next(call) && (reader.chunk() == p || !CanvasPlotSink::startsAfresh(m_scale, call, trail)));
            // What the next piece's first call makes the sink draw.
            sink.flush();
        }
        handOn(p, canvas.take(nullptr), true);
    }

    // A block drawn and emptied, or a new one; either holds a full block's vertices.
    std::unique_ptr<CanvasCalls> spare()
    {
        std::unique_ptr<CanvasCalls> block;
        m_threads.locked([&] {
            if (!m_spare.empty()) {
                block = std::move(m_spare.back());
                m_spare.pop_back();
            }
        });
        if (!block) {
            block = std::make_unique<CanvasCalls>();
            block->points.reserve(m_split.blockPoints + MaxRun);
        }
        return block;
    }

    void handOn(size_t p, std::unique_ptr<CanvasCalls> block, bool last)
    {
        Piece &piece = m_pieces[p];
        if (block->ops.empty()) {
            m_threads.share([&] { piece.done = last; });
            return;
        }
        // The piece being drawn never waits, so the pieces after it wait only for it.
        m_threads.waitUntil([&] { return p == m_head || m_waiting < m_split.aheadPoints; },
            [&] {
                m_waiting += block->weight();
                piece.ready.push_back(std::move(block));
                piece.done = last;
            });
    }

    PlotRecording &m_recording;
    const PlotScale m_scale;
    const ReplaySplit m_split;
    // Shared through m_threads.
    std::vector<Piece> m_pieces;
    std::vector<std::unique_ptr<CanvasCalls>> m_spare; // drawn, to be filled again
    size_t m_head = 0; // the piece being drawn
    size_t m_waiting = 0; // the weight of the blocks ready
    // Stopped first, before what its work uses goes.
    Pipeline m_threads;
};

} // namespace

CanvasPlotSink::CanvasPlotSink(Canvas &canvas, const PlotScale &scale)
    : m_canvas(canvas)
    , m_scale(scale)
{
    m_run.reserve(MaxRun);
}

CanvasPlotSink::~CanvasPlotSink()
{
    flush();
}

void CanvasPlotSink::clear(quint32 rgb)
{
    m_run.clear();
    m_pending = false;
    m_canvas.fillRect(QRectF(QPointF(0, 0), m_scale.pixels), rgb);
}

void CanvasPlotSink::usePen(const PlotPen &pen)
{
    if (m_hasPen && pen == m_pen)
        return;
    flush();
    m_pen = pen;
    m_hasPen = true;
    m_canvas.setPen(pen.rgb, pen.width);
}

void CanvasPlotSink::flush()
{
    if (m_pending) {
        m_run.push_back(m_pendingEnd);
        m_pending = false;
    }
    if (m_run.size() >= 2)
        m_canvas.polyline(m_run.data(), int(m_run.size()));
    m_run.clear();
}

void CanvasPlotSink::line(QPointF from, QPointF to, const PlotPen &pen)
{
    usePen(pen);
    const QPointF a = m_scale.toPixels(from);
    const QPointF b = m_scale.toPixels(to);
    const bool continues = !m_run.empty() && a == (m_pending ? m_pendingEnd : m_run.back());
    if (!continues) {
        flush();
        m_run.push_back(a);
        m_run.push_back(b);
        return;
    }
    extend(b);
}

bool CanvasPlotSink::startsAfresh(const PlotScale &scale, const PlotCall &call, const PlotTrail &trail)
{
    // As line() and arc() decide: a run goes on only with the same pen, from where it got to.
    if (call.kind == PlotCall::Cross || call.kind == PlotCall::Circle)
        return true;
    if (call.kind == PlotCall::Arc && call.steps.count == 0)
        return false;
    if (!trail.hasPen || !(call.pen == trail.pen) || trail.ending == PlotTrail::Nowhere)
        return true;
    return !(scale.toPixels(call.from) == scale.toPixels(trail.end()));
}

void CanvasPlotSink::replay(PlotRecording &recording, const ReplaySplit &split)
{
    // A sink in the middle of a run goes on with it, which only the whole replay does.
    if (recording.chunks() < 2 || recording.bytes() < split.fromBytes || !m_run.empty()) {
        recording.replayInto(*this);
        flush();
        return;
    }
    // Half the processors: the banded canvas paints on all of them meanwhile.
    const int threads
        = int(std::min<qsizetype>(split.threads > 0 ? split.threads : std::max(QThread::idealThreadCount() / 2, 1),
            qsizetype(recording.chunks())));
    CanvasPen pen { m_hasPen, m_pen.rgb, double(m_pen.width) };
    ThreadedReplay(recording, m_scale, split, threads).run(m_canvas, pen);
    recording.clear();
    if (pen.set) {
        m_pen = { pen.rgb, int(pen.width) };
        m_hasPen = true;
    }
}

void CanvasPlotSink::extend(QPointF b)
{
    if (withinPixel(m_run.back(), b)) {
        m_pendingEnd = b;
        m_pending = true;
        return;
    }
    m_pending = false;
    m_run.push_back(b);
    if (m_run.size() >= MaxRun) {
        const QPointF end = m_run.back();
        flush();
        m_run.push_back(end);
    }
}

void CanvasPlotSink::arc(QPointF from, const ArcSteps &steps, const PlotPen &pen)
{
    if (steps.count == 0)
        return;
    line(from, steps.vertex(0), pen);
    // Each chord after the first continues the run, so a vertex only matters when it lies a
    // pixel or more from the run's last vertex, or when it is the arc's last. One degree moves a
    // vertex at most perDegree pixels (and rounding at most slack), so the vertices that cannot
    // reach a pixel are passed over without being worked out.
    const double s = std::max(
        std::fabs(m_scale.pixels.width() / m_scale.width), std::fabs(m_scale.pixels.height() / m_scale.height));
    const double perDegree = s * double(steps.r) * (M_PI / 180) * 1.0001;
    const double slack
        = 2 * s * 1e-6 * (std::fabs(double(steps.cx)) + std::fabs(double(steps.cy)) + double(steps.r) + 1) + 1e-6;
    const int last = steps.count - 1;
    if (!(perDegree > 0) || !std::isfinite(perDegree) || !std::isfinite(slack)) {
        for (int k = 1; k <= last; ++k)
            line(steps.vertex(k - 1), steps.vertex(k), pen);
        return;
    }
    const QPointF start = m_pending ? m_pendingEnd : m_run.back();
    double ahead = distance(start, m_run.back());
    for (int j = 0; j < last;) {
        // The most vertices after j certain to stay within the pixel.
        const double room = (GatherBelow - slack - ahead) / perDegree;
        const int skip = room > 1 ? int(std::min(std::ceil(room) - 1, double(last))) : 0;
        const int k = std::min(j + skip + 1, last);
        const QPointF b = m_scale.toPixels(steps.vertex(k));
        extend(b);
        ahead = m_pending ? distance(b, m_run.back()) : 0;
        j = k;
    }
}

void CanvasPlotSink::cross(QPointF at, double half, const PlotPen &pen)
{
    usePen(pen);
    flush();
    const QPointF c = m_scale.toPixels(at);
    const double hx = m_scale.xPixels(half);
    const double hy = m_scale.yPixels(half);
    m_canvas.line(QPointF(c.x() - hx, c.y()), QPointF(c.x() + hx, c.y()));
    m_canvas.line(QPointF(c.x(), c.y() - hy), QPointF(c.x(), c.y() + hy));
}

void CanvasPlotSink::circle(QPointF centre, double radius, const PlotPen &pen)
{
    usePen(pen);
    flush();
    m_canvas.circle(m_scale.toPixels(centre), m_scale.xPixels(radius));
}

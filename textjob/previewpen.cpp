/*
 * Turns pen moves in job coordinates into pixel lines and sends them to a canvas, a recording or a
 * list of steps. Moves go through segment, which joins short strokes into one pending run, and
 * then emitLine, which records a line, notes it as a step or draws it with its fixture copies.
 * Copies wait in a batch until a line could overlap them or the pen changes. Other shapes flush
 * the run and the copies first, so that the drawing order holds. One of the begin methods sets the
 * target and mapping before any move, and end sends what is still pending.
 */
#include "textjob/previewpen.h"

#include "core/modtrig.h"
#include "core/numbers.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The pixels a line can set: its ends' box grown by its width (square or round ends, rounding).
// Null for a point at no finite place, which could be anywhere.
std::optional<PreviewPen::Reach> reach(QPointF a, QPointF b, int width)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return std::nullopt;
    // With a width of 3 the margin is 5, so a line from (10, 10) to (20, 10) reaches from (5, 5)
    // to (25, 15).
    const double m = std::max(width, 1) + 2.0;
    return PreviewPen::Reach { std::min(a.x(), b.x()) - m, std::min(a.y(), b.y()) - m, std::max(a.x(), b.x()) + m,
        std::max(a.y(), b.y()) + m };
}

float distance(QPointF a, QPointF b)
{
    const float dx = float(a.x()) - float(b.x());
    const float dy = float(a.y()) - float(b.y());
    return std::sqrt(dx * dx + dy * dy);
}

// Runs of strokes shorter than ShortPixels are joined: any turn within JoinPixels, straight on
// up to RunPixels.
constexpr double JoinPixels = 1.0;
constexpr double ShortPixels = 2.0;
constexpr double RunPixels = 16.0;

} // namespace

void PreviewPen::setConeMarginForTest(double margin)
{
    RunCone::setMarginForTest(margin);
}

void PreviewPen::begin(Canvas *canvas, QPointF topLeft, double scale, QSizeF pixels)
{
    m_canvas = canvas;
    m_recordOnly = false;
    m_lines.restart();
    m_tallyOnly = false;
    m_topLeft = topLeft;
    // A scale that is zero, negative, infinite or not a number becomes 1; the comparison with 0 is
    // false for a NaN too.
    m_scale = scale > 0 && std::isfinite(scale) ? scale : 1;
    m_pixels = pixels;
    // Every redraw starts from the same state but for the pen's position: what the last one left
    // of its runs would only make the same stretches look different.
    clearRun();
    // Forgetting the pen makes the next usePen set it on the new canvas, even when its colour and
    // width are those the last canvas had.
    m_penSet = false;
    m_lastDrawnEnd = m_pos;
    m_copies.clear();
    m_waitingCells.clear();
}

void PreviewPen::beginTallyingLike(const PreviewPen &drawing)
{
    m_canvas = nullptr;
    m_recordOnly = true;
    m_lines.stopAsking();
    mapLike(drawing);
    m_clone = drawing.m_clone;
    clearRun();
    m_tallyOnly = true;
}

// The local steps are needed although they are thrown away: sendRecorded works out a tally only
// while steps are being noted.
PreviewPen::Tally PreviewPen::tally(const QList<Recorded> &lines)
{
    Tally t;
    Steps counted; // the questions alone: a tallying pen keeps no steps
    startSteps(&counted);
    sendRecorded(lines, &t);
    stopSteps();
    return t;
}

void PreviewPen::beginRecordingLike(const PreviewPen &drawing)
{
    m_canvas = nullptr;
    m_recordOnly = true;
    m_lines.stopAsking();
    m_tallyOnly = false;
    mapLike(drawing);
    m_clone = Clone();
    clearRun();
}

void PreviewPen::mapLike(const PreviewPen &drawing)
{
    m_topLeft = drawing.m_topLeft;
    m_scale = drawing.m_scale;
    m_pixels = drawing.m_pixels;
    m_lineWidth = drawing.m_lineWidth;
    m_travelShown = drawing.m_travelShown;
    m_travelRgb = drawing.m_travelRgb;
    m_picking = false;
}

void PreviewPen::end()
{
    // The flush comes before the canvas is let go, as the pending run and the waiting copies are
    // drawn on it.
    flush();
    m_canvas = nullptr;
}

void PreviewPen::usePen(quint32 rgb, int width)
{
    if (m_penSet && m_penRgb == rgb && m_penWidth == width)
        return;
    m_canvas->setPen(rgb, width);
    m_penSet = true;
    m_penRgb = rgb;
    m_penWidth = width;
}

void PreviewPen::flush()
{
    m_cone.clear();
    // A run that ends where it starts draws nothing: segment leaves such an empty run at the end
    // of a long stroke, and drawing it would add a dot there.
    if (m_runKind != Kind::None && m_runStart != m_runEnd)
        emitLine(m_runKind, m_runStart, m_runEnd, m_runRgb);
    m_runKind = Kind::None;
    // Comes after the run is sent, since that line may itself have put copies in the batch.
    drawCopies();
}

// Inline in the moves that call it: a placed job walks it for every one of its moves.
Q_ALWAYS_INLINE void PreviewPen::segment(Kind kind, QPointF from, QPointF to, quint32 rgb)
{
    if (!m_canvas && !m_recordOnly)
        return;
    const QPointF a = toPixel(from);
    const QPointF b = toPixel(to);
    const auto length2 = [](QPointF p, QPointF q) {
        const double x = q.x() - p.x();
        const double y = q.y() - p.y();
        return x * x + y * y;
    };
    // A stroke joins the pending run only if it has the same kind and colour and starts exactly at
    // the run's end. A jump, such as a hidden travel, therefore sends the old run first and starts
    // another at the new place.
    if (m_runKind != kind || m_runRgb != rgb || m_runEnd != a) {
        flush();
        m_runKind = kind;
        m_runRgb = rgb;
        m_runStart = a;
        m_runEnd = a;
    }
    if (length2(a, b) >= ShortPixels * ShortPixels) {
        // A stroke of some length is drawn as it is.
        if (m_runStart != m_runEnd)
            emitLine(kind, m_runStart, m_runEnd, rgb);
        emitLine(kind, a, b, rgb);
        m_runStart = b;
        m_runEnd = b;
        m_cone.clear();
        return;
    }
    const QPointF s = m_runStart;
    const QPointF e = m_runEnd;
    const double d2 = length2(s, b);
    // Within a pixel of the run's start the end just moves, whatever the turn. From (0, 0),
    // strokes to (0.6, 0) and then (0.2, 0.4) leave one run from (0, 0) to (0.2, 0.4).
    if (d2 < JoinPixels * JoinPixels) {
        m_runEnd = b;
        return;
    }
    // A short stroke extends the run while every point of the run stays within half a pixel of
    // the line from its start to the new end (the directions that allow it narrow with each
    // point), the run goes on forwards and stays short.
    const bool forward = (e.x() - s.x()) * (b.x() - e.x()) + (e.y() - s.y()) * (b.y() - e.y()) >= 0;
    // sqrt(d2) <= RunPixels, without the root where the square decides it: the root is exact.
    const bool near
        = d2 <= RunPixels * RunPixels || (d2 <= RunPixels * RunPixels * (1 + 1e-12) && std::sqrt(d2) <= RunPixels);
    // Straight strokes of 1.5 pixels show the length limit: the tenth ends at 15, where d2 is 225
    // and within 256, so it is joined. The eleventh ends at 16.5, where d2 is 272.25, so the run
    // to 15 is sent.
    if (forward && near && m_cone.extends(b.x() - s.x(), b.y() - s.y(), d2)) {
        m_runEnd = b;
        return;
    }
    // The stroke that did not fit is not lost: it becomes the new run, from the old run's end to
    // b, and the cone starts afresh with it.
    emitLine(kind, s, e, rgb);
    m_runStart = e;
    m_runEnd = b;
    m_cone.clear();
}

void PreviewPen::beginLike(
    const PreviewPen &drawing, const QList<quint64> &pens, Canvas *canvas, QPointF lastDrawnEnd, bool asking)
{
    m_canvas = canvas;
    m_recordOnly = false;
    // Without steps or a recording, what send passes on reaches the canvas; otherwise emitLine
    // would note the lines again instead of drawing them.
    m_steps = nullptr;
    m_recording = nullptr;
    mapLike(drawing);
    m_clone = drawing.m_clone;
    m_lines.restartLike(pens, asking);
    m_tallyOnly = false;
    clearRun();
    m_penSet = false;
    m_lastDrawnEnd = lastDrawnEnd;
    m_copies.clear();
    m_waitingCells.clear();
}

void PreviewPen::send(const Steps &steps, QPointF lastDrawnEnd)
{
    // The runs were sent on where the stretch was worked out: none is pending here.
    const Stretch was = stretch();
    clearRun();
    // A text step has no position of its own, so a stretch that begins with a text needs the end
    // of the last line drawn before it.
    m_lastDrawnEnd = lastDrawnEnd;
    for (const Steps::Step &step : steps.steps) {
        // Kinds below OtherStep are line kinds with their points already in pixels. For the two
        // others, rgb is not a colour but an index into kept or others.
        if (step.kind < Steps::OtherStep) {
            emitLine(Kind(step.kind), step.a, step.b, step.rgb);
            continue;
        }
        if (step.kind == Steps::KeptStep) {
            for (const Recorded &r : steps.kept[step.rgb])
                emitLine(r.travel ? Kind::Travel : Kind::Stroke, r.a, r.b, r.rgb);
            continue;
        }
        const Steps::Other &o = steps.others[step.rgb];
        switch (o.what) {
        case Steps::Other::Mark:
            DrawReferenceMark(o.rgb, float(o.a.x()), float(o.a.y()), float(o.value));
            break;
        case Steps::Other::Circle:
            circle(o.a, float(o.value), o.rgb, o.width);
            break;
        case Steps::Other::PlainLine:
            plainLine(o.a, o.b, o.rgb, o.width);
            break;
        case Steps::Other::FillRect:
            fillRect(o.a, o.b, o.rgb);
            break;
        case Steps::Other::FillPixels:
            // Here and for an image, b holds the width and height, while for FillRect it is the
            // opposite corner.
            fillPixels(QRectF(o.a, QSizeF(o.b.x(), o.b.y())), o.rgb);
            break;
        case Steps::Other::Image:
            image(QRectF(o.a, QSizeF(o.b.x(), o.b.y())), o.image);
            break;
        case Steps::Other::Text:
            textAtLastLine(o.text, o.rgb);
            break;
        }
    }
    // Copies still waiting have to be on the canvas before the caller finishes it. Restoring the
    // stretch afterwards leaves the pen's own position and run as they were before the call.
    drawCopies();
    setStretch(was);
}

void PreviewPen::usesPen(quint32 rgb, int width)
{
    if (!m_tallyOnly)
        m_lines.penIndex(rgb, width);
    if (!m_tally)
        return;
    const quint64 pen = DrawnLines::penKey(rgb, width);
    if (std::find(m_tally->pens.begin(), m_tally->pens.end(), pen) == m_tally->pens.end())
        m_tally->pens.push_back(pen);
}

void PreviewPen::addStep(Kind kind, QPointF a, QPointF b, quint32 rgb)
{
    if (!m_tallyOnly)
        m_steps->steps.push_back({ a, b, rgb, quint32(kind) });
    // The count before this line is kept so that a tally gets just this line's share, also when
    // the steps already hold questions from elsewhere.
    const size_t questions = m_steps->questions;
    ++m_steps->questions;
    if (kind == Kind::Travel) {
        usesPen(rgb, 1);
        if (m_tally)
            m_tally->questions += m_steps->questions - questions;
        return;
    }
    usesPen(rgb, m_lineWidth);
    m_lastDrawnEnd = b;
    const auto tallied = [&] {
        if (!m_tally)
            return;
        m_tally->questions += m_steps->questions - questions;
        m_tally->drew = true;
        m_tally->lastDrawnEnd = m_lastDrawnEnd;
    };
    int i0, i1, j0, j1;
    // A range whose first cell is past its last means that no copy reaches the picture, so the
    // line's own end stays the last one drawn.
    if (!cloneCells(a, b, i0, i1, j0, j1) || i0 > i1 || j0 > j1)
        return tallied();
    // Each copy asks once, and the last one drawn, in the order emitLine draws them (the cells by
    // columns, the line's own left out), is where the last line ended.
    const bool own = i0 <= 0 && 0 <= i1 && j0 <= 0 && 0 <= j1;
    // With columns 0 to 2 and rows 0 to 1 in reach there are 3 * 2 - 1 = 5 copies, so the line
    // asks 6 questions in all. The last copy is then the one at column 2, row 1, and the last
    // drawn end is b shifted by two columns and one row.
    const size_t copies = size_t(i1 - i0 + 1) * size_t(j1 - j0 + 1) - (own ? 1 : 0);
    if (copies == 0)
        return tallied();
    m_steps->questions += copies;
    usesPen(m_clone.rgb, m_lineWidth);
    int i = i1;
    int j = j1;
    if (i == 0 && j == 0) {
        if (j1 > j0)
            j = j1 - 1;
        else
            i = i1 - 1;
    }
    const double dx = m_clone.colDist * m_scale;
    const double dy = m_clone.rowDist * m_scale;
    const QPointF shift(i * dx, j * dy);
    m_lastDrawnEnd = b + shift;
    tallied();
}

bool PreviewPen::tallyHolds(const Tally &t) const
{
    // Recorded lines are in pixels already. What else decides their questions, pens and last end
    // is the line width, the fixture, the scale that spaces its cells and the picture size that
    // cuts them off, so a change in one of these has the tally worked out again.
    const Clone &c = m_clone;
    return t.found && t.lineWidth == m_lineWidth && t.clone.cols == c.cols && t.clone.rows == c.rows
        && t.clone.colDist == c.colDist && t.clone.rowDist == c.rowDist && t.clone.rgb == c.rgb && t.scale == m_scale
        && t.pixels == m_pixels;
}

void PreviewPen::sendRecorded(const QList<Recorded> &lines, Tally *tally)
{
    // A recording needs the lines one by one, and without steps there are no questions to count,
    // so in both cases the tally is passed over and left as it is.
    if (!m_steps || m_recording || !tally) {
        for (const Recorded &r : lines)
            emitLine(r.travel ? Kind::Travel : Kind::Stroke, r.a, r.b, r.rgb);
        return;
    }
    if (tallyHolds(*tally)) {
        // Sent on as sending each line would send them, the lines shared: a tally holds while its
        // lines are kept as they are.
        if (!m_tallyOnly) {
            m_steps->steps.push_back({ QPointF(), QPointF(), quint32(m_steps->kept.size()), Steps::KeptStep });
            m_steps->kept.push_back(lines);
        }
        m_steps->questions += tally->questions;
        // A pen key has the width in its low 8 bits and the colour above them. The pens are named
        // in the order of their first use, as sending the lines would name them.
        for (const quint64 pen : tally->pens)
            m_lines.penIndex(quint32(pen >> 8), int(pen & 0xff));
        // Lines that are all travel leave the last drawn end alone, as emitLine does.
        if (tally->drew)
            m_lastDrawnEnd = tally->lastDrawnEnd;
        return;
    }
    *tally = Tally();
    // While this is set, addStep adds its questions, pens and last end to the tally; it is cleared
    // after the loop so that later lines do not count towards it.
    m_tally = tally;
    for (const Recorded &r : lines)
        emitLine(r.travel ? Kind::Travel : Kind::Stroke, r.a, r.b, r.rgb);
    m_tally = nullptr;
    tally->found = true;
    tally->lineWidth = m_lineWidth;
    tally->clone = m_clone;
    tally->scale = m_scale;
    tally->pixels = m_pixels;
}

void PreviewPen::addOther(Steps::Other other)
{
    // The index is the size before the entry is added, so it names the entry pushed next: with two
    // held already, the step gets 2.
    m_steps->steps.push_back({ QPointF(), QPointF(), quint32(m_steps->others.size()), Steps::OtherStep });
    m_steps->others.push_back(std::move(other));
}

void PreviewPen::switchCanvas(Canvas *canvas)
{
    // The waiting copies belong to the old canvas, so they are drawn before it is replaced.
    drawCopies();
    m_canvas = canvas;
    m_penSet = false;
}

void PreviewPen::setStretch(const Stretch &s)
{
    setState(s.state);
    m_lastDrawnEnd = s.lastDrawnEnd;
}

void PreviewPen::addStretchTo(QByteArray &key) const
{
    addStateTo(key);
    // The last drawn end is part of the key because texts are placed there: the same objects after
    // a different line can give a different picture.
    key.append(reinterpret_cast<const char *>(&m_lastDrawnEnd), sizeof m_lastDrawnEnd);
}

void PreviewPen::clearRun()
{
    // Only the pen's position is carried over, because the next move starts from it.
    State cleared;
    cleared.pos = m_pos;
    setState(cleared);
}

void PreviewPen::setState(const State &s)
{
    m_pos = s.pos;
    m_runKind = Kind(s.runKind);
    m_runRgb = s.runRgb;
    m_runStart = s.runStart;
    m_runEnd = s.runEnd;
    m_cone.setAngles(s.coneSet, s.coneTheta, s.coneLo, s.coneHi);
}

void PreviewPen::paintLine(QPointF a, QPointF b, quint32 rgb, int width)
{
    // The waiting copies came before this line. If it could touch the pixels of one of their
    // cells, they are drawn first; if it is clear of them all, the order makes no difference and
    // they go on waiting. A line with no finite reach counts as touching.
    if (!m_copies.empty()) {
        const std::optional<Reach> r = reach(a, b, width);
        for (const WaitingCell &cell : m_waitingCells) {
            if (!r || !r->apartFrom(cell.reach)) {
                drawCopies();
                break;
            }
        }
    }
    usePen(rgb, width);
    m_canvas->line(a, b);
}

void PreviewPen::waitCopy(QPointF a, QPointF b, int cellX, int cellY)
{
    const std::optional<Reach> r = reach(a, b, m_lineWidth);
    // One colour and width stand for the whole batch, so a copy with another pen sends the batch
    // out first. So does a copy without a finite reach, which is then drawn at once, as no box
    // could tell what it overlaps.
    if (!r || (!m_copies.empty() && (m_copiesRgb != m_clone.rgb || m_copiesWidth != m_lineWidth)))
        drawCopies();
    if (!r) {
        usePen(m_clone.rgb, m_lineWidth);
        m_canvas->line(a, b);
        return;
    }
    const auto cell = std::find_if(m_waitingCells.begin(), m_waitingCells.end(),
        [&](const WaitingCell &c) { return c.x == cellX && c.y == cellY; });
    if (cell != m_waitingCells.end()) {
        // Copies in the same cell share one box that grows with them, so paintLine tests a few
        // boxes rather than every waiting line.
        cell->reach.add(*r);
    } else {
        // At most 16 cells wait at a time: a copy for a seventeenth draws the whole batch, and its
        // cell becomes the first of a new one.
        if (m_waitingCells.size() == 16)
            drawCopies();
        m_waitingCells.push_back({ cellX, cellY, *r });
    }
    m_copiesRgb = m_clone.rgb;
    m_copiesWidth = m_lineWidth;
    m_copies.emplace_back(a, b);
}

void PreviewPen::drawCopies()
{
    // With nothing waiting the canvas is not touched, so flush can call this on a pen that has
    // none.
    if (!m_copies.empty()) {
        usePen(m_copiesRgb, m_copiesWidth);
        for (const QLineF &l : m_copies)
            m_canvas->line(l.p1(), l.p2());
    }
    m_copies.clear();
    m_waitingCells.clear();
}

void PreviewPen::replay(const QList<Recorded> &lines, Tally *tally)
{
    // The pending run was drawn before these lines, so it goes out ahead of them.
    flush();
    sendRecorded(lines, tally);
}

PreviewPen::State PreviewPen::state() const
{
    // Without a run, the cone it had is left out: it no longer counts.
    State s { m_pos, int(m_runKind), m_runRgb, m_runStart, m_runEnd, m_cone.isSet() };
    if (m_cone.isSet())
        m_cone.angles(s.coneTheta, s.coneLo, s.coneHi);
    return s;
}

void PreviewPen::addStateTo(QByteArray &key) const
{
    // The values go in as raw bytes of fixed size and order, so keys match only when they are the
    // same bit for bit; 0.0 and -0.0 count as different.
    const auto add = [&key](const auto &v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    const State s = state();
    for (const double v : { m_pos.x(), m_pos.y(), m_runStart.x(), m_runStart.y(), m_runEnd.x(), m_runEnd.y(),
             s.coneTheta, s.coneLo, s.coneHi, m_scale, m_topLeft.x(), m_topLeft.y() })
        add(v);
    // A pen that records sends what a drawing one sends: only a pen with neither sends nothing.
    for (const quint32 v : { quint32(m_runKind), m_runRgb, quint32(m_cone.isSet()), quint32(m_travelShown), m_travelRgb,
             quint32(m_canvas != nullptr || m_recordOnly) })
        add(v);
}

void PreviewPen::resend(const QList<Recorded> &lines, const State &after, Tally *tally)
{
    // Unlike replay, this does not flush: the pending run is replaced by the one in after, so
    // whatever had to be drawn of it must already be among the lines.
    sendRecorded(lines, tally);
    setState(after);
}

bool PreviewPen::cloneCells(QPointF a, QPointF b, int &i0, int &i1, int &j0, int &j1) const
{
    if (m_clone.cols <= 0 || m_clone.rows <= 0 || (m_clone.cols == 1 && m_clone.rows == 1))
        return false;
    // Only the cells whose copy can reach the canvas are drawn: a fixture of thousands of
    // cells must not stall the preview, and copies off the picture show nothing.
    const double dx = m_clone.colDist * m_scale;
    const double dy = m_clone.rowDist * m_scale;
    const double margin = m_lineWidth + 1;
    // For a picture 350 wide, 10 cells 100 apart and a margin of 3, a line from 10 to 20 has
    // before = -23 and after = 343, which gives cells 0 to 3; the copy in cell 4 would start at
    // 410. A line that starts at 400 gives last = -1, an empty range.
    auto range = [margin](double lo, double hi, double step, double extent, int count, int &first, int &last) {
        first = 0;
        last = count - 1;
        // Most lines have every copy on the picture: that the quotients below reach past both
        // ends (and stay within an int) is found without dividing, with room for the product's
        // rounding. Every other line takes the division.
        const double span = (count - 1) * step * (1 + 1e-12);
        const double before = -margin - hi;
        const double after = extent + margin - lo;
        if (step > 0) {
            if (before <= 0 && after >= span && after < 2e9 * step)
                return;
            first = std::max(0, int(std::ceil(before / step)));
            last = std::min(count - 1, int(std::floor(after / step)));
        } else if (step < 0) {
            // A negative step turns the inequalities round, so before and after change places.
            if (after >= 0 && before <= span && before > 2e9 * step)
                return;
            first = std::max(0, int(std::ceil(after / step)));
            last = std::min(count - 1, int(std::floor(before / step)));
        } else {
            last = std::min(last, 0); // every copy lies on the first
        }
    };
    range(std::min(a.x(), b.x()), std::max(a.x(), b.x()), dx, m_pixels.width(), m_clone.cols, i0, i1);
    range(std::min(a.y(), b.y()), std::max(a.y(), b.y()), dy, m_pixels.height(), m_clone.rows, j0, j1);
    return true;
}

void PreviewPen::emitLine(Kind kind, QPointF a, QPointF b, quint32 rgb)
{
    // Recorded before any copy is made, so a recording holds the line once and the pen that later
    // sends it adds the copies of its own fixture.
    if (m_recording)
        m_recording->append({ kind == Kind::Travel, rgb, a, b });
    if (m_steps) {
        addStep(kind, a, b, rgb);
        return;
    }
    if (!m_canvas)
        return;
    // Travel is one pixel wide, has no copies and does not move the place where the next text
    // goes.
    if (kind == Kind::Travel) {
        drawLine(a, b, rgb, 1);
        return;
    }
    drawLine(a, b, rgb, m_lineWidth);
    m_lastDrawnEnd = b;
    int i0, i1, j0, j1;
    if (!cloneCells(a, b, i0, i1, j0, j1))
        return;
    const double dx = m_clone.colDist * m_scale;
    const double dy = m_clone.rowDist * m_scale;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            // Cell (0, 0) is the line itself, drawn above. The order, rows within columns, has to
            // stay the one addStep assumes when it works out the last copy's end without drawing.
            if (i == 0 && j == 0)
                continue;
            const QPointF shift(i * dx, j * dy);
            drawCopy(a + shift, b + shift, i, j);
            m_lastDrawnEnd = b + shift;
        }
    }
}

void PreviewPen::MovePen(float x, float y, quint32 rgb, bool penDown)
{
    const QPointF to(x, y);
    if (penDown) {
        // Asked here, so that a walk that picks nothing makes no call for it.
        if (m_picking)
            TrackNearestPoint(float(m_pos.x()), float(m_pos.y()), x, y);
        segment(Kind::Stroke, m_pos, to, rgb);
    } else if (m_travelShown) {
        segment(Kind::Travel, m_pos, to, m_travelRgb);
    }
    // The position moves on even when nothing was drawn, so the next stroke starts from the right
    // place.
    m_pos = to;
}

void PreviewPen::moveArc(float endX, float endY, float centreX, float centreY, quint32 rgb, bool clockwise)
{
    TrackNearestPoint(float(m_pos.x()), float(m_pos.y()), endX, endY);
    float start = 0, finish = 0, radius = 0, ignored = 0;
    modTrig::PointAngleDistance(centreX, centreY, float(m_pos.x()), float(m_pos.y()), start, ignored);
    // The radius is taken from the end point, and the current position's distance from the centre
    // is ignored. If the two differ, the arc runs on the end's radius and the first step bridges
    // the gap.
    modTrig::PointAngleDistance(centreX, centreY, endX, endY, finish, radius);
    auto stepTo = [&](float a) {
        float px = 0, py = 0;
        modTrig::PolarPoint(centreX, centreY, a, radius, px, py);
        const QPointF p(px, py);
        segment(Kind::Stroke, m_pos, p, rgb);
        m_pos = p;
    };
    // An infinite angle would keep the loops below from ending; without finite values just the
    // straight line to the end is drawn.
    if (std::isfinite(start) && std::isfinite(finish) && std::isfinite(radius)) {
        if (clockwise) {
            // From 30 to 90 degrees clockwise, finish becomes -270 and the steps run down through
            // 300 degrees. Equal angles give a full circle.
            if (start <= finish)
                finish -= 360;
            for (float a = start; a >= finish; a -= 1)
                stepTo(a);
        } else {
            // The other way round the start is lowered instead: from 90 to 30 degrees it becomes
            // -270, and the steps run up to 30.
            if (start >= finish)
                start -= 360;
            for (float a = start; a <= finish; a += 1)
                stepTo(a);
        }
    }
    // Steps of one degree can stop short of the end by part of a degree, so a last stroke goes to
    // the exact end point.
    const QPointF end(endX, endY);
    segment(Kind::Stroke, m_pos, end, rgb);
    m_pos = end;
}

void PreviewPen::DrawReferenceMark(quint32 rgb, float x, float y, float halfLength)
{
    flush();
    if (m_steps) {
        // Noted in job coordinates, unlike the line steps: send calls this method again without
        // steps, and the mapping to pixels happens then, once.
        addOther({ Steps::Other::Mark, rgb, 1, QPointF(x, y), QPointF(), halfLength, {}, {} });
        return;
    }
    usePen(rgb, 1);
    m_canvas->cross(toPixel(QPointF(x, y)), halfLength * m_scale);
}

void PreviewPen::TrackNearestPoint(float x1, float y1, float x2, float y2)
{
    if (!m_picking)
        return;
    for (const QPointF p : { QPointF(x1, y1), QPointF(x2, y2) }) {
        const float d = distance(m_click, p);
        // Only a strictly smaller distance counts, so of two lines equally near the click the one
        // drawn first is kept.
        if (d < m_bestDistance) {
            m_bestDistance = d;
            m_bestLine = m_currentLine;
        }
    }
}

void PreviewPen::startPick(QPointF click)
{
    m_picking = true;
    m_click = click;
    // Also the limit of the search: if no tracked point is nearer than this, the best line stays
    // 0.
    m_bestDistance = 9999;
    m_bestLine = 0;
}

void PreviewPen::plainLine(QPointF a, QPointF b, quint32 rgb, int width)
{
    flush();
    if (m_steps) {
        addOther({ Steps::Other::PlainLine, rgb, width, a, b, 0, {}, {} });
        return;
    }
    // Goes straight to the canvas, with no fixture copies and without moving the last drawn end.
    usePen(rgb, width);
    m_canvas->line(toPixel(a), toPixel(b));
}

void PreviewPen::circle(QPointF centre, float radius, quint32 rgb, int width)
{
    flush();
    if (m_steps) {
        addOther({ Steps::Other::Circle, rgb, width, centre, QPointF(), radius, {}, {} });
        return;
    }
    usePen(rgb, width);
    m_canvas->circle(toPixel(centre), std::fabs(radius) * m_scale);
}

void PreviewPen::fillRect(QPointF a, QPointF b, quint32 rgb)
{
    flush();
    if (m_steps) {
        addOther({ Steps::Other::FillRect, rgb, 0, a, b, 0, {}, {} });
        return;
    }
    // The two corners may come in any order, and normalizing keeps the width and height from being
    // negative.
    m_canvas->fillRect(QRectF(toPixel(a), toPixel(b)).normalized(), rgb);
}

void PreviewPen::fillPixels(const QRectF &pixelRect, quint32 rgb)
{
    flush();
    if (m_steps) {
        const QSizeF size = pixelRect.size();
        addOther(
            { Steps::Other::FillPixels, rgb, 0, pixelRect.topLeft(), QPointF(size.width(), size.height()), 0, {}, {} });
        return;
    }
    // The rectangle is in pixels already, so it is not mapped, neither here nor when the step is
    // sent.
    m_canvas->fillRect(pixelRect, rgb);
}

void PreviewPen::image(const QRectF &jobRect, const QImage &img)
{
    flush();
    if (m_steps) {
        const QSizeF size = jobRect.size();
        addOther({ Steps::Other::Image, 0, 0, jobRect.topLeft(), QPointF(size.width(), size.height()), 0, img, {} });
        return;
    }
    m_canvas->image(QRectF(toPixel(jobRect.topLeft()), toPixel(jobRect.bottomRight())), img);
}

void PreviewPen::textAtLastLine(const QString &text, quint32 rgb)
{
    flush();
    if (m_steps) {
        // The step holds no position: send follows the last drawn end again, copies included, and
        // the text lands where it would have been drawn directly.
        addOther({ Steps::Other::Text, rgb, 0, QPointF(), QPointF(), 0, {}, text });
        return;
    }
    // The flush above matters here: it sends the pending run, whose end, or that of its last copy,
    // is where the text belongs.
    m_canvas->text(m_lastDrawnEnd, text, rgb);
}

/*
 * Packs drawing calls into byte records and unpacks them in the same order. line(), arc() and
 * mark() first record a changed pen, then take space from room() and write an op byte with its
 * data; Reader::next() reads the same fields back, so the two sides must change together. Both
 * sides follow the pen and the last line's end to leave out what repeats, and a new chunk stores
 * that state so that reading can start there. PlotTrail is kept beside the bytes and tells what
 * was drawn before a chunk.
 */
#include "gcode/plotrecording.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

enum Op : char {
    Pen, // rgb, width
    LineOn, // to as floats; from is the end of the last line
    LineOnWide, // the same with doubles
    Line, // from and to as floats
    LineWide, // the same with doubles
    Cross, // at, half as doubles
    Circle, // centre, radius as doubles
    Arc, // from as doubles, then the steps
    ArcOn, // from is the end of the last line, then the steps
};

// How an arc's angles are kept: the first, each next one a degree less or more as the walk
// steps them in floats; or every angle.
enum Angles : char { SteppedDown, SteppedUp, Listed };

constexpr size_t ChunkBytes = size_t(1) << 20;

bool sameBits(QPointF a, QPointF b)
{
    // Bits are compared because == takes 0.0 and -0.0 as equal, and a start left out on that
    // ground would come back with the wrong sign.
    return std::bit_cast<quint64>(a.x()) == std::bit_cast<quint64>(b.x())
        && std::bit_cast<quint64>(a.y()) == std::bit_cast<quint64>(b.y());
}

bool fitsFloat(double v)
{
    // 0.5 survives the trip through float and 0.1 does not, so a line with 0.1 among the
    // coordinates it writes is kept in doubles.
    return std::bit_cast<quint64>(double(float(v))) == std::bit_cast<quint64>(v);
}

bool fitsFloats(QPointF p)
{
    return fitsFloat(p.x()) && fitsFloat(p.y());
}

// Whether every angle is the one before it stepped by step, as a float.
bool stepped(const float *angles, int count, float step)
{
    // The sum is narrowed to float like the reader's own running sum, so a match here means that
    // next() can rebuild the angles from the first one.
    for (int k = 1; k < count; ++k)
        if (std::bit_cast<quint32>(float(angles[k - 1] + step)) != std::bit_cast<quint32>(angles[k]))
            return false;
    return true;
}

template <typename T> void put(char *&at, T value)
{
    // Records are packed without padding, so a value may lie unaligned and goes through memcpy.
    // The argument's type sets the number of bytes, and take() has to name a type of the same
    // size.
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <typename T> T take(const char *&at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void putFloats(char *&at, QPointF p)
{
    put(at, float(p.x()));
    put(at, float(p.y()));
}

void putDoubles(char *&at, QPointF p)
{
    put(at, p.x());
    put(at, p.y());
}

QPointF takeFloats(const char *&at)
{
    // Read into named values first: the order in which function arguments are evaluated is not
    // fixed, and x comes before y in the bytes.
    const float x = take<float>(at);
    const float y = take<float>(at);
    return QPointF(x, y);
}

QPointF takeDoubles(const char *&at)
{
    const double x = take<double>(at);
    const double y = take<double>(at);
    return QPointF(x, y);
}

} // namespace

// A buffer filled from the front; only the first used bytes hold records, and a record never runs
// over into the next chunk.
struct PlotRecording::Chunk
{
    explicit Chunk(size_t size)
        : data(new char[size])
        , capacity(size)
    { }
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
    size_t used = 0;
    // What a reader starting here goes on from.
    PlotPen pen;
    // Where the last line before this chunk ended, needed when the chunk opens with a LineOn or
    // ArcOn, which store no start.
    QPointF last;
    PlotTrail trail;
};

void PlotCall::sendTo(PlotSink &sink) const
{
    switch (kind) {
    case Line:
        sink.line(from, to, pen);
        break;
    case Cross:
        sink.cross(from, size, pen);
        break;
    case Circle:
        sink.circle(from, size, pen);
        break;
    case Arc:
        sink.arc(from, steps, pen);
        break;
    }
}

QPointF PlotTrail::end() const
{
    if (ending == AtPoint)
        return point;
    // Any ending but AtPoint is worked out as an arc vertex, so ask only when the trail is not
    // Nowhere. An ArcSteps of one angle gives the end through the same vertex() that arcs offer.
    ArcSteps last;
    last.cx = cx;
    last.cy = cy;
    last.r = r;
    last.angles = &angle;
    last.count = 1;
    return last.vertex(0);
}

void PlotTrail::drewTo(const PlotPen &by, QPointF at)
{
    pen = by;
    hasPen = true;
    ending = AtPoint;
    point = at;
}

void PlotTrail::drewMark(const PlotPen &by)
{
    pen = by;
    hasPen = true;
    ending = Nowhere;
}

void PlotTrail::drewArc(const PlotPen &by, const ArcSteps &steps)
{
    // An empty arc leaves the pen and the ending as they were, and has no last angle to read
    // below.
    if (steps.count <= 0)
        return;
    pen = by;
    hasPen = true;
    ending = AtArcEnd;
    cx = steps.cx;
    cy = steps.cy;
    r = steps.r;
    angle = steps.angles[steps.count - 1];
}

void PlotTrail::after(const PlotCall &call)
{
    switch (call.kind) {
    case PlotCall::Line:
        drewTo(call.pen, call.to);
        break;
    case PlotCall::Cross:
    case PlotCall::Circle:
        drewMark(call.pen);
        break;
    case PlotCall::Arc:
        drewArc(call.pen, call.steps);
        break;
    }
}

PlotRecording::PlotRecording(size_t chunkBytes)
    : m_chunkBytes(std::max<size_t>(chunkBytes, 1))
{ }

// Defined here, where Chunk is complete, as unique_ptr needs the full type to delete it.
PlotRecording::~PlotRecording() = default;

// Hands out space for one whole record and counts it as used at once, so the caller must fill
// exactly size bytes. Call it before updating m_pen, m_last or m_trail: a new chunk copies them as
// the state ahead of its first record. A record larger than the chunk size gets a chunk made to
// fit.
char *PlotRecording::room(size_t size)
{
    if (m_chunks.empty() || m_chunks.back()->capacity - m_chunks.back()->used < size) {
        auto chunk = std::make_unique<Chunk>(std::max(m_chunkBytes, size));
        chunk->pen = m_pen;
        chunk->last = m_last;
        chunk->trail = m_trail;
        m_chunks.push_back(std::move(chunk));
    }
    Chunk &c = *m_chunks.back();
    char *at = c.data.get() + c.used;
    c.used += size;
    return at;
}

size_t PlotRecording::bytes() const
{
    size_t n = 0;
    for (const std::unique_ptr<Chunk> &c : m_chunks)
        if (c)
            n += c->used;
    return n;
}

const PlotTrail &PlotRecording::trailBefore(size_t chunk) const
{
    return m_chunks[chunk]->trail;
}

void PlotRecording::release(size_t end)
{
    // Slots are emptied but stay in the vector, so chunk numbers keep their meaning. A released
    // chunk must not be passed to trailBefore() or read.
    for (; m_released < end && m_released < m_chunks.size(); ++m_released)
        m_chunks[m_released].reset();
}

void PlotRecording::clear()
{
    m_chunks.clear();
    m_released = 0;
    // With the flags off, the next call writes its pen and start in full, so the old values left
    // in m_pen and m_last do no harm.
    m_hasPen = false;
    m_hasLast = false;
    m_trail = {};
}

void PlotRecording::append(PlotRecording &&part)
{
    // A part starts afresh: its first call names its pen and writes its points out in full, so
    // its bytes read the same after anything. Only what its chunks went on from changes: until
    // the part has drawn, that is what was drawn here.
    for (std::unique_ptr<Chunk> &chunk : part.m_chunks) {
        if (!chunk)
            continue;
        if (!chunk->trail.hasPen)
            chunk->trail = m_trail;
        m_chunks.push_back(std::move(chunk));
    }
    if (part.m_trail.hasPen)
        m_trail = part.m_trail;
    // An arc without vertices records its pen but leaves the trail alone, so pen and trail are
    // taken over by separate tests.
    if (part.m_hasPen) {
        m_pen = part.m_pen;
        m_hasPen = true;
    }
    // Taken even when the part drew no line. A later line may land in the part's last chunk, whose
    // reader does not know an end from before the part, so that line's start has to be written
    // out.
    m_last = part.m_last;
    m_hasLast = part.m_hasLast;
    part.clear();
}

void PlotRecording::usePen(const PlotPen &pen)
{
    if (m_hasPen && pen == m_pen)
        return;
    char *at = room(1 + sizeof pen.rgb + sizeof pen.width);
    put(at, char(Pen));
    put(at, pen.rgb);
    put(at, pen.width);
    m_pen = pen;
    m_hasPen = true;
}

void PlotRecording::line(QPointF from, QPointF to, const PlotPen &pen)
{
    usePen(pen);
    const bool on = m_hasLast && sameBits(from, m_last);
    // A start that is left out need not fit. Going on from the last point to (1.25, 2) takes 9
    // bytes; a fresh line from (0.1, 0) to (1, 2) takes 33, as one coordinate that does not fit
    // makes both points wide.
    const bool floats = fitsFloats(to) && (on || fitsFloats(from));
    const size_t point = floats ? 2 * sizeof(float) : 2 * sizeof(double);
    char *at = room(1 + (on ? point : 2 * point));
    put(at, char(on ? (floats ? LineOn : LineOnWide) : (floats ? Line : LineWide)));
    if (!on)
        floats ? putFloats(at, from) : putDoubles(at, from);
    floats ? putFloats(at, to) : putDoubles(at, to);
    // Only lines move m_last, here and in the reader; arcs and marks leave it at the last line's
    // end.
    m_last = to;
    m_hasLast = true;
    m_trail.drewTo(pen, to);
}

void PlotRecording::mark(char op, QPointF at, double size, const PlotPen &pen)
{
    usePen(pen);
    char *p = room(1 + 3 * sizeof(double));
    put(p, op);
    putDoubles(p, at);
    put(p, size);
    m_trail.drewMark(pen);
}

void PlotRecording::cross(QPointF at, double half, const PlotPen &pen)
{
    mark(char(Cross), at, half, pen);
}

void PlotRecording::circle(QPointF centre, double radius, const PlotPen &pen)
{
    mark(char(Circle), centre, radius, pen);
}

void PlotRecording::arc(QPointF from, const ArcSteps &steps, const PlotPen &pen)
{
    usePen(pen);
    const int count = std::max(steps.count, 0);
    Angles angles = Listed;
    if (count >= 1) {
        // A single angle counts as down, which also keeps angles[1] from being read. With step 0
        // the first two angles decide: 90, 89, 88 is down and keeps only 90, while 90, 89, 87
        // fails stepped() and is listed.
        const bool down = count == 1 || steps.step < 0
            || (steps.step == 0
                && std::bit_cast<quint32>(float(steps.angles[0] - 1.0f)) == std::bit_cast<quint32>(steps.angles[1]));
        // Angles stepped as the walk steps them need no checking.
        if (steps.step != 0 || stepped(steps.angles, count, down ? -1.0f : 1.0f))
            angles = down ? SteppedDown : SteppedUp;
    }
    const bool on = m_hasLast && sameBits(from, m_last);
    const size_t anglesBytes = angles == Listed ? size_t(count) * sizeof(float) : sizeof(float);
    // Must equal the sum of the writes below. A stepped arc takes 22 bytes when it starts at the
    // last line's end and 38 otherwise, whatever its count.
    char *at = room(1 + (on ? 0 : 2 * sizeof(double)) + 3 * sizeof(float) + sizeof(int) + 1 + anglesBytes);
    put(at, char(on ? ArcOn : Arc));
    if (!on)
        putDoubles(at, from);
    put(at, steps.cx);
    put(at, steps.cy);
    put(at, steps.r);
    put(at, count);
    put(at, char(angles));
    if (angles == Listed) {
        if (count > 0)
            std::memcpy(at, steps.angles, anglesBytes);
    } else {
        put(at, steps.angles[0]);
    }
    m_trail.drewArc(pen, steps);
}

PlotRecording::Reader::Reader(const PlotRecording &recording, size_t chunk)
    : m_recording(recording)
{
    load(chunk);
}

bool PlotRecording::Reader::load(size_t chunk)
{
    // Past the end the number stays at the chunk count, so further calls of next() keep returning
    // false.
    m_chunk = std::min(chunk, m_recording.m_chunks.size());
    if (m_chunk == m_recording.m_chunks.size()) {
        m_at = m_end = nullptr;
        return false;
    }
    const Chunk &c = *m_recording.m_chunks[m_chunk];
    m_at = c.data.get();
    m_end = m_at + c.used;
    // Taken from the chunk rather than carried over, so a reader can start at a later chunk
    // without reading those before it.
    m_pen = c.pen;
    m_last = c.last;
    return true;
}

bool PlotRecording::Reader::next(PlotCall &call)
{
    // A pen record only changes the reader's state and the loop goes on; a drawing record returns.
    // Fields that the kind does not use keep what an earlier call left in them.
    for (;;) {
        if (m_at == m_end) {
            if (!load(m_chunk + 1))
                return false;
            continue;
        }
        const char op = take<char>(m_at);
        switch (op) {
        case Pen:
            m_pen.rgb = take<quint32>(m_at);
            m_pen.width = take<int>(m_at);
            continue;
        case LineOn:
        case LineOnWide:
            call.kind = PlotCall::Line;
            call.from = m_last;
            m_last = op == LineOn ? takeFloats(m_at) : takeDoubles(m_at);
            call.to = m_last;
            break;
        case Line:
        case LineWide:
            call.kind = PlotCall::Line;
            call.from = op == Line ? takeFloats(m_at) : takeDoubles(m_at);
            m_last = op == Line ? takeFloats(m_at) : takeDoubles(m_at);
            call.to = m_last;
            break;
        case Cross:
        case Circle:
            call.kind = op == Cross ? PlotCall::Cross : PlotCall::Circle;
            call.from = takeDoubles(m_at);
            call.size = take<double>(m_at);
            break;
        case Arc:
        case ArcOn: {
            call.kind = PlotCall::Arc;
            call.from = op == ArcOn ? m_last : takeDoubles(m_at);
            ArcSteps &steps = call.steps;
            steps.cx = take<float>(m_at);
            steps.cy = take<float>(m_at);
            steps.r = take<float>(m_at);
            steps.count = take<int>(m_at);
            const char form = take<char>(m_at);
            // The buffer only grows and serves the next arc too, which overwrites the angles of
            // the one before.
            if (m_angles.size() < size_t(steps.count))
                m_angles.resize(size_t(steps.count));
            if (form == Listed) {
                if (steps.count > 0)
                    std::memcpy(m_angles.data(), m_at, size_t(steps.count) * sizeof(float));
                m_at += size_t(steps.count) * sizeof(float);
                steps.step = 0;
            } else {
                float a = take<float>(m_at);
                steps.step = form == SteppedDown ? -1.0f : 1.0f;
                // Adds step by step, as stepped() checks, since first + k * step could round
                // differently.
                for (int k = 0; k < steps.count; ++k, a += steps.step)
                    m_angles[size_t(k)] = a;
            }
            steps.angles = m_angles.data();
            break;
        }
        }
        call.pen = m_pen;
        return true;
    }
}

void PlotRecording::replayInto(PlotSink &sink)
{
    Reader reader(*this, 0);
    PlotCall call;
    while (reader.next(call)) {
        // What the calls before this one's chunk needed is no longer read.
        release(reader.chunk());
        call.sendTo(sink);
    }
    clear();
}

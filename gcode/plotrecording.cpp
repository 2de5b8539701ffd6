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
    return std::bit_cast<quint64>(a.x()) == std::bit_cast<quint64>(b.x())
        && std::bit_cast<quint64>(a.y()) == std::bit_cast<quint64>(b.y());
}

bool fitsFloat(double v)
{
    return std::bit_cast<quint64>(double(float(v))) == std::bit_cast<quint64>(v);
}

bool fitsFloats(QPointF p)
{
    return fitsFloat(p.x()) && fitsFloat(p.y());
}

// Whether every angle is the one before it stepped by step, as a float.
bool stepped(const float *angles, int count, float step)
{
    for (int k = 1; k < count; ++k)
        if (std::bit_cast<quint32>(float(angles[k - 1] + step)) != std::bit_cast<quint32>(angles[k]))
            return false;
    return true;
}

template <typename T> void put(char *&at, T value)
{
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

struct PlotRecording::Chunk
{
    explicit Chunk(size_t size)
        : data(new char[size])
        , capacity(size)
    { }
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
    size_t used = 0;
};

PlotRecording::PlotRecording() = default;
PlotRecording::~PlotRecording() = default;

char *PlotRecording::room(size_t size)
{
    if (m_chunks.empty() || m_chunks.back()->capacity - m_chunks.back()->used < size)
        m_chunks.push_back(std::make_unique<Chunk>(std::max(ChunkBytes, size)));
    Chunk &c = *m_chunks.back();
    char *at = c.data.get() + c.used;
    c.used += size;
    return at;
}

size_t PlotRecording::bytes() const
{
    size_t n = 0;
    for (const std::unique_ptr<Chunk> &c : m_chunks)
        n += c->used;
    return n;
}

void PlotRecording::usePen(const PlotPen &pen)
{
    if (m_hasPen && pen == m_pen)
        return;
    m_pen = pen;
    m_hasPen = true;
    char *at = room(1 + sizeof pen.rgb + sizeof pen.width);
    put(at, char(Pen));
    put(at, pen.rgb);
    put(at, pen.width);
}

void PlotRecording::line(QPointF from, QPointF to, const PlotPen &pen)
{
    usePen(pen);
    const bool on = m_hasLast && sameBits(from, m_last);
    const bool floats = fitsFloats(to) && (on || fitsFloats(from));
    const size_t point = floats ? 2 * sizeof(float) : 2 * sizeof(double);
    char *at = room(1 + (on ? point : 2 * point));
    put(at, char(on ? (floats ? LineOn : LineOnWide) : (floats ? Line : LineWide)));
    if (!on)
        floats ? putFloats(at, from) : putDoubles(at, from);
    floats ? putFloats(at, to) : putDoubles(at, to);
    m_last = to;
    m_hasLast = true;
}

void PlotRecording::cross(QPointF at, double half, const PlotPen &pen)
{
    usePen(pen);
    char *p = room(1 + 3 * sizeof(double));
    put(p, char(Cross));
    putDoubles(p, at);
    put(p, half);
}

void PlotRecording::circle(QPointF centre, double radius, const PlotPen &pen)
{
    usePen(pen);
    char *p = room(1 + 3 * sizeof(double));
    put(p, char(Circle));
    putDoubles(p, centre);
    put(p, radius);
}

void PlotRecording::arc(QPointF from, const ArcSteps &steps, const PlotPen &pen)
{
    usePen(pen);
    const int count = std::max(steps.count, 0);
    Angles angles = Listed;
    if (count >= 1) {
        const bool down = count == 1
            || std::bit_cast<quint32>(float(steps.angles[0] - 1.0f)) == std::bit_cast<quint32>(steps.angles[1]);
        if (stepped(steps.angles, count, down ? -1.0f : 1.0f))
            angles = down ? SteppedDown : SteppedUp;
    }
    const bool on = m_hasLast && sameBits(from, m_last);
    const size_t anglesBytes = angles == Listed ? size_t(count) * sizeof(float) : sizeof(float);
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
}

void PlotRecording::replayInto(PlotSink &sink)
{
    PlotPen pen;
    QPointF last;
    std::vector<float> angles;
    for (std::unique_ptr<Chunk> &chunk : m_chunks) {
        const char *at = chunk->data.get();
        const char *const end = at + chunk->used;
        while (at < end) {
            switch (take<char>(at)) {
            case Pen:
                pen.rgb = take<quint32>(at);
                pen.width = take<int>(at);
                break;
            case LineOn: {
                const QPointF to = takeFloats(at);
                sink.line(last, to, pen);
                last = to;
                break;
            }
            case LineOnWide: {
                const QPointF to = takeDoubles(at);
                sink.line(last, to, pen);
                last = to;
                break;
            }
            case Line: {
                const QPointF from = takeFloats(at);
                last = takeFloats(at);
                sink.line(from, last, pen);
                break;
            }
            case LineWide: {
                const QPointF from = takeDoubles(at);
                last = takeDoubles(at);
                sink.line(from, last, pen);
                break;
            }
            case Cross: {
                const QPointF p = takeDoubles(at);
                sink.cross(p, take<double>(at), pen);
                break;
            }
            case Circle: {
                const QPointF p = takeDoubles(at);
                sink.circle(p, take<double>(at), pen);
                break;
            }
            case Arc:
            case ArcOn: {
                const QPointF from = at[-1] == ArcOn ? last : takeDoubles(at);
                ArcSteps steps;
                steps.cx = take<float>(at);
                steps.cy = take<float>(at);
                steps.r = take<float>(at);
                steps.count = take<int>(at);
                const char form = take<char>(at);
                if (angles.size() < size_t(steps.count))
                    angles.resize(size_t(steps.count));
                if (form == Listed) {
                    if (steps.count > 0)
                        std::memcpy(angles.data(), at, size_t(steps.count) * sizeof(float));
                    at += size_t(steps.count) * sizeof(float);
                } else {
                    float a = take<float>(at);
                    const float step = form == SteppedDown ? -1.0f : 1.0f;
                    for (int k = 0; k < steps.count; ++k, a += step)
                        angles[size_t(k)] = a;
                }
                steps.angles = angles.data();
                sink.arc(from, steps, pen);
                break;
            }
            }
        }
        chunk.reset();
    }
    m_chunks.clear();
    m_hasPen = false;
    m_hasLast = false;
}

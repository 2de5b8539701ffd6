#pragma once

#include "gcode/plotsink.h"

#include <memory>
#include <vector>

// One call of a walk as a recording keeps it.
struct PlotCall
{
    enum Kind : quint8 { Line, Cross, Circle, Arc };
    Kind kind = Line;
    PlotPen pen;
    QPointF from; // a line's or an arc's start; a cross's or a circle's centre
    QPointF to; // a line's end
    double size = 0; // a cross's half, a circle's radius
    ArcSteps steps; // an arc's vertices; the angles are the reader's, until it reads again

    void sendTo(PlotSink &sink) const;
};

// What a sink has been handed so far, as far as the next call can depend on it: the pen of the
// last call that drew (an arc without vertices draws nothing) and where it ended; a cross or a
// circle ends nowhere.
struct PlotTrail
{
    enum Ending : quint8 { Nowhere, AtPoint, AtArcEnd };
    PlotPen pen;
    bool hasPen = false;
    Ending ending = Nowhere;
    QPointF point; // AtPoint
    float cx = 0; // AtArcEnd: the arc's centre, radius and last angle
    float cy = 0;
    float r = 0;
    float angle = 0;

    // Where the last line or arc ended, in job units (AtPoint or AtArcEnd).
    QPointF end() const;
    // Follows a call on.
    void after(const PlotCall &call);
    void drewTo(const PlotPen &by, QPointF at);
    void drewMark(const PlotPen &by);
    void drewArc(const PlotPen &by, const ArcSteps &steps);
};

// Keeps what a walk hands its sink, compactly, to hand it on later to another sink exactly as it
// came: every call in order, every coordinate bit for bit. The drawing of a job that is measured
// before it is drawn reads the file once: the measuring walk records, the drawing after the fit
// replays. A move that continues from the last point costs 9 bytes, an arc stepped a degree at a
// time about 30 whatever its sweep, so a recording stays below the size of the job's text.
// The calls are kept in chunks, each of which can be read from its start on its own, so that
// parts of one recording can be replayed side by side.
class PlotRecording : public PlotSink
{
public:
    // Chunks of this size let a replay of a large recording be shared out evenly.
    static constexpr size_t DefaultChunkBytes = size_t(1) << 16;

    explicit PlotRecording(size_t chunkBytes = DefaultChunkBytes);
    ~PlotRecording() override;
    PlotRecording(const PlotRecording &) = delete;
    PlotRecording &operator=(const PlotRecording &) = delete;

    void line(QPointF from, QPointF to, const PlotPen &pen) override;
    void cross(QPointF at, double half, const PlotPen &pen) override;
    void circle(QPointF centre, double radius, const PlotPen &pen) override;
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override;

    // Takes every call of part after those recorded here, as if they had been recorded here in
    // turn: a replay hands on the same calls, and what is recorded later goes on from them.
    // part is left empty.
    void append(PlotRecording &&part);

    // Hands every call recorded on to sink, in order, and leaves the recording empty; the memory
    // of what was handed on is given back as the replay goes.
    void replayInto(PlotSink &sink);

    // The bytes the recording holds.
    size_t bytes() const;

    // The chunks, and what was drawn before the first call of one: a reader started there goes on
    // from that.
    size_t chunks() const { return m_chunks.size(); }
    const PlotTrail &trailBefore(size_t chunk) const;
    // Gives back the memory of the chunks before end; no reader may still read them.
    void release(size_t end);
    // Empties the recording.
    void clear();

    // Reads the calls from the start of one chunk on. Readers of chunks not yet released may
    // read side by side, on different threads, while the recording is neither added to nor
    // cleared.
    class Reader
    {
    public:
        Reader(const PlotRecording &recording, size_t chunk);
        // The next call; false past the last one.
        bool next(PlotCall &call);
        // The chunk that holds the call read last.
        size_t chunk() const { return m_chunk; }

    private:
        bool load(size_t chunk);

        const PlotRecording &m_recording;
        size_t m_chunk = 0;
        const char *m_at = nullptr;
        const char *m_end = nullptr;
        PlotPen m_pen;
        QPointF m_last;
        std::vector<float> m_angles;
    };

private:
    struct Chunk;
    char *room(size_t size);
    void usePen(const PlotPen &pen);
    // A cross or circle: the op, where, and its half length or radius.
    void mark(char op, QPointF at, double size, const PlotPen &pen);

    size_t m_chunkBytes;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    size_t m_released = 0; // the chunks before it are given back
    PlotPen m_pen;
    bool m_hasPen = false;
    QPointF m_last; // where the last line recorded ended
    bool m_hasLast = false;
    PlotTrail m_trail;
};

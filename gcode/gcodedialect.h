#pragma once

#include "core/result.h"

#include <QByteArrayView>
#include <QString>

// The readers of G-code jobs (".JOB"). All take the same line forms; each takes only the kinds
// its window or tool needs, and they differ in case, in a move without its Y and in failures.
enum class GcodeReader {
    Editor, // the job editor: upper-cases, takes every kind but tool changes
    PreviewPane, // the file dialogs' preview: moves, arcs and turns
    ToolViewer, // moves, arcs, turns, tool changes and waits
    TextJobPreview, // moves with both X and Y, arcs, turns and waits
    FontCreation, // moves with both X and Y only
    Optimizer, // moves with both X and Y, arcs and tool changes
};

enum class GcodeKind {
    None, // skipped: empty, "G90", unknown, or a kind this reader does not take
    End,
    RapidY,
    FeedY,
    Rapid,
    Feed,
    ArcCw,
    ArcCcw,
    Turns,
    OutputOn,
    OutputOff,
    VP,
    FeedSpeed,
    MoveSpeed,
    Dwell,
    Wait,
    ToolChange,
};

// What a reader keeps from line to line; every reading of a job starts from these values.
struct GcodeState
{
    float x = 0;
    float y = 0;
    float z = 0;
    quint8 outputs = 0; // bit d - 1 for output d
    float feedSpeed = 0;
    float moveSpeed = 0;
    qint16 vp = 100;
    qint16 tool = 1;

    bool output(int d) const { return d >= 1 && d <= 8 && (outputs >> (d - 1)) & 1; }
    bool operator==(const GcodeState &) const = default;
};

// One line as read. Moves and arcs run from (fromX, fromY) to (x, y); an arc or a turn goes
// about the absolute centre (cx, cy). A turn beyond one whole turn is drawn as the whole circle
// (arcToX, arcToY equal to the start) and still leaves the pen at (x, y).
struct GcodeStep
{
    GcodeKind kind = GcodeKind::None;
    float fromX = 0;
    float fromY = 0;
    float x = 0;
    float y = 0;
    float cx = 0;
    float cy = 0;
    float arcToX = 0;
    float arcToY = 0;
    float turns = 0;
    bool clockwise = false;

    bool isMove() const;
    bool isFeed() const { return kind == GcodeKind::Feed || kind == GcodeKind::FeedY; }
    bool isArc() const { return kind == GcodeKind::ArcCw || kind == GcodeKind::ArcCcw || kind == GcodeKind::Turns; }
};

// One line as its text alone says it, before the state it is read in: the kind this reader
// takes (None for any other) and its numbers.
struct GcodeLine
{
    GcodeKind kind = GcodeKind::None;
    bool hasY = false; // a move's Y was written
    bool hasZ = false; // the editor's move height was written
    qint16 value = 0; // the output (1 to 8, else 0), the VP value, the tool
    float x = 0; // a move's or arc's X; a speed
    float y = 0;
    float z = 0;
    float cx = 0; // an arc's or turn's centre
    float cy = 0;
    float turns = 0;
};

namespace GcodeDialect {

// The kind of line as reader tests it, without reading its fields (an editor line is
// upper-cased first).
GcodeKind kindOf(QByteArrayView line, GcodeReader reader);

// For a job that has lines but none that reader takes (foreign G-code such as "G01 X10 Y10",
// "G1X10" or "N10G01X10Y10"), the message that says so; "" otherwise. Reads only as far as the
// first line taken.
QString foreignJobMessage(QByteArrayView job, GcodeReader reader);

// Reads one line (without its line end) into state: the step says what it commands, and state
// holds the pen, outputs, speeds, VP value and tool afterwards. A line that cannot be read
// (an arc or turn without one of its letters, a value beyond a 16-bit whole number, a move
// without "Y" for the readers that need one) is a failure that leaves state unchanged.
Result<GcodeStep> read(QByteArrayView line, GcodeReader reader, GcodeState &state);

// read in two halves: what the line's text says, without any state, which can be worked out for
// many lines at once; then that applied to state in turn. read is the one after the other.
Result<GcodeLine> parse(QByteArrayView line, GcodeReader reader);
GcodeStep apply(const GcodeLine &line, GcodeState &state);

} // namespace GcodeDialect

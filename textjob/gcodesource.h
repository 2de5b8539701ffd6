#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// One drawing step of a G-code job as the job preview places it, in the job's own coordinates.
struct PreviewGcodeStep
{
    enum Kind : quint8 {
        Rapid, // pen up to (x, y)
        Feed, // pen down to (x, y)
        ArcCw, // clockwise arc to (x, y) about the absolute centre (i, j)
        ArcCcw, // the same counter-clockwise
        Turns, // x turns about (i, j) from the current point, clockwise for x >= 0
        Mark, // a dot at the current point
    };
    Kind kind = Rapid;
    float x = 0;
    float y = 0;
    float i = 0;
    float j = 0;
};

// The steps of a job: the moves up to the end of the file or up to the first line that cannot
// be read, which ends the drawing there.
using PreviewGcodeSteps = QList<PreviewGcodeStep>;

// Where the preview gets the steps of the G-code jobs its lines name. A source may keep a job
// between redraws; the preview asks once per object.
class GcodeSource
{
public:
    virtual ~GcodeSource() = default;
    // Null when the file cannot be read (the object then draws nothing).
    virtual std::shared_ptr<const PreviewGcodeSteps> steps(const QString &path) = 0;
};

// A job as the text-job preview reads it: the G-code dialect's text-job-preview reader over the
// lines split at CR, from the reset state; a line it cannot read ends the steps there. Moves need
// both X and Y; arcs, turns and "W" are taken; every other kind is passed over.
PreviewGcodeSteps ReadTextJobGcode(QByteArrayView bytes);

// Reads each job once and keeps it until the file's date or size changes.
class CachedGcodeReader : public GcodeSource
{
public:
    std::shared_ptr<const PreviewGcodeSteps> steps(const QString &path) override;
    // How many times a file was read (for the tests and the benchmark).
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const PreviewGcodeSteps> steps;
    };
    QHash<QString, Entry> m_cache;
    int m_reads = 0;
};

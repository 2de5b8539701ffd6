#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// One drawing step of a G-code job as the job preview places it, in the job's own coordinates.
struct GcodeStep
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
using GcodeSteps = QList<GcodeStep>;

// Where the preview gets the steps of the G-code jobs its lines name. A source may keep a job
// between redraws; the preview asks once per object.
class GcodeSource
{
public:
    virtual ~GcodeSource() = default;
    // Null when the file cannot be read (the object then draws nothing).
    virtual std::shared_ptr<const GcodeSteps> steps(const QString &path) = 0;
};

// The lines the preview draws, each matched on its first characters exactly: "G00X", "G01X"
// (X, Y), "G02X", "G03X" (X, Y, I, J), "G05T" (T, I, J, P) and "W"; everything else is passed
// over. A value is the number between its letter and the next expected letter.
GcodeSteps ReadPreviewGcode(const QByteArray &bytes);

// Reads each job once and keeps it until the file's date or size changes.
class CachedGcodeReader : public GcodeSource
{
public:
    std::shared_ptr<const GcodeSteps> steps(const QString &path) override;
    // How many times a file was read (for the tests and the benchmark).
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const GcodeSteps> steps;
    };
    QHash<QString, Entry> m_cache;
    int m_reads = 0;
};

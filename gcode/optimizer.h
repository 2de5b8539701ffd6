#pragma once

#include "core/result.h"
#include "gcode/pathsegments.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Reorders a G-code job so that the tool travels less between its paths. The straight feed
// moves and arcs are read tool by tool; every other line is dropped. For each tool from 1 to
// 16 the path whose nearer end lies closest to the tool is written next, forwards or
// reversed, with a rapid move in front when needed; a full circle is entered at the nearest of
// its four quarter points. With end points on, ends that touch another path of the same tool
// are linked, and after leaving a path at a touching end only touching ends are taken next
// (free after free), as long as the tool has any.
namespace Optimizer {

// The most paths a job may hold.
inline constexpr int MaxSegments = 30001;
inline constexpr int MaxTool = 16;

struct Options
{
    bool useEndpoints = false;
    // Where the tool starts; both exactly -9999 mean (0, 0).
    float startX = -9999;
    float startY = -9999;
    QString unitsFormat = QStringLiteral("0.000");
    // The plain scan through every path at every step, kept as the reference the fast search
    // must match line for line.
    bool plainScan = false;
    // Told what is being done, as a text to show behind the caller's own (" Reading File",
    // " Optimizing 10/200"); may let window events run.
    std::function<void(const QString &)> progress;
};

struct Outcome
{
    QByteArray target; // the whole new job, CR LF lines
    PathSegments::Distances before;
    PathSegments::Distances after;
    int segments = 0;

    // The report shown at the end, lines joined by CR LF.
    QString report(const QString &unitsFormat) const;
};

// The new job for the text of a job. Fails, with nothing made, on a line that cannot be read,
// more than MaxSegments paths, a path of a tool above MaxTool, or a path that cannot be
// measured (coordinates beyond a float's range).
Result<Outcome> optimize(QByteArrayView source, const Options &options);

// Reads source and writes target whole (or not at all: on any failure the target stays as it
// was). Source and target may be the same file.
Result<Outcome> optimizeFile(const QString &source, const QString &target, const Options &options);

} // namespace Optimizer

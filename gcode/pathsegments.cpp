/*
 * Translates between job lines and path data and measures how far a job travels. parseLine()
 * reduces what GcodeDialect reads to the kinds the optimizer handles, and toolLine(), moveLine()
 * and arcLine() write such lines back. TotalDistance() runs each line through parseLine() while it
 * tracks the position, and adds up PointDistance() and ArcLength() separately for rapid and feed.
 */
#include "gcode/pathsegments.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "gcode/gcodedialect.h"
#include "gcode/jobfile.h"

#include <cmath>

namespace PathSegments {

Result<ParsedLine> parseLine(QByteArrayView line)
{
    // A new state for each line, so nothing carries over from one line to the next; callers keep
    // position and tool themselves.
    GcodeState state;
    const Result<GcodeStep> step = GcodeDialect::read(line, GcodeReader::Optimizer, state);
    if (!step)
        return Result<ParsedLine>::failure(step.error(), step.kind());
    ParsedLine parsed;
    switch (step->kind) {
    case GcodeKind::Rapid:
    case GcodeKind::Feed:
        parsed.kind = step->kind == GcodeKind::Rapid ? ParsedLine::Kind::Rapid : ParsedLine::Kind::Feed;
        parsed.x = step->x;
        parsed.y = step->y;
        break;
    case GcodeKind::ArcCw:
    case GcodeKind::ArcCcw:
        parsed.kind = ParsedLine::Kind::Arc;
        parsed.x = step->x;
        parsed.y = step->y;
        parsed.i = step->cx;
        parsed.j = step->cy;
        parsed.clockwise = step->clockwise;
        break;
    case GcodeKind::ToolChange:
        parsed.kind = ParsedLine::Kind::ToolChange;
        // The tool number is taken from the state that read() filled in, not from the step.
        parsed.tool = state.tool;
        break;
    default:
        break;
    }
    return parsed;
}

QByteArray toolLine(int tool)
{
    return "M06T" + QByteArray::number(tool) + "\r\n";
}

QByteArray moveLine(bool feed, float x, float y, const QString &unitsFormat)
{
    return (feed ? "G01X" : "G00X") + Numbers::format(x, unitsFormat).toLatin1() + 'Y'
        + Numbers::format(y, unitsFormat).toLatin1() + "\r\n";
}

QByteArray arcLine(bool clockwise, float x, float y, float i, float j, const QString &unitsFormat)
{
    return (clockwise ? "G02X" : "G03X") + Numbers::format(x, unitsFormat).toLatin1() + 'Y'
        + Numbers::format(y, unitsFormat).toLatin1() + 'I' + Numbers::format(i, unitsFormat).toLatin1() + 'J'
        + Numbers::format(j, unitsFormat).toLatin1() + "\r\n";
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    // Moves along one axis return the difference itself, free of square root error. The squares
    // are taken as doubles because those of large floats, such as 1e30, overflow a float.
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0)
        return std::fabs(dy);
    if (dy == 0)
        return std::fabs(dx);
    return float(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
}

// Works on angles in degrees and lowers one of them by a whole turn where needed, so that the
// sweep is positive. Clockwise from 0 to 90 makes a2 -270 and the sweep 270. The radius is
// measured at the end point.
float ArcLength(float x1, float y1, float x2, float y2, float cx, float cy, bool clockwise)
{
    // The controller's own constant for a whole turn, so that lengths match its figures.
    constexpr float Turn = 6.28318f;
    float a1 = 0;
    float a2 = 0;
    float r = 0;
    float ignored = 0;
    modTrig::PointAngleDistance(cx, cy, x1, y1, a1, ignored);
    modTrig::PointAngleDistance(cx, cy, x2, y2, a2, r);
    if (x1 == x2 && y1 == y2)
        return r * Turn;
    float sweep = 0;
    if (clockwise) {
        if (a1 < a2)
            a2 -= 360;
        if (a1 == a2)
            a2 -= 360;
        sweep = a1 - a2;
    } else {
        if (a1 > a2)
            a1 -= 360;
        if (a1 == a2)
            a1 -= 360;
        sweep = a2 - a1;
    }
    // A sweep of 90 at radius 10 gives 0.25 * 62.8318, about 15.708.
    return sweep / 360 * (r * Turn);
}

// True means clockwise. A centre level with the point gives false for E and N but true for W and
// S.
bool CircleDirection(char letter, float x, float y, float cx, float cy)
{
    switch (letter) {
    case 'E':
        return cy > y;
    case 'W':
        return !(cy > y);
    case 'N':
        return cx > x;
    case 'S':
        return !(cx > x);
    default:
        return false;
    }
}

// Starts from (0, 0), so the way to the first move counts too. Lines that are not read and changes
// to a tool above 0 leave the position alone.
Result<Distances> TotalDistance(QByteArrayView text)
{
    Distances d;
    float x = 0;
    float y = 0;
    QString failure;
    JobFile::forEachCrLine(text, [&](QByteArrayView line) {
        const Result<ParsedLine> parsed = parseLine(line);
        if (!parsed) {
            failure = parsed.error();
            return false;
        }
        switch (parsed->kind) {
        case ParsedLine::Kind::NotRead:
            return true;
        case ParsedLine::Kind::ToolChange:
            if (parsed->tool > 0)
                return true;
            // A tool change to 0 or below sends the controller home.
            d.rapid += PointDistance(x, y, 0, 0);
            // Reset after the way home has been added, since that sum needs the old position.
            x = 0;
            y = 0;
            return true;
        case ParsedLine::Kind::Arc:
            d.feed += ArcLength(x, y, parsed->x, parsed->y, parsed->i, parsed->j, parsed->clockwise);
            break;
        case ParsedLine::Kind::Feed:
            d.feed += PointDistance(x, y, parsed->x, parsed->y);
            break;
        case ParsedLine::Kind::Rapid:
            d.rapid += PointDistance(x, y, parsed->x, parsed->y);
            break;
        }
        x = parsed->x;
        y = parsed->y;
        return true;
    });
    if (!failure.isEmpty())
        return Result<Distances>::failure(failure, ErrorKind::Format);
    return d;
}

Result<Distances> TotalDistanceOfFile(const QString &path)
{
    const Result<QByteArray> bytes = JobFile::readAll(path);
    if (!bytes)
        return Result<Distances>::failure(bytes.error(), bytes.kind());
    return TotalDistance(*bytes);
}

} // namespace PathSegments

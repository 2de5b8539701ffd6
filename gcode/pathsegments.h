#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The straight feed moves and arcs of a G-code job as the optimiser sees them, and the
// distances it reports. Lines are read in the optimiser's dialect: exact upper-case "G00X",
// "G01X", "G02X", "G03X" and "M06T" lines; every other line is left alone.
struct PathSegment
{
    enum class Kind : qint8 { Line = 1, Arc = 2 };

    bool visited = false;
    qint16 tool = 1;
    Kind kind = Kind::Line;
    float startX = 0;
    float startY = 0;
    float endX = 0;
    float endY = 0;
    // Absolute centre of an arc. An arc is known by its kind, never by the centre's value, so
    // a centre at -1 stays a centre.
    float i = 0;
    float j = 0;
    bool clockwise = false;
    // Set only when the optimiser links touching ends.
    bool startShared = false;
    bool endShared = false;
    // Of a full circle: the distance from the centre to the point it was entered at in the
    // file, taken once so that entering it elsewhere never lets the radius drift.
    float radius = 0;

    bool isArc() const { return kind == Kind::Arc; }
    // An arc that ends where it starts (the floats compared exactly).
    bool isFullCircle() const { return kind == Kind::Arc && startX == endX && startY == endY; }
};

namespace PathSegments {

// One job line as the optimiser reads it.
struct ParsedLine
{
    enum class Kind { NotRead, Rapid, Feed, Arc, ToolChange };
    Kind kind = Kind::NotRead;
    float x = 0;
    float y = 0;
    float i = 0;
    float j = 0;
    bool clockwise = false;
    qint16 tool = 0; // of a tool change; 0 or less reads as a rapid move to (0, 0)
};

// Reads one line (without its line end). A move without "Y", an arc without "I" or "J" and a
// tool number beyond a 16-bit whole number are failures.
Result<ParsedLine> parseLine(QByteArrayView line);

// The lines the optimiser writes, each ended by CR LF, coordinates in the units pattern.
QByteArray toolLine(int tool);
QByteArray moveLine(bool feed, float x, float y, const QString &unitsFormat);
QByteArray arcLine(bool clockwise, float x, float y, float i, float j, const QString &unitsFormat);

// Straight distance: with one coordinate equal, the other's difference, with no root taken.
float PointDistance(float x1, float y1, float x2, float y2);
// Length of the arc from point 1 to point 2 about (cx, cy); equal end points make a full circle.
float ArcLength(float x1, float y1, float x2, float y2, float cx, float cy, bool clockwise);
// Direction (true clockwise) of a full circle about (cx, cy) entered at (x, y) when the last
// straight feed went "E" (+X), "W" (-X), "S" (+Y) or "N" (-Y).
bool CircleDirection(char letter, float x, float y, float cx, float cy);

struct Distances
{
    double rapid = 0;
    double feed = 0;
};

// The summed rapid and feed travel of a job's text, from (0, 0); a line that cannot be read
// is a failure naming it.
Result<Distances> TotalDistance(QByteArrayView text);
Result<Distances> TotalDistanceOfFile(const QString &path);

} // namespace PathSegments

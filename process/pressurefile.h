#pragma once

#include "core/columntable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QList>
#include <QString>

// One cell of a pressure profile: empty, a text as read or typed (kept unchanged until a number
// is needed), or a number (the defaults of a new profile and what Adjust All computes).
class PressureCell
{
public:
    PressureCell() = default;
    static PressureCell text(const QString &text);
    static PressureCell number(double value);
    // A text the operator typed: checked before it is written, unlike a text a file held.
    static PressureCell typed(const QString &text);

    // No content, or an empty text.
    bool isEmpty() const;
    bool isNumber() const { return m_isNumber; }
    // What the grid shows and the file receives: a text unchanged, a number in the general
    // form with up to 15 digits.
    QString display() const;
    // The number the cell holds; NoValue for an empty cell or a text that is no number, so that
    // incomplete points sort last.
    double value() const;
    // A text that is a number, or a number.
    bool hasValue() const;
    // Typed, or a number the editor made (a text a file held is neither).
    bool isOwnValue() const { return m_typed || m_isNumber; }
    // The cell as the text it shows, typed when it was typed or a number.
    PressureCell asText() const;

    static constexpr double NoValue = 99999;

    bool operator==(const PressureCell &other) const = default;

private:
    bool m_isNumber = false;
    bool m_typed = false;
    QString m_text;
    double m_number = 0;
};

struct PressurePoint
{
    PressureCell time; // minutes
    PressureCell pressure;
    bool operator==(const PressurePoint &other) const = default;
};

// A pressure profile: the maximum time as typed and the points, ordered by time once sorted.
struct PressureProfile
{
    QString maxTime;
    // The maximum time was typed since the file was read (a text the file held is kept as it is).
    bool maxTimeTyped = false;
    QList<PressurePoint> points;

    // What "<NEW>" shows: (0, 10) and (60, 10) as numbers, maximum time "60".
    static PressureProfile newProfile();

    // Stable sort by the value of the time: equal times keep their order, empty and
    // non-numeric times end up last.
    void sortByTime();
    // One point with both cells empty at the end; not sorted in.
    void addPoint();
    // Removes the point at index (0-based). With two points or fewer it is refused with
    // "You cannot delete the first or last row" and nothing changes. The remaining cells become
    // the texts the grid showed.
    Status deletePoint(int index);
    // Adds the adjustment to every pressure that holds a number. An adjustment that is empty or
    // no number is refused and changes nothing; a pressure that is empty or no number stays as
    // it is (adding to it would make the placeholder 99999 a pressure).
    Status adjustAll(const QString &adjustment);

    bool operator==(const PressureProfile &other) const = default;
};

namespace PressureFile {

// The file declared as data: six header lines, the maximum time on the first and the others
// blank (kind(), over header()), then one point a line (points()): a time, a comma and a
// pressure that takes the rest of the line, kept as the texts the file holds; the lines are
// trimmed at both ends and blank ones skipped. read() and write() below are these two
// declarations' readers and writers joined, with the profile's own steps (sorting, the short file
// that keeps the window's points, the refusal of empty cells).
const FieldTable &header();
const KindSpec &kind();
const ColumnTable &points();

// Reads a profile. previous is what the window showed: a file that ends within its six header
// lines only replaces the maximum time (when line 1 is there) and keeps previous's points;
// an empty file changes nothing. Point lines are trimmed of blanks and control characters at
// both ends, skipped when nothing is left, and split at the first comma (further commas stay
// in the pressure); the points are then sorted by time.
PressureProfile read(const QByteArray &bytes, const PressureProfile &previous);
// The same from a file; a missing or unreadable file is an error and gives previous unchanged.
Loaded<PressureProfile> load(const QString &path, const PressureProfile &previous);

// The file's bytes. A point with an empty cell is refused with "Please fill in empty rows
// prior to saving"; a value holding a line break is refused too.
Result<QByteArray> write(const PressureProfile &profile);
// Writes the file whole or not at all; nothing is touched when write() refuses.
Status save(const QString &path, const PressureProfile &profile);

// Where checkTyped found what the file cannot hold: the maximum time (point -1), or a point's
// time (column 0) or pressure (column 1).
struct TypedCell
{
    int point = -1;
    int column = 0;
};
// What the operator typed, checked before a Save, Save As or Download writes it: a typed
// maximum time, and every typed time and pressure and every one the editor computed, must be a
// number a 32-bit float holds ("Point 2 Time must be a number; "1.2.3" is not."; an empty one
// is left to write()). What a file held goes back as it was. refused, when given, says where.
Status checkTyped(const PressureProfile &profile, TypedCell *refused = nullptr);

} // namespace PressureFile

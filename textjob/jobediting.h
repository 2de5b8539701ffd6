#pragma once

#include "core/result.h"
#include "textjob/textjob.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the job editor does to the open job, apart from its window: the job-file list, new and
// deleted lines, the side of an index fixture under the pointer and the texts it shows.
namespace JobEditing {

// The label of a line in the editor's line list and the reorder list: "MOVE", "START", or the
// Text column as stored.
QString JobLineLabel(const JobObject &object);
// The font as a rewritten line holds it: the name without extension, upper-cased, and ".fnt"
// ("font1.FNT" gives "FONT1.fnt", no font gives ".fnt").
QString CommitFontName(const QString &font);
// "Line " n+1 ": " label, the entry of line index in the editor's line list.
QString LineListEntry(int index, const JobObject &object);

// The line New Line writes: a Normal text "New" at 0,0 in FONT1 with the height of the setting
// DefaultTextSize written in the general number form with "." whatever the locale. A setting
// without a positive number gives the designed ".125".
QString NewLineText(const QString &defaultTextSize);
// "Job created by " title " on " the date and time in the system's format ".".
QString CreatedComment(const QString &title, const QDateTime &now);

// New Line: the new line goes after the selected line (first line of an empty job) and becomes
// the selection; a new job without lines or comment gets createdComment. Refused with the
// reason while several lines are selected (ErrorKind::Cancelled: nothing to say) or when the
// job is full (ErrorKind::Refused, to be shown).
Status NewLine(TextJob &job, const QString &defaultTextSize, const QString &createdComment);
// Delete Line: removes the selected line; the line that followed stays selected, or line 0
// when the last line went. Refused (Cancelled) while several lines are selected or when the
// selection names no line of the job.
Status DeleteLine(TextJob &job);

// A selection that names lines the job does not hold (it survives loading a shorter job) keeps
// the lines it still names, or becomes line 0.
void ClampSelection(TextJob &job);

// Where the pointer is on an index fixture: the preview stacks the sides in y, each flat long.
// Without an index fixture (or with a flat of 0 or less, which cannot stack sides) the side
// is 1 and y stays.
struct SidePosition
{
    int side = 1;
    double y = 0;
};
SidePosition SideFromY(double y, bool indexFixture, double flat);

// Panel 1 of the status bar: x " , " y in the units format, and " Side " n on an index fixture.
QString PointerText(double x, const SidePosition &pos, bool indexFixture, const QString &unitsFormat);
// The question of a right click on the preview.
QString MoveQuestion(double x, double y, bool several, const QString &unitsFormat);

// Moves the selected lines to x, y (rounded to the units format, as the grid shows positions)
// and, when withSide, to that side. Lines that cannot be written are left as they were.
void SetPositionFromClick(TextJob &job, float x, float y, qint16 side, bool withSide, const QString &unitsFormat);

// The positions of grid lines g, 2g, ... up to extent - 0.001; none for a pitch of 0 or less
// (or not a number), which would never reach the end, nor for more than MaxGridLines lines.
inline constexpr int MaxGridLines = 10000;
QList<double> GridLinePositions(double spacing, double extent);

} // namespace JobEditing

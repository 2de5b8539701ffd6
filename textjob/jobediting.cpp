/*
 * Turns editor actions into changes of a TextJob and builds the texts shown with them. NewLine,
 * DeleteLine and ClampSelection read the job's own selection, compare it with the current line
 * count and set it again where the change calls for it. Line indexes count from 0 inside and from
 * 1 in the texts. SideFromY splits a pointer position into a side and a y on that side, which
 * PointerText then writes out. Nothing is kept here between calls.
 */
#include "textjob/jobediting.h"

#include "core/numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace JobEditing {

QString JobLineLabel(const JobObject &object)
{
    if (object.Type == JobMove)
        return QStringLiteral("MOVE");
    if (object.Type == JobStartPosition)
        return QStringLiteral("START");
    return object.Text;
}

QString CommitFontName(const QString &font)
{
    // The first dot counts, so "a.b.fnt" becomes "A.fnt".
    const int dot = int(font.indexOf(QLatin1Char('.')));
    return (dot < 0 ? font : font.left(dot)).toUpper() + QStringLiteral(".fnt");
}

QString LineListEntry(int index, const JobObject &object)
{
    return QStringLiteral("Line ") + QString::number(index + 1) + QStringLiteral(": ") + JobLineLabel(object);
}

QString NewLineText(const QString &defaultTextSize)
{
    float height = Numbers::leadingFloat(defaultTextSize);
    // Written as !(height > 0) so that NaN is caught along with zero and negative heights.
    if (!(height > 0) || !std::isfinite(height))
        height = 0.125f;
    // The line stops after the Compress column; ParseJobLine gives the columns left off their
    // defaults, such as Side 1 and ScaleX 1.
    return QStringLiteral("0,0,0,") + Numbers::general(height) + QStringLiteral(",FONT1.fnt,0,0,0,0,New@@,1");
}

QString CreatedComment(const QString &title, const QDateTime &now)
{
    return QStringLiteral("Job created by ") + title + QStringLiteral(" on ")
        + QLocale::system().toString(now, QLocale::ShortFormat) + QStringLiteral(".");
}

Status NewLine(TextJob &job, const QString &defaultTextSize, const QString &createdComment)
{
    LineSelection &sel = job.selection();
    int s = sel.GetSelectedLine();
    if (s < 0)
        return Status::failure(QStringLiteral("Several lines are selected."), ErrorKind::Cancelled);
    if (job.iJobLineCount() >= TextJob::MaxLines)
        return Status::failure(
            QStringLiteral("A job holds at most %1 lines; no line was added.").arg(TextJob::MaxLines),
            ErrorKind::Refused);

    // Must run before the insertion, since the test needs a job that still has no lines. A comment
    // already present is kept.
    if (job.fileName() == TextJob::newName() && job.iJobLineCount() == 0 && job.strJobComment().isEmpty())
        job.setComment(createdComment);

    int at = 0;
    // The selection may lie beyond the last line, so it is held to it: with 3 lines, selection 1
    // inserts at 2 and selection 7 inserts at 3, the end.
    if (job.iJobLineCount() > 0)
        at = std::min(s, job.iJobLineCount() - 1) + 1;
    job.insertLine(at, NewLineText(defaultTextSize));
    sel.ToggleLineSelection(at, false);
    return {};
}

Status DeleteLine(TextJob &job)
{
    LineSelection &sel = job.selection();
    const int s = sel.GetSelectedLine();
    if (s < 0)
        return Status::failure(QStringLiteral("Several lines are selected."), ErrorKind::Cancelled);
    // A selection can outlast the lines it named, and an empty job has none, so the index is
    // checked before removal.
    if (s >= job.iJobLineCount())
        return Status::failure(QStringLiteral("No line is selected."), ErrorKind::Cancelled);
    job.removeLine(s);
    if (s >= job.iJobLineCount())
        sel.ToggleLineSelection(0, false);
    return {};
}

void ClampSelection(TextJob &job)
{
    LineSelection &sel = job.selection();
    const int count = job.iJobLineCount();
    const QStringList parts = sel.strSelectedLines().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> kept;
    bool outside = false;
    for (const QString &p : parts) {
        const int i = LineSelection::ParseLineIndex(p);
        if (i >= 0 && i < count)
            kept << i;
        else
            outside = true;
    }
    // A selection wholly inside the job is not touched, nor is one with no entries.
    if (!outside)
        return;
    if (kept.isEmpty()) {
        sel.ToggleLineSelection(0, false);
        return;
    }
    // The first call replaces the old selection and the later ones add to it: "1,4,6" in a job of
    // 5 lines becomes 1 and 4.
    sel.ToggleLineSelection(kept.first(), false);
    for (int k = 1; k < kept.size(); ++k)
        sel.ToggleLineSelection(kept.at(k), true);
}

SidePosition SideFromY(double y, bool indexFixture, double flat)
{
    SidePosition pos;
    pos.y = y;
    if (!indexFixture || !(flat > 0) || !std::isfinite(y))
        return pos;
    // Rounding down makes a border belong to the next side: with a flat of 1, y 2.5 gives side 3
    // and y 0.5. Above the first side, y -0.5 gives side 0 and y 0.5.
    const double steps = std::floor(y / flat);
    // A pointer far outside the preview still gives a side the 16-bit column can hold.
    const double side = std::clamp(steps + 1, -32767.0, 32767.0);
    pos.side = int(side);
    // Measured from the clamped side, so y leaves the range of one flat when the clamp took
    // effect.
    pos.y = y - (side - 1) * flat;
    return pos;
}

QString PointerText(double x, const SidePosition &pos, bool indexFixture, const QString &unitsFormat)
{
    QString text = Numbers::format(x, unitsFormat) + QStringLiteral(" , ") + Numbers::format(pos.y, unitsFormat);
    if (indexFixture)
        text += QStringLiteral(" Side ") + Numbers::general(pos.side);
    return text;
}

QString MoveQuestion(double x, double y, bool several, const QString &unitsFormat)
{
    return (several ? QStringLiteral("Do you wish to move these objects to ")
                    : QStringLiteral("Do you wish to move this object to "))
        + Numbers::format(x, unitsFormat) + QStringLiteral(" , ") + Numbers::format(y, unitsFormat)
        + QStringLiteral(" ?");
}

void SetPositionFromClick(TextJob &job, float x, float y, qint16 side, bool withSide, const QString &unitsFormat)
{
    // Formatting and reading back makes the stored value the displayed one: with three decimals,
    // 1.23456 is stored as 1.235.
    const float rx = Numbers::leadingFloat(Numbers::format(x, unitsFormat));
    const float ry = Numbers::leadingFloat(Numbers::format(y, unitsFormat));
    const LineSelection &sel = job.selection();
    const bool several = sel.IsMultiSelection();
    for (int i = 0; i < job.iJobLineCount(); ++i) {
        // GetSelectedLine names a line only for a single selection, so several lines are tested
        // one by one.
        if (several ? !sel.IsLineSelected(i) : i != sel.GetSelectedLine())
            continue;
        JobObject o = job.GetJobObject(i);
        o.Font = CommitFontName(o.Font);
        o.XPos = rx;
        o.YPos = ry;
        if (withSide)
            o.Side = side;
        job.setObject(i, o);
    }
}

QList<double> GridLinePositions(double spacing, double extent)
{
    QList<double> at;
    if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(extent))
        return at;
    // A pitch so fine that the lines would fill the area shows nothing useful either.
    if (extent / spacing > MaxGridLines)
        return at;
    for (int n = 1;; ++n) {
        // Multiplying instead of adding up keeps rounding errors from growing. A spacing of 1 over
        // 3 gives 1 and 2; 3 exceeds 2.999, so no line falls on the edge.
        const double v = n * spacing;
        if (v > extent - 0.001)
            break;
        at << v;
    }
    return at;
}

} // namespace JobEditing

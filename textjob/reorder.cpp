/*
 * Builds the text of the reorder list and swaps neighbouring job lines. Both moves go through one
 * bounds-checked swap, which hands the whole line list back to the job.
 */
#include "textjob/reorder.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "textjob/jobediting.h"

namespace JobReorder {

QString EntryText(const JobObject &object, const QString &unitsFormat)
{
    return modMain::PadRight(JobEditing::JobLineLabel(object), QStringLiteral(" "), 30) + QStringLiteral(" (")
        + Numbers::format(object.XPos, unitsFormat) + QStringLiteral(",") + Numbers::format(object.YPos, unitsFormat)
        + QStringLiteral(")");
}

QStringList Entries(const TextJob &job, const QString &unitsFormat)
{
    QStringList entries;
    for (int i = 0; i < job.iJobLineCount(); ++i)
        entries << EntryText(job.GetJobObject(i), unitsFormat);
    return entries;
}

namespace {

std::optional<int> swapWith(TextJob &job, int index, int other)
{
    const int n = job.iJobLineCount();
    if (index < 0 || index >= n || other < 0 || other >= n)
        return std::nullopt;
    QStringList lines = job.strJobLines();
    lines.swapItemsAt(index, other);
    job.setLines(lines);
    return other;
}

} // namespace

std::optional<int> MoveDown(TextJob &job, int index)
{
    return swapWith(job, index, index + 1);
}

std::optional<int> MoveUp(TextJob &job, int index)
{
    return swapWith(job, index, index - 1);
}

} // namespace JobReorder

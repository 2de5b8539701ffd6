#pragma once

#include "textjob/textjob.h"

#include <QString>
#include <QStringList>

#include <optional>

// The reorder dialog's work on the open job: its list entries and the swaps of neighbouring
// lines. Entry i always describes line i.
namespace JobReorder {

// The line's label padded with blanks to 30 characters (a longer one is kept whole), then
// " (" X "," Y ")" in the units format: "MOVE" + 26 blanks + " (1.000,2.000)".
QString EntryText(const JobObject &object, const QString &unitsFormat);
QStringList Entries(const TextJob &job, const QString &unitsFormat);

// Swap line index with the next (down) or the previous (up) line and mark the job changed;
// the moved line's new index, or nullopt when there is no such neighbour (nothing changes).
std::optional<int> MoveDown(TextJob &job, int index);
std::optional<int> MoveUp(TextJob &job, int index);

} // namespace JobReorder

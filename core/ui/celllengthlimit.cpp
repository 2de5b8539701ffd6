/*
 * Cuts an insertion that would exceed the limit, keeping the text around it; shortening edits pass
 * even when the text is still too long.
 */
#include "core/ui/celllengthlimit.h"

QValidator::State CellLengthLimit::validate(QString &input, int &pos) const
{
    if (loading || limit <= 0 || input.size() <= limit || input.size() <= before.size())
        return Acceptable;
    // The inserted piece is what differs between the common start and the common end.
    qsizetype p = 0;
    while (p < input.size() && p < before.size() && input[p] == before[p])
        ++p;
    qsizetype s = 0;
    while (
        s < input.size() - p && s < before.size() - p && input[input.size() - 1 - s] == before[before.size() - 1 - s])
        ++s;
    // With limit 5, "abcd" changed to "abXYZcd" gives p 2, s 2 and room 1, so the result is
    // "abXcd" with the cursor at 3.
    const QString inserted = input.mid(p, input.size() - p - s);
    const qsizetype removed = before.size() - p - s;
    const qsizetype room = limit - (before.size() - removed);
    if (room <= 0)
        return Invalid;
    input = before.left(p) + inserted.left(room) + before.mid(p + removed);
    pos = int(p + qMin(room, inserted.size()));
    return Acceptable;
}

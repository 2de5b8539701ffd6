/*
 * Sorts a string list in place by insertion passes over shrinking gaps, so names far from their
 * place travel in few moves before the pass at gap 1 settles the order.
 */
#include "core/shellsort.h"

namespace modSort {

void ShellSort(QStringList &names, bool descending)
{
    const qsizetype n = names.size();
    if (n < 2)
        return;
    // Whether the element before the gap must move past the one being placed.
    const auto mustMove = [descending](const QString &before, const QString &taken) {
        const int c = before.compare(taken, Qt::CaseInsensitive);
        return descending ? c < 0 : c > 0;
    };
    qsizetype h = 1;
    while (3 * h + 1 <= n)
        h = 3 * h + 1;
    // Integer division walks back down the same gaps: 20 names give 13, 4, 1, and then 0 ends the
    // loop.
    for (; h >= 1; h /= 3) {
        for (qsizetype i = h; i < n; ++i) {
            QString taken = names.at(i);
            qsizetype j = i;
            while (j >= h && mustMove(names.at(j - h), taken)) {
                names[j] = names.at(j - h);
                j -= h;
            }
            names[j] = taken;
        }
    }
}

} // namespace modSort

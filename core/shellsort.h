#pragma once

#include <QStringList>

namespace modSort {

// Sorts names in place without regard to case (a shell sort with Knuth's gaps 1, 4, 13, ...;
// names that differ only in case may end up in either order).
void ShellSort(QStringList &names, bool descending = false);

} // namespace modSort

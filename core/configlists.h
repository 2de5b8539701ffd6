#pragma once

#include <QString>
#include <QStringList>

// The order of the editors' sorted lists (file names, table entries): letter case ignored,
// and punctuation before digits before letters, so "<NEW>" and "<New>" come before "0abc"
// and "Abc" as an operator expects from a sorted list.
namespace ConfigLists {

bool less(const QString &a, const QString &b);
void sort(QStringList &names);

// The ordinary files of folder matching the wildcard pattern without regard to case, hidden
// files left out, in list order.
QStringList localFiles(const QString &folder, const QString &pattern);

} // namespace ConfigLists

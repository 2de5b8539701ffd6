#include "core/configlists.h"

#include <QDir>

#include <algorithm>

namespace {

int rank(QChar c)
{
    if (c.isDigit())
        return 1;
    if (c.isLetter())
        return 2;
    return 0;
}

} // namespace

namespace ConfigLists {

bool less(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(i);
        const int ra = rank(ca);
        const int rb = rank(cb);
        if (ra != rb)
            return ra < rb;
        const QChar fa = ca.toCaseFolded();
        const QChar fb = cb.toCaseFolded();
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names equal but for case keep one order, so the list never shuffles them.
    return a < b;
}

void sort(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(), less);
}

QStringList localFiles(const QString &folder, const QString &pattern)
{
    // Without QDir::CaseSensitive the name filter ignores case; hidden files stay out.
    QStringList names = QDir(folder).entryList(QStringList { pattern }, QDir::Files | QDir::NoDotAndDotDot);
    sort(names);
    return names;
}

} // namespace ConfigLists

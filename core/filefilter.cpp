/*
 * Converts the program's "|" and ";" filter texts into Qt's form and tests file names against
 * wildcard patterns. parse does the splitting, qtNameFilters formats its entries and qtFilter
 * joins them; matches works on any pattern list and keeps no state.
 */
#include "core/filefilter.h"

#include <QRegularExpression>

namespace FileFilter {

QList<Entry> parse(const QString &filter)
{
    QList<Entry> out;
    if (filter.isEmpty())
        return out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A pair needs both halves: "A|*.a|B" has three parts, so only i = 0 runs and "B" is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        Entry e;
        e.description = parts[i];
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!p.isEmpty())
                e.patterns << p;
        }
        out << e;
    }
    return out;
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList out;
    for (const Entry &e : parse(filter))
        out << e.description + QStringLiteral(" (") + e.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return out;
}

QString qtFilter(const QString &filter, int index, QString *selected)
{
    const QStringList list = qtNameFilters(filter);
    // Index 2 selects list[1]. For an empty list, value(0) gives an empty text where list[0] would
    // be out of range.
    if (selected)
        *selected = (index >= 1 && index <= list.size()) ? list[index - 1] : list.value(0);
    return list.join(QStringLiteral(";;"));
}

bool matches(const QString &fileName, const QStringList &patterns)
{
    for (const QString &p : patterns) {
        // The converted expression is anchored at both ends, so "*.job" matches "A.JOB" but not
        // "a.job.bak".
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(p), QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QStringList picturePatterns()
{
    // Read by Qt's own image readers (with the image-format plugins the installation needs):
    // metafiles and run-length bitmaps are not, so they are not offered.
    return { QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.gif"),
        QStringLiteral("*.png"), QStringLiteral("*.ico") };
}

QString pictureFilter(const QString &description)
{
    return description + QLatin1Char('|') + picturePatterns().join(QLatin1Char(';')) + QStringLiteral("|All Files|*.*");
}

} // namespace FileFilter

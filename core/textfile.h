#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of an 8-bit text file (Latin-1): a line ends at CR LF, LF or a lone CR; a last
// line without an end still counts.
inline QStringList SplitTextLines(const QByteArray &bytes)
{
    QStringList lines;
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\r' || d[i] == '\n') {
            lines << QString::fromLatin1(d + start, i - start);
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << QString::fromLatin1(d + start, n - start);
    return lines;
}

// The bytes of a file, or why they cannot be had ("File not found" for a missing file, as the
// controller's documents word it).
Result<QByteArray> ReadWholeFile(const QString &path);

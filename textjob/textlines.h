#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of an 8-bit text file (Latin-1): a line ends at CR LF, LF or a lone CR; a last
// line without an end still counts.
inline QStringList SplitTextLines(const QByteArray &bytes)
{
    const QString text = QString::fromLatin1(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

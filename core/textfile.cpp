#include "core/textfile.h"

#include <QFile>

QList<QByteArray> SplitLines(const QByteArray &bytes, LineEnds ends)
{
    QList<QByteArray> lines;
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    const auto take = [&](qsizetype from, qsizetype to) {
        QByteArray line(d + from, to - from);
        if (ends == LineEnds::LfOnly)
            line.replace('\r', QByteArray());
        lines.append(line);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\n' || (d[i] == '\r' && ends == LineEnds::Any)) {
            take(start, i);
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(start, n);
    return lines;
}

QStringList SplitTextLines(const QByteArray &bytes, LineEnds ends)
{
    QStringList lines;
    for (const QByteArray &line : SplitLines(bytes, ends))
        lines << QString::fromLatin1(line);
    return lines;
}

Result<QByteArray> ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Result<QByteArray>::failure(QStringLiteral("File not found"), ErrorKind::NotFound);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(file.errorString(), ErrorKind::Io);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(file.errorString(), ErrorKind::Io);
    return bytes;
}

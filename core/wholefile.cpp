#include "core/wholefile.h"

#include <QFile>
#include <QSaveFile>

Result<bool> WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that write() reports what reached the file, not what reached a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Result<bool>::failure(file.errorString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != bytes.size()) {
        QString why = file.errorString();
        if (file.error() == QFileDevice::NoError)
            why = QStringLiteral("Only %1 of %2 bytes could be written.").arg(done).arg(bytes.size());
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old file is untouched
        return Result<bool>::failure(why);
    }
    if (!file.commit())
        return Result<bool>::failure(file.errorString());
    return true;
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

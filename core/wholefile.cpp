#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The folder a file would go into, or the nearest folder above it that exists: a folder
// that could not be made because its parent is read-only is reported as read-only, not as
// missing.
QString readOnlyFolderFor(const QString &path)
{
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists()) {
        const QString up = folder.absolutePath();
        if (up == folder.absoluteFilePath())
            return QString();
        folder = QFileInfo(up);
    }
    return folder.isDir() && !folder.isWritable() ? folder.absoluteFilePath() : QString();
}

QString readOnlyText(const QString &folder)
{
    return QStringLiteral("The folder is read-only: ") + folder;
}

} // namespace

Status WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that write() reports what reached the file, not what reached a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (const QString folder = readOnlyFolderFor(path); !folder.isEmpty())
            return Status::failure(readOnlyText(folder));
        return Status::failure(file.errorString());
    }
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
        return Status::failure(why);
    }
    if (!file.commit())
        return Status::failure(file.errorString());
    return {};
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

bool WholeFileBuffer::openForWriting()
{
    if (const QString readOnly = readOnlyFolderFor(m_path); !readOnly.isEmpty()) {
        m_error = readOnlyText(readOnly);
        return false;
    }
    const QFileInfo folder(QFileInfo(m_path).absolutePath());
    if (!folder.isDir()) {
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    return open(QIODevice::WriteOnly);
}

bool WholeFileBuffer::commit()
{
    if (m_cancelled) {
        m_error = QStringLiteral("Writing was cancelled");
        return false;
    }
    const Status written = WriteWholeFile(m_path, data());
    if (!written) {
        m_error = written.error();
        return false;
    }
    return true;
}

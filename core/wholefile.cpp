#include "core/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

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

// ".<name>.torvane-<pid>-XXXXXX": hidden, and marked with the writing program's process id.
QString temporaryTemplate(const QString &finalPath)
{
    const QFileInfo f(finalPath);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".torvane-")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

const QRegularExpression &temporaryName()
{
    static const QRegularExpression name(QStringLiteral("^\\.(.+)\\.torvane-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    return name;
}

// A process that has ended cannot be signalled; one of another user can (EPERM) and still runs.
bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

Status WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    // Through a link to the file it names, as an editor saving that file would.
    QFileInfo target(path);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    const QString finalPath = target.absoluteFilePath();
    QTemporaryFile file(temporaryTemplate(finalPath));
    if (!file.open()) {
        if (const QString folder = readOnlyFolderFor(finalPath); !folder.isEmpty())
            return Status::failure(readOnlyText(folder));
        return Status::failure(file.errorString());
    }
    // The file keeps its permissions; a new one gets those every program here gives its files.
    file.setPermissions(target.exists() ? target.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    const bool flushed = done == bytes.size() && file.flush();
    if (!flushed) {
        QString why = file.errorString();
        if (file.error() == QFileDevice::NoError)
            why = QStringLiteral("Only %1 of %2 bytes could be written.").arg(done).arg(bytes.size());
        return Status::failure(why); // the temporary goes with file; the old file is untouched
    }
    // On the disk before it takes the file's place: a power cut leaves the old file or the new.
    if (::fdatasync(file.handle()) != 0)
        return Status::failure(QString::fromLocal8Bit(std::strerror(errno)));
    // Asking for the name gives a temporary made without one (Linux's O_TMPFILE) its name.
    const QString temporary = file.fileName();
    file.close();
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(finalPath).constData()) != 0)
        return Status::failure(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return {};
}

namespace WholeFile {

bool isTemporary(const QString &fileName, qint64 *writer)
{
    const QRegularExpressionMatch m = temporaryName().match(fileName);
    if (!m.hasMatch())
        return false;
    if (writer)
        *writer = m.captured(2).toLongLong();
    return true;
}

QStringList removeLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        qint64 writer = 0;
        if (f.isSymLink() || !isTemporary(f.fileName(), &writer) || isRunning(writer))
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            removed << f.fileName();
    }
    return removed;
}

} // namespace WholeFile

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

#include "core/textfile.h"

#include "core/installfolder.h"
#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>

namespace TextFile {

Result<QByteArray> readBytes(const QString &path)
{
    const QString local = InstallFolder::filePath(path);
    QFile file(local);
    const QFileInfo info(local);
    if (!info.exists())
        return Result<QByteArray>::failure(QStringLiteral("File not found: %1").arg(path), ErrorKind::NotFound);
    if (!info.isFile())
        return Result<QByteArray>::failure(QStringLiteral("Not a file: %1").arg(path), ErrorKind::Io);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(file.errorString(), ErrorKind::Io);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(file.errorString(), ErrorKind::Io);
    return bytes;
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || c == '\r') {
            lines.append(QString::fromLatin1(bytes.constData() + start, i - start));
            if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QString::fromLatin1(bytes.constData() + start, n - start));
    return lines;
}

QStringList splitLfLines(const QByteArray &bytes)
{
    QStringList lines;
    QByteArray line;
    for (const char c : bytes) {
        if (c == '\n') {
            lines.append(QString::fromLatin1(line));
            line.clear();
        } else if (c != '\r') {
            line.append(c);
        }
    }
    return lines;
}

QByteArray joinCrLf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

Status refuseLineBreaks(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            return Status::failure(QStringLiteral("A value may not hold a line break: \"%1\"")
                                       .arg(QString(text)
                                                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                                .replace(QLatin1Char('\n'), QLatin1Char(' '))),
                ErrorKind::Refused);
    }
    return {};
}

Status writeBytes(const QString &path, const QByteArray &bytes)
{
    const Result<bool> written = WriteWholeFile(InstallFolder::filePath(path), bytes);
    return written ? Status() : Status::failure(written.error(), ErrorKind::Io);
}

Status writeBytesOwnerOnly(const QString &path, const QByteArray &bytes)
{
    const QString local = InstallFolder::filePath(path);
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The writer's temporary file takes the permissions of the file it replaces, so the file
    // is made owner-only before the new bytes go anywhere; a new file is created so first.
    bool created = false;
    if (QFileInfo::exists(local)) {
        if (!QFile::setPermissions(local, ownerOnly))
            return Status::failure(QStringLiteral("Cannot restrict access to %1").arg(path), ErrorKind::Io);
    } else {
        QFile placeholder(local);
        if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            return Status::failure(placeholder.errorString(), ErrorKind::Io);
        created = true;
    }
    const Result<bool> written = WriteWholeFile(local, bytes);
    if (!written) {
        if (created)
            QFile::remove(local);
        return Status::failure(written.error(), ErrorKind::Io);
    }
    if (!QFile::setPermissions(local, ownerOnly))
        return Status::failure(QStringLiteral("Cannot restrict access to %1").arg(path), ErrorKind::Io);
    return {};
}

} // namespace TextFile

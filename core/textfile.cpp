/*
 * Cuts file bytes into lines, joins lines back into bytes, and reads or writes whole files at
 * paths resolved by InstallFolder::filePath(). SplitLines() works on raw bytes and
 * SplitTextLines() decodes its pieces through Text8; joinCrLf() goes the other way and stops at
 * the first line that cannot be encoded, so no partial result is returned. Both write functions
 * report a failure as ErrorKind::Io.
 */
#include "core/textfile.h"

#include "core/installfolder.h"
#include "core/text8.h"
#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>

QList<QByteArray> SplitLines(const QByteArray &bytes, LineEnds ends)
{
    QList<QByteArray> lines;
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    const auto take = [&](qsizetype from, qsizetype to) {
        QByteArray line(d + from, to - from);
        // Under LfOnly every CR is dropped, not just one before the LF: "a\rb\r\n" gives "ab".
        if (ends == LineEnds::LfOnly)
            line.replace('\r', QByteArray());
        lines.append(line);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\n' || (d[i] == '\r' && ends == LineEnds::Any)) {
            take(start, i);
            // CR LF is one break; without this skip the LF would add an empty line. The reverse
            // order is two breaks, so "a\n\rb" has an empty line in the middle under
            // LineEnds::Any.
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last break is a line too, but a final break adds none: "a\n" gives one line,
    // and empty input gives no lines.
    if (start < n)
        take(start, n);
    return lines;
}

QStringList SplitTextLines(const QByteArray &bytes, LineEnds ends)
{
    QStringList lines;
    for (const QByteArray &line : SplitLines(bytes, ends))
        lines << Text8::decode(line);
    return lines;
}

// --- Configuration files ---------------------------------------------------------------------

namespace TextFile {

Result<QByteArray> readBytes(const QString &path)
{
    return ReadWholeFile(InstallFolder::filePath(path));
}

QStringList linesEndedByLf(const QByteArray &bytes)
{
    // An unfinished last line is left out: "a\nb" gives only "a". Without any LF, lastIndexOf() is
    // -1 and nothing is kept.
    return SplitTextLines(bytes.left(bytes.lastIndexOf('\n') + 1), LineEnds::LfOnly);
}

Result<QByteArray> joinCrLf(const QStringList &lines)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A CR or LF inside a line encodes without refusal and would split it in the file;
        // refuseLineBreaks() is the check for that.
        const Result<QByteArray> line = Text8::encode(lines.at(i), QStringLiteral("Line %1").arg(i + 1));
        if (!line)
            return line;
        out += *line;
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
    const Status written = WriteWholeFile(InstallFolder::filePath(path), bytes);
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
        // NewOnly fails if a file has appeared since the test above, so the cleanup below cannot
        // remove someone else's file. The placeholder closes with this block, before the file is
        // replaced.
        if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            return Status::failure(placeholder.errorString(), ErrorKind::Io);
        created = true;
    }
    const Status written = WriteWholeFile(local, bytes);
    if (!written) {
        // Only a placeholder created here is removed; a file that stood before the call is left.
        if (created)
            QFile::remove(local);
        return Status::failure(written.error(), ErrorKind::Io);
    }
    // Applied again to the file now at this path; a failure at this step comes after the new bytes
    // are written.
    if (!QFile::setPermissions(local, ownerOnly))
        return Status::failure(QStringLiteral("Cannot restrict access to %1").arg(path), ErrorKind::Io);
    return {};
}

} // namespace TextFile

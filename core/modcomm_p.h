#pragma once

// What the controller link's source files share; not for use outside the link.

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace modComm::detail {

inline const QByteArray kCrLf("\r\n");
inline const QByteArray kEndFile("ENDFILE");

// The line rate of the serial line: 38400 baud, 10 bits a byte.
constexpr int kSerialBytesPerSecond = 3840;
constexpr int kTcpBlock = 2900;
constexpr int kSerialBlock = 1024;
constexpr int kUploadSilence = 10;
// The serial link check: its whole reply within these seconds of the command, and at most these
// lines before its end line.
constexpr int kCheckSilence = 5;
constexpr int kCheckLines = 3;
constexpr int kConnectLimit = 10;
// A download whose send queue has not shrunk for this long is stopped: the controller takes
// nothing more.
constexpr int kStalledSeconds = 10;
// Bytes of a reply without a line end that count as a line for the silence time-out.
constexpr qint64 kLinelessBlock = 1024;

inline QString busyText()
{
    return QStringLiteral("Another exchange with the controller is still running. Try again when it has ended.");
}

inline QString lineBreakText()
{
    return QStringLiteral("The command must not hold a carriage return or line feed; nothing was sent.");
}

inline QString tooLargeText(qint64 limitBytes)
{
    return QStringLiteral("The reply is larger than %1 MB; the transfer was stopped.").arg(limitBytes / (1024 * 1024));
}

inline QString tooLongText(int limitSeconds)
{
    const QString span = limitSeconds % 60 == 0 ? QStringLiteral("%1 minutes").arg(limitSeconds / 60)
                                                : QStringLiteral("%1 seconds").arg(limitSeconds);
    return QStringLiteral("The reply took longer than %1; the transfer was stopped.").arg(span);
}

// What the operator can check when the controller cannot be reached.
inline QString connectHintText()
{
    return QStringLiteral("Is the controller switched on and on the network? Is its IP address in Options right?");
}

inline QString connectionLostText()
{
    return QStringLiteral("The controller ended the connection before the transfer was complete.");
}

// The command that fetches one stored file: "ZX9100FILE " and its name; and the one that fetches
// the machine setup, which the controller keeps under no name.
inline const QString kFetchCommand = QStringLiteral("ZX9100FILE ");
inline const QString kSetupCommand = QStringLiteral("ZX9100UPLOAD");

// What an empty reply to command means, or "" when it means nothing missing (an empty listing).
inline QString missingThing(const QString &command)
{
    if (command.startsWith(kFetchCommand))
        return QStringLiteral("the file ") + command.mid(kFetchCommand.size());
    if (command == kSetupCommand)
        return QStringLiteral("a machine setup file");
    return QString();
}

// keptLocal: a local file of that name held something, and the failed fetch left it as it was.
inline QString notHeldText(const QString &thing, bool keptLocal)
{
    const QString text = QStringLiteral("The controller does not hold %1 (its reply was empty)").arg(thing);
    return text + (keptLocal ? QStringLiteral("; the local file was kept.") : QStringLiteral("."));
}

inline bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The bytes of a command; every command passed refuseLineBreak() first, which refuses a
// character the 8-bit set cannot hold.
inline QByteArray wire(const QString &text)
{
    return Text8::encodeChecked(text);
}

// Real time allowed to hand data to a serial line that carries 3840 bytes a second.
inline int serialWriteMs(qint64 bytes)
{
    return int(bytes * 1000 / kSerialBytesPerSecond) + 2000;
}

// The program's one splitter: CR LF, LF or a lone CR; a last line without an end counts.
inline QList<QByteArray> splitLines(const QByteArray &bytes)
{
    return SplitLines(bytes);
}

// A local path as the operator or a caller gives it: either separator, and a bare name found in
// the installation folder without regard to case.
inline QString localFile(const QString &path)
{
    return InstallFolder::filePath(path);
}

// Where a reply goes: the local file as the caller named it, written whole by commit() or not
// at all (a reply that is not committed leaves the old file as it was). The Temp folder, where
// most replies go, is made when missing.
class ReplyFile
{
public:
    explicit ReplyFile(const QString &localPath)
        : m_asGiven(localPath)
        , m_out(localFile(localPath))
    { }

    // Refused, with the reason in error(), when the file's folder is missing or read-only.
    bool open()
    {
        const QString folder = QFileInfo(m_out.fileName()).absolutePath();
        if (QDir(folder) == QDir(InstallFolder::tempPath()))
            Temp::ensure();
        return m_out.openForWriting();
    }
    QIODevice &device() { return m_out; }
    void write(const QByteArray &bytes) { m_out.write(bytes); }
    qint64 size() const { return m_out.size(); }
    const QByteArray &data() const { return m_out.data(); }
    // Puts the reply in place; false, with the reason in error(), when that failed.
    bool commit() { return m_out.commit(); }
    // Why opening or committing failed, beside the path as the caller gave it.
    QString error() const { return m_out.errorString() + QStringLiteral(": ") + m_asGiven; }

private:
    QString m_asGiven;
    WholeFileBuffer m_out;
};

inline bool readWhole(const QString &path, QByteArray &bytes, QString &error)
{
    const Result<QByteArray> read = ReadWholeFile(localFile(path));
    if (!read) {
        // The link words a missing file as the system does, beside the path.
        error = (read.kind() == ErrorKind::NotFound ? QStringLiteral("No such file or directory") : read.error())
            + QStringLiteral(": ") + path;
        return false;
    }
    bytes = *read;
    return true;
}

inline QString timeoutText()
{
    return QStringLiteral("Timeout waiting for controller");
}

inline void showTimeout(const QString &localPath)
{
    Prompts::current().message(timeoutText() + QStringLiteral("\r\n\r\n") + localPath, Prompts::Buttons::Ok,
        Prompts::Icon::None, QStringLiteral("Upload"));
}

inline void showStuck(qint64 bytes)
{
    Prompts::current().show(QString::number(bytes) + QStringLiteral(" bytes stuck in output buffer"));
}

} // namespace modComm::detail

// Guards the one exchange at a time: a request made while another runs (from a window whose
// events ran inside a wait) is refused with a message instead of being nested.
class ControllerLink::Exchange
{
public:
    Exchange(ControllerLink *link, const QString &prefix)
        : m_link(link)
    {
        if (link->m_busy) {
            link->refuse(prefix + modComm::detail::busyText());
            return;
        }
        link->setBusy(true);
        m_owns = true;
    }
    ~Exchange()
    {
        if (m_owns)
            m_link->setBusy(false);
    }
    explicit operator bool() const { return m_owns; }

private:
    ControllerLink *m_link;
    bool m_owns = false;
};

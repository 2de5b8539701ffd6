#include "production/queueentry.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/numbers.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "production/queuesettings.h"

#include <QDir>

namespace QueueAdd {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

QString QueueEntryLine(const QueueEntry &entry)
{
    QStringList fields = { entry.computer, entry.user, entry.count, entry.fixture, entry.job };
    for (const QString &text : entry.vtext)
        fields << quoted(text);
    fields << quoted(entry.before) << quoted(entry.after);
    return fields.join(QLatin1Char(',')) + kCrLf;
}

QString EnqueueBlock(const QList<QueueEntry> &entries)
{
    QString block = QStringLiteral("ZX9100ENQUEUE") + kCrLf;
    for (const QueueEntry &entry : entries)
        block += QueueEntryLine(entry);
    return block + QStringLiteral("ENDFILE") + kCrLf;
}

Status CheckFields(const QueueEntry &entry)
{
    const QList<QPair<QString, QString>> fields = {
        { QStringLiteral("Computer"), entry.computer },
        { QStringLiteral("User"), entry.user },
        { QStringLiteral("Count"), entry.count },
        { QStringLiteral("Fixture"), entry.fixture },
        { QStringLiteral("Job"), entry.job },
        { QStringLiteral("V Text #1"), entry.vtext[0] },
        { QStringLiteral("V Text #2"), entry.vtext[1] },
        { QStringLiteral("V Text #3"), entry.vtext[2] },
        { QStringLiteral("V Text #4"), entry.vtext[3] },
        { QStringLiteral("Before"), entry.before },
        { QStringLiteral("After"), entry.after },
    };
    for (const auto &field : fields) {
        if (hasLineBreak(field.second))
            return Status::failure(
                QStringLiteral("%1 must not hold a line break").arg(field.first), ErrorKind::Refused);
        // Nothing on the line escapes them: a comma or a quote would end the field early and
        // shift the rest of the entry into the next fields, on the way in and in the history.
        for (const QChar c : { QLatin1Char(','), QLatin1Char('"') })
            if (field.second.contains(c))
                return Status::failure(
                    QStringLiteral("%1 holds \"%2\", which would split it into the next field").arg(field.first, c),
                    ErrorKind::Refused);
        if (Status held = Text8::check(field.second, field.first); !held)
            return held;
    }
    return {};
}

int CountValue(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return 0;
    return Numbers::toInt16(Numbers::leadingNumber(text)).valueOr(0);
}

QString GetColumnValue(const Grid &grid, int row, const QString &title)
{
    const int column = QueueSettings::columnOf(title);
    if (column >= 0 && QueueSettings::disabled(column))
        return QueueSettings::defaultValue(column);
    const qsizetype at = grid.headings.indexOf(title);
    if (at < 0 || row < 0 || row >= grid.rows.size())
        return QString();
    return grid.rows[row].value(at);
}

Result<QList<QueueEntry>> EntriesFromGrid(const Grid &grid, const QString &computer, const QString &user)
{
    using R = Result<QList<QueueEntry>>;
    QList<QueueEntry> entries;
    for (int row = 0; row < grid.rows.size(); ++row) {
        const auto value = [&](const char *title) { return GetColumnValue(grid, row, QString::fromLatin1(title)); };
        QueueEntry entry;
        entry.count = value("Count");
        if (CountValue(entry.count) < 1)
            return R::failure(QStringLiteral("Count must be 1 or greater"), ErrorKind::Refused);
        entry.job = value("Job");
        if (entry.job.isEmpty())
            return R::failure(QStringLiteral("A job name is required"), ErrorKind::Refused);
        entry.computer = computer;
        entry.user = user;
        entry.fixture = value("Fixture");
        entry.vtext = { value("V Text #1"), value("V Text #2"), value("V Text #3"), value("V Text #4") };
        entry.before = value("Before");
        entry.after = value("After");
        if (const Status fields = CheckFields(entry); !fields.ok())
            return R::failure(fields.error(), fields.kind());
        entries << entry;
    }
    if (entries.isEmpty())
        return R::failure(QStringLiteral("Nothing to queue"), ErrorKind::Refused);
    return entries;
}

QString QueueReplyPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("queue.ret"));
}

EnqueueOutcome ReadEnqueueReply(const QStringList &lines)
{
    // A reply without any line says no more than a missing one.
    if (lines.isEmpty())
        return { false, QStringLiteral("Queue Error: no status returned") };
    if (lines.first() == QLatin1String("SUCCESS"))
        return { true, QStringLiteral("Job(s) successfully queued") };
    return { false, QStringLiteral("Queue Error: ") + lines.first() };
}

EnqueueOutcome Enqueue(ControllerLink &link, const QList<QueueEntry> &entries)
{
    for (const QueueEntry &entry : entries)
        if (const Status fields = CheckFields(entry); !fields.ok())
            return { false, fields.error() };
    const QString reply = QueueReplyPath();
    Temp::ensure();
    // A link that is busy refuses the exchange and says so itself.
    const bool refusedByLink = link.busy();
    const bool network = ControllerLink::transportChoice().network;
    int timeout = 0;
    // A reply that breaks off is told once, here, with what arrived of it. (Not while another
    // exchange runs: its own failures are its own to tell.)
    if (!refusedByLink)
        link.setQuietWhenUnfinished(true);
    const bool received = link.UploadFileQuiet(EnqueueBlock(entries), reply, timeout);
    if (!refusedByLink)
        link.setQuietWhenUnfinished(false);
    if (!received && !refusedByLink) {
        // The block went out and the reply did not end: the controller may have queued the
        // entries. A reply that says so counts; otherwise sending them again could queue them
        // twice, so the operator looks first.
        if (const ControllerLink::Unfinished &u = link.lastUnfinished(); u.sent) {
            const QStringList partial = SplitTextLines(u.reply);
            if (!partial.isEmpty() && partial.first().trimmed() == QLatin1String("SUCCESS"))
                return { true,
                    ReadEnqueueReply({ QStringLiteral("SUCCESS") }).message
                        + QStringLiteral("\r\n\r\nThe controller answered SUCCESS, but its reply did not end: ") + u.why
                        + QLatin1Char('.') };
            return { false,
                QStringLiteral("Queue Error: the controller did not finish its reply, so it is not known whether the "
                               "job(s) were queued. Look in Queue > View before adding them again.\r\n\r\n")
                    + u.why + QLatin1Char('.') };
        }
        // Over the network the link has reported the failure; the serial line's quiet
        // exchange reports nothing, and the operator must not take silence for success.
        if (network)
            return { false, QString() };
        return { false, QStringLiteral("Queue Error: no reply from controller") };
    }
    if (!received)
        return { false, QString() }; // the link said it was busy
    QStringList lines;
    if (!modComm::ReadLinesToArray(reply, lines))
        return { false, QStringLiteral("Queue Error: no status returned") };
    return ReadEnqueueReply(lines);
}

QList<QStringList> ReadImportFile(const QByteArray &bytes, int columns)
{
    QList<QStringList> rows;
    QByteArray line;
    const auto take = [&] {
        if (!line.isEmpty()) {
            const QStringList fields = Text8::decode(line).split(QLatin1Char(','));
            QStringList row;
            for (int i = 0; i < fields.size() && i < columns; ++i)
                row << modMain::StripQuotes(fields[i]);
            rows << row;
        }
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\n')
            take();
        else if (c != '\r')
            line += c;
    }
    take();
    return rows;
}

} // namespace QueueAdd

// What the simulated controller answers: the standard commands and the job queue they work on.
#include "simulator/controllersimulator.h"
#include "simulator/simulatorlines.h"

#include <QFile>

#include <cctype>

QByteArray ControllerSimulator::queueEntryFault(const QByteArray &line)
{
    // The controller splits at every comma, quotes or not, as it does in its replies.
    const QList<QByteArray> fields = line.split(',');
    // Five plain fields and six quoted texts make 11. A comma inside a text only adds fields, so
    // more than 11 is accepted.
    if (fields.size() < 11)
        return "Too few fields";
    // Reads only the leading digits and dots: "3 pcs" counts as 3. "-1" leaves nothing to convert
    // and "1.2.3" does not convert, so both are refused, as is "0.4" for being below one half.
    const QByteArray count = fields.at(2).trimmed();
    qsizetype digits = 0;
    while (digits < count.size()
        && (std::isdigit(static_cast<unsigned char>(count.at(digits))) || count.at(digits) == '.'))
        ++digits;
    bool ok = false;
    const double value = count.left(digits).toDouble(&ok);
    if (!ok || value < 0.5)
        return "Invalid count";
    if (fields.at(4).isEmpty())
        return "No job";
    return {};
}

int ControllerSimulator::addQueueEntry(const QByteArray &line)
{
    QueueState &q = m_queueState;
    QueueEntry entry;
    // Deleting or finishing an entry does not give its ID back, so later entries get higher ones.
    entry.id = q.nextId++;
    entry.queued = q.stamp.isValid() ? q.stamp : QDateTime::currentDateTime();
    entry.line = line;
    q.current.append(entry);
    return entry.id;
}

bool ControllerSimulator::finishQueueEntry()
{
    QueueState &q = m_queueState;
    if (q.current.isEmpty())
        return false;
    QueueEntry done = q.current.takeFirst();
    // Makes queueRow show 0 remaining. A deleted entry keeps this empty and shows its queued count
    // instead. The running flag is left as it is, so while set it applies to the next entry.
    done.remain = "0";
    q.history.append(done);
    return true;
}

// A block is queued whole or not at all: one bad line refuses every line.
void ControllerSimulator::enqueue(Session &session, const QByteArray &data)
{
    QueueState &q = m_queueState;
    // Noted before any check, so a refused block can be read back too.
    q.blocks.append(data);
    if (!q.enqueueReply.isEmpty()) {
        reply(session, q.enqueueReply + "\r\n");
        return;
    }
    QList<QByteArray> lines;
    int number = 1; // the ENQUEUE line itself
    for (const QByteArray &raw : data.split('\n')) {
        ++number;
        const QByteArray entryLine = withoutLineEnd(raw);
        // Splitting after a final line feed leaves an empty last piece, which must not be taken
        // for an entry with too few fields.
        if (entryLine.isEmpty())
            continue;
        const QByteArray fault = queueEntryFault(entryLine);
        if (!fault.isEmpty()) {
            reply(session, "Line " + QByteArray::number(number) + ": " + fault + "\r\n");
            return;
        }
        lines << entryLine;
    }
    if (lines.isEmpty()) {
        reply(session, "No entries\r\n");
        return;
    }
    for (const QByteArray &line : std::as_const(lines))
        addQueueEntry(line);
    reply(session, "SUCCESS\r\n");
}

QByteArray ControllerSimulator::queueRow(const QueueEntry &entry) const
{
    // ID, date/time, then the entry's computer, user, remaining and queued count, fixture,
    // job and the six quoted texts.
    const QList<QByteArray> fields = entry.line.split(',');
    // addQueueEntry takes lines unchecked, so a short line may lack these fields; they then go out
    // empty.
    auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QByteArray(); };
    QByteArray row
        = QByteArray::number(entry.id) + ',' + entry.queued.toString(QStringLiteral("MM/dd/yy hh:mm:ss")).toLatin1();
    // The count goes out twice, remaining before queued. The line "PC1,USER,5,F1,A.JOB" gives
    // "PC1,USER,5,5,F1,A.JOB" while waiting and "PC1,USER,0,5,F1,A.JOB" once run. The loop then
    // starts at 3, behind the count.
    row += ',' + field(0) + ',' + field(1) + ',' + (entry.remain.isEmpty() ? field(2) : entry.remain) + ',' + field(2);
    for (int i = 3; i < fields.size(); ++i)
        row += ',' + fields.at(i);
    return row + "\r\n";
}

void ControllerSimulator::registerStandardCommands()
{
    // Shared by FILES and JOBS. With no match the body is empty, but the reply is still sent with
    // its end line.
    auto listing = [this](Session &s, const QStringList &names) {
        QByteArray body;
        for (const QString &n : names)
            body += n.toLatin1() + "\r\n";
        reply(s, body);
    };
    registerCommand("FILES",
        [this, listing](Session &s, const QByteArray &pattern) { listing(s, list(QString::fromLatin1(pattern))); });
    registerCommand(
        "JOBS", [this, listing](Session &s, const QByteArray &) { listing(s, list(QStringLiteral("*.JOB"))); });
    registerCommand("FILE", [this](Session &s, const QByteArray &name) {
        // Rasters are the controller's binary files.
        const bool binary = name.toUpper().endsWith(".RAS");
        // The binary flag keeps a line end from being put between the last byte and the end line,
        // which would change the raster.
        reply(s, file(QString::fromLatin1(name)), true, binary);
    });
    registerCommand("UPLOAD", [this](Session &s, const QByteArray &) { reply(s, file(m_setupName)); });
    registerCommand("HISTORY", [this](Session &s, const QByteArray &) {
        QByteArray text = file(QStringLiteral("HISTORY.TXT"));
        // A stored HISTORY.TXT takes precedence; without one, or with an empty one, the text is
        // built from the runs noted so far.
        if (text.isEmpty()) {
            for (const QString &r : std::as_const(m_runs))
                text += "RUN " + r.toLatin1() + "\r\n";
        }
        reply(s, text);
    });
    // Nothing is answered or stored yet: the handler only tells the session to take what follows
    // as text, up to the end line.
    registerCommand(
        "DFILE", [](Session &s, const QByteArray &name) { s.expectText(QString::fromLatin1(name), "DFILE"); });
    registerCommand("JOB", [](Session &s, const QByteArray &name) {
        // The name comes without its extension: "JOB PART1" is stored as PART1.JOB.
        s.expectText(QString::fromLatin1(name) + QStringLiteral(".JOB"), "JOB");
    });
    // The name is copied now, so a setSetupName during the transfer does not redirect it.
    registerCommand("DOWNLOAD", [this](Session &s, const QByteArray &) { s.expectText(m_setupName, "DOWNLOAD"); });
    registerCommand("ENQUEUE", [](Session &s, const QByteArray &) { s.expectText(QString(), "ENQUEUE"); });
    registerCommand("DLBIN", [this](Session &s, const QByteArray &argument) {
        const QList<QByteArray> parts = argument.split(',');
        bool okLength = false;
        bool okSum = false;
        // The header is name, length and byte sum, as in "A.RAS,1200,98304". With any other number
        // of parts both flags stay false, so the check below refuses it.
        const qint64 length = parts.size() == 3 ? parts.at(1).toLongLong(&okLength) : 0;
        const qint64 sum = parts.size() == 3 ? parts.at(2).toLongLong(&okSum) : 0;
        if (!okLength || !okSum || length < 0) {
            m_complaints << QStringLiteral("bad DLBIN header ") + QString::fromLatin1(argument);
            // Returns before expectBytes, so the session does not start waiting for data of
            // unknown length.
            return;
        }
        s.expectBytes(QString::fromLatin1(parts.at(0)), length, sum);
    });
    // From here to REBOOT the commands send no reply; a test sees their effect through the store
    // and the simulator's accessors.
    registerCommand("DELETE", [this](Session &, const QByteArray &name) {
        if (hasFile(QString::fromLatin1(name)))
            QFile::remove(storePath(QString::fromLatin1(name)));
    });
    registerCommand("DATE", [this](Session &, const QByteArray &text) { m_clock = QString::fromLatin1(text); });
    registerCommand("GCODE", [this](Session &s, const QByteArray &text) {
        m_gcode << QString::fromLatin1(text);
        Q_UNUSED(s);
    });
    registerCommand("RUN", [this](Session &, const QByteArray &job) { m_runs << QString::fromLatin1(job); });
    registerCommand("RUNFIX", [this](Session &, const QByteArray &args) { m_runs << QString::fromLatin1(args); });
    registerCommand("REBOOT", [this](Session &, const QByteArray &) { ++m_reboots; });
    registerCommand("RUNWAIT", [this](Session &s, const QByteArray &job) {
        m_runs << QString::fromLatin1(job);
        // The run is noted even when the job is missing. A separate flag marks the scripted reply
        // as set, so an empty one can be scripted too.
        if (m_runWaitSet)
            reply(s, m_runWaitReply);
        else if (hasFile(QString::fromLatin1(job)))
            reply(s, "SUCCESS\r\n");
        else
            reply(s, "Job not found: " + job + "\r\n");
    });
    registerCommand("QDEL", [this](Session &s, const QByteArray &idText) {
        QueueState &q = m_queueState;
        q.deleteRequests << idText;
        // Text that is no number becomes 0, which no entry has while IDs count up from 1, so it
        // normally ends in "-1".
        const int id = idText.trimmed().toInt();
        // The scripted cases come before the search and leave the queue untouched, even when the
        // ID is waiting in it.
        if (q.silentDeletes.contains(id))
            return;
        if (q.deleteReplies.contains(id)) {
            reply(s, q.deleteReplies.value(id) + "\r\n");
            return;
        }
        for (qsizetype i = 0; i < q.current.size(); ++i) {
            if (q.current.at(i).id != id)
                continue;
            // Only the first entry can be running; those behind it can be deleted meanwhile.
            if (i == 0 && q.running) {
                reply(s, "-2\r\n");
                return;
            }
            // Taking the entry out shifts the later ones, so the loop must not go on after this.
            q.history.append(q.current.takeAt(i));
            reply(s, "0\r\n");
            return;
        }
        reply(s, "-1\r\n");
    });
    registerCommand("QSTATUS", [this](Session &s, const QByteArray &) {
        const QueueState &q = m_queueState;
        // A scripted status replaces only the first line; the rows below still show the real
        // queue. Otherwise an empty queue reads Idle even with the running flag set.
        QByteArray body = !q.status.isEmpty() ? q.status
            : q.current.isEmpty()             ? QByteArray("Idle")
            : q.running                       ? QByteArray("Running")
                                              : QByteArray("Stopped");
        body += "\r\n";
        for (const QueueEntry &e : q.current)
            body += queueRow(e);
        reply(s, body);
    });
    // Sends rows alone, with no status line before them, oldest first.
    registerCommand("QHSTATUS", [this](Session &s, const QByteArray &) {
        QByteArray body;
        for (const QueueEntry &e : std::as_const(m_queueState.history))
            body += queueRow(e);
        reply(s, body);
    });
}

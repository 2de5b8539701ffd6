/*
 * Runs the queue view's exchanges one at a time: each public operation turns away when busy() is
 * true, then holds m_running until it returns. Both operations go through upload(), which sends a
 * command and has the reply written to a file that is read afterwards. DeleteQueueJobs() works
 * through the IDs one by one and, unless it stopped early, ends by fetching the current queue
 * under the same hold.
 */
#include "production/queueexchange.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"

#include <QDir>

namespace {

const QString kNoReply = QStringLiteral("Queue Error: no reply from controller");

// Marks an exchange of this object as running for as long as it lives.
class Running
{
public:
    explicit Running(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Clearing the flag in the destructor covers every return path, including the early ones in
    // DeleteQueueJobs().
    ~Running() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

QueueExchange::QueueExchange(ControllerLink &link, Prompts &prompts)
    : m_link(link)
    , m_prompts(prompts)
{ }

bool QueueExchange::busy() const
{
    return m_running || m_link.busy();
}

QString QueueExchange::statusReplyPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("qstat.ret"));
}

QString QueueExchange::deleteReplyPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("qdel.ret"));
}

// The caller owns reported and passes the same flag to a series of calls, so the serial line's
// missing reply is shown once per series; an aborted exchange shows nothing.
bool QueueExchange::upload(const QString &command, const QString &replyPath, bool &reported)
{
    Temp::ensure();
    int timeout = 0;
    if (m_link.UploadFileQuiet(command, replyPath, timeout))
        return true;
    // Over the network the link has said why; on the serial line it says nothing at all,
    // and an operator left without a word would take the old grid for the controller's.
    if (!reported && !m_link.abort() && !ControllerLink::transportChoice().network) {
        m_prompts.show(kNoReply);
        reported = true;
    }
    return false;
}

// Makes no busy() test itself, because its callers already hold m_running and the test would turn
// them away.
QueueExchange::Fetch QueueExchange::fetch(bool history)
{
    Fetch result;
    const QString command = history ? QStringLiteral("ZX9100QHSTATUS\r\n") : QStringLiteral("ZX9100QSTATUS\r\n");
    bool reported = false;
    if (!upload(command, statusReplyPath(), reported))
        return result;
    QStringList lines;
    if (!modComm::ReadLinesToArray(statusReplyPath(), lines)) {
        m_prompts.show(QStringLiteral("Queue Error: cannot read ") + QDir::toNativeSeparators(statusReplyPath()));
        return result;
    }
    // The outcome starts as Failed and becomes Done only here, after the reply was read, so the
    // early returns above need not set it.
    result.outcome = Outcome::Done;
    result.reply = QueueStatus::parseReply(lines, history);
    return result;
}

QueueExchange::Fetch QueueExchange::RefreshQueue(bool history)
{
    if (busy())
        return { Outcome::Busy, {} };
    Running running(m_running);
    return fetch(history);
}

QueueExchange::Deletion QueueExchange::DeleteQueueJobs(
    const QStringList &ids, const std::function<void(const Fetch &)> &refreshed)
{
    Deletion deletion;
    deletion.requested = int(ids.size());
    if (busy()) {
        deletion.outcome = Outcome::Busy;
        return deletion;
    }
    Running running(m_running);
    // One flag for the whole loop: if three IDs get no reply over the serial line, the operator
    // sees one message, not three.
    bool reported = false;
    for (const QString &id : ids) {
        const bool sent = upload(QStringLiteral("ZX9100QDEL ") + id, deleteReplyPath(), reported);
        // Tested before the result of the upload, so that an abort ends the whole operation
        // instead of passing for one failed ID and going on to the next.
        if (m_link.abort()) {
            deletion.stopped = true;
            return deletion;
        }
        if (!sent)
            continue;
        ++deletion.sent;
        QStringList lines;
        if (!modComm::ReadLinesToArray(deleteReplyPath(), lines))
            continue;
        switch (QueueStatus::readDeleteReply(lines)) {
        case QueueStatus::DeleteReply::Empty:
            deletion.stopped = true;
            m_prompts.show(QStringLiteral("Queue Error: no status returned for job ID=") + id);
            return deletion;
        case QueueStatus::DeleteReply::Deleted:
            ++deletion.deleted;
            break;
        case QueueStatus::DeleteReply::NotFound:
            deletion.stopped = true;
            m_prompts.show(QStringLiteral("Job ID=") + id + QStringLiteral(" not found"));
            return deletion;
        case QueueStatus::DeleteReply::Running:
            deletion.stopped = true;
            m_prompts.show(QStringLiteral("Current job cannot be deleted while queue is running"));
            return deletion;
        // An unrecognised answer is not counted as deleted, but the remaining IDs are still tried.
        case QueueStatus::DeleteReply::Other:
            break;
        }
    }
    // RefreshQueue() would answer Busy here, since m_running is still set. The same holds for a
    // call to it from within refreshed, which is also handed a fetch that failed.
    const Fetch current = fetch(false);
    if (refreshed)
        refreshed(current);
    // A deletion the controller did not acknowledge is no success, whatever happened to
    // the others.
    if (deletion.deleted == deletion.requested)
        m_prompts.show(QStringLiteral("Job(s) successfully deleted"));
    else
        m_prompts.show(QStringLiteral("Deleted %1 of %2 job(s)").arg(deletion.deleted).arg(deletion.requested));
    return deletion;
}

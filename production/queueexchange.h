#pragma once

#include "production/queuestatus.h"

#include <QString>
#include <QStringList>

#include <functional>

class ControllerLink;
class Prompts;

// The queue view's exchanges with the controller: fetching the current queue with its status
// text, fetching the history, and deleting entries by their IDs. Replies land in the Temp
// folder ("qstat.ret", "qdel.ret"). The link carries one exchange at a time and its waits
// let window events run, so a timer tick or a click can arrive in the middle of one: while
// an exchange of this object or of anyone else runs, a new one sends nothing.
class QueueExchange
{
public:
    QueueExchange(ControllerLink &link, Prompts &prompts);

    enum class Outcome {
        Done, // the reply arrived and was read
        Failed, // the exchange or the reading of its reply failed; reported already
        Busy, // another exchange was under way: nothing was sent
    };

    struct Fetch
    {
        Outcome outcome = Outcome::Failed;
        QueueStatus::QueueStatusReply reply; // only with Done
    };

    struct Deletion
    {
        Outcome outcome = Outcome::Done; // Busy: nothing was sent
        int requested = 0;
        int sent = 0; // IDs whose request went out
        int deleted = 0; // IDs the controller acknowledged with "0"
        bool stopped = false; // a reply or a failure ended the operation early
    };

    // True while an exchange of this object or of the link runs.
    bool busy() const;

    // "ZX9100QSTATUS" (the current queue) or "ZX9100QHSTATUS" (history). A failure of the
    // link is the link's to report over the network; over the serial line, where the link
    // says nothing, it shows "Queue Error: no reply from controller".
    Fetch RefreshQueue(bool history);

    // Deletes the entries in the order given with "ZX9100QDEL <id>". "-1" and "-2" stop it
    // with their messages; a failed or unreadable exchange goes on with the next ID. When
    // every ID was handled the current queue is fetched again and handed to refreshed, then
    // "Job(s) successfully deleted" is shown when every ID was acknowledged with "0", else
    // "Deleted k of n job(s)".
    Deletion DeleteQueueJobs(const QStringList &ids, const std::function<void(const Fetch &)> &refreshed);

    // The reply files in the Temp folder.
    static QString statusReplyPath();
    static QString deleteReplyPath();

private:
    Fetch fetch(bool history);
    // Runs one quiet upload; on a failure the link did not report, reports it.
    bool upload(const QString &command, const QString &replyPath, bool &reported);

    ControllerLink &m_link;
    Prompts &m_prompts;
    bool m_running = false;
};

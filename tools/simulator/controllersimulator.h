#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTcpServer;

// A stand-in for the machine's controller: listens on TCP and, on request, on a
// pseudo-terminal (the serial line), keeps its file store in a folder and answers the
// controller commands. It logs every byte it receives, one record per exchange, and can be
// told to misbehave. Runs on the thread's event loop, so tests can drive it in-process.
class ControllerSimulator : public QObject
{
    Q_OBJECT
public:
    // One peer talking to the simulator: a TCP connection or the pseudo-terminal.
    class Session;

    // What went wrong on purpose.
    struct Faults
    {
        bool silent = false; // answer nothing at all
        bool noEndLine = false; // replies lack their "ENDFILE" line
        int splitEndAt = 0; // 1-6: "ENDFILE" goes out in two writes, split after this many letters
        bool glueEnd = false; // "ENDFILE" follows the last reply byte with no line break
        bool closeOnAccept = false; // TCP connections are closed as soon as they are accepted
        int slowReadMs = 0; // > 0: read at most slowReadBytes every slowReadMs
        int slowReadBytes = 64;
        int failTransfer = 0; // k > 0: the k-th command from now is dropped half-way
        bool resetOnData = false; // TCP: a connection is reset, its bytes unread, once bytes arrive
        int floodBlock = 0; // > 0: replies are lines of this many bytes without end, as fast as taken
        int dripMs = 0; // > 0: replies are a short line every dripMs (real time) without end
        int trickleMs = 0; // > 0: replies are one byte every trickleMs (real time), no line end ever
        bool floodDuringData = false; // the floodBlock stream runs from a download's command on; replies are sound
        bool closeWhenDone = false; // TCP: closed in order once a command, its data and reply are done
    };

    // The bytes received for one command: its line and everything after it up to the next
    // command (data lines, end line, blank lines).
    struct Exchange
    {
        QString carrier; // "tcp" or "pty"
        int connection = 0; // TCP connection number (from 1); 0 on the pseudo-terminal
        QByteArray command; // the command line without CR LF
        QByteArray received; // every byte, in arrival order
    };

    // Handles one command: word is the command word ("FILES", "JOB", "KEY=" ...), argument
    // what follows it (one blank after the word dropped).
    using Handler = std::function<void(Session &session, const QByteArray &argument)>;

    explicit ControllerSimulator(const QString &storeFolder, QObject *parent = nullptr);
    ~ControllerSimulator() override;

    // Listens on 127.0.0.1 (or any address); port 0 picks a free one.
    bool listen(quint16 port = 0, bool anyAddress = false);
    quint16 port() const;
    // Opens a pseudo-terminal and returns the path of its terminal side ("" on failure).
    QString openPty();
    QString ptyPath() const { return m_ptyPath; }

    QString storeFolder() const { return m_store; }
    // The stored file's bytes, the name matched without regard to case; empty when missing.
    QByteArray file(const QString &name) const;
    bool hasFile(const QString &name) const;
    void putFile(const QString &name, const QByteArray &bytes);
    // Store names matching a DOS pattern ("*.*", "*.JOB", "PART?.TJB"), case ignored, sorted.
    QStringList list(const QString &pattern) const;
    static bool matchesPattern(const QString &name, const QString &pattern);

    Faults &faults() { return m_faults; }
    void setFaults(const Faults &faults) { m_faults = faults; }

    const QList<Exchange> &exchanges() const { return m_exchanges; }
    // TCP connections accepted so far.
    int connectionCount() const { return m_connections; }
    // Every command line received, without CR LF, in order.
    QStringList history() const { return m_history; }
    QByteArray allReceived() const { return m_allReceived; }
    void clearLog();
    // Files received with a wrong length or byte sum, and other protocol complaints.
    QStringList complaints() const { return m_complaints; }

    // State the commands leave behind.
    QString clock() const { return m_clock; }
    QStringList gcodeLines() const { return m_gcode; }
    QStringList runs() const { return m_runs; }
    int reboots() const { return m_reboots; }
    // The setup file's store name, written by DOWNLOAD and sent by UPLOAD.
    QString setupName() const { return m_setupName; }
    void setSetupName(const QString &name) { m_setupName = name; }
    // The reply lines to "ZX9100RUNWAIT"; unset, "SUCCESS" when the job is stored, else an error.
    void setRunWaitReply(const QByteArray &reply)
    {
        m_runWaitReply = reply;
        m_runWaitSet = true;
    }
    // The job queue: entry lines as received, with their IDs.
    struct QueueEntry
    {
        int id = 0;
        QDateTime queued;
        QByteArray line; // computer, user, count, fixture, job, then the six quoted texts
        QByteArray remain; // the remaining count; empty while it is the queued count
    };
    // Everything the queue commands work on and what they received: one state, so a test
    // sets up and reads the queue in one place.
    struct QueueState
    {
        QList<QueueEntry> current; // waiting, the first one next (or running)
        QList<QueueEntry> history; // run or deleted, oldest first
        int nextId = 1;
        bool running = false; // the first entry runs: QDEL refuses it with "-2"
        QByteArray status; // the first line of the QSTATUS reply; empty: Idle, Running or Stopped
        QDateTime stamp; // when valid, the time every new entry is queued at
        QByteArray enqueueReply; // when set, ENQUEUE answers this line and queues nothing
        QHash<int, QByteArray> deleteReplies; // QDEL of such an ID answers this line instead
        QList<int> silentDeletes; // QDEL of such an ID gets no reply at all
        QList<QByteArray> blocks; // the entry lines of every ENQUEUE block, as received
        QList<QByteArray> deleteRequests; // the argument of every QDEL, as received
    };
    QueueState &queueState() { return m_queueState; }
    QList<QueueEntry> queue() const { return m_queueState.current; }
    QList<QueueEntry> queueHistory() const { return m_queueState.history; }
    // Marks the first queue entry as the running job (QDEL refuses it with "-2").
    void setQueueRunning(bool running) { m_queueState.running = running; }
    // Queues an entry line as ENQUEUE would, without checking it; its ID.
    int addQueueEntry(const QByteArray &line);
    // The first entry has run: it moves to the history. False when the queue is empty.
    bool finishQueueEntry();
    // Why ENQUEUE refuses an entry line; "" when it takes it.
    static QByteArray queueEntryFault(const QByteArray &line);

    // Sends bytes unasked to every peer: each open TCP connection and the pseudo-terminal.
    // The number of peers written to.
    int sendToPeers(const QByteArray &bytes);
    // The jog-and-teach stream of a job taught at the machine: "JOB " name, each G-code line,
    // then "ENDFILE" (withEnd), every line ending CR LF, sent to every peer at once.
    int teachJob(const QByteArray &name, const QList<QByteArray> &lines, bool withEnd = true);

    // Adds or replaces a command; later issues add the remote display and diagnostics here.
    void registerCommand(const QByteArray &word, Handler handler);

    // Sends bytes to a session as a reply, applying the reply faults to a final "ENDFILE".
    // A text reply's last line gets a line end before the end line; a stored binary file
    // (asStored) goes out byte for byte, the end line right behind its last byte.
    void reply(Session &session, const QByteArray &body, bool withEndLine = true, bool asStored = false);

signals:
    // After each complete command (its data and end line included).
    void commandHandled(const QString &commandLine);
    // After each complete DFILE, JOB, DOWNLOAD or DLBIN transfer.
    void fileStored(const QString &name);

private:
    friend class Session;
    class TcpSession;
    class PtySession;

    void registerStandardCommands();
    void acceptConnections();
    void received(Session &session, const QByteArray &bytes);
    void dispatch(Session &session, const QByteArray &line);
    void consumeLogged(Session &session, const QByteArray &consumed);
    void finishData(Session &session, const QByteArray &data);
    void finishBinary(Session &session, const QByteArray &data);
    QString storePath(const QString &name) const;
    bool storeFile(const QString &name, const QByteArray &bytes);
    QByteArray queueRow(const QueueEntry &entry) const;
    void enqueue(Session &session, const QByteArray &data);
    // Counts commands for failTransfer; true when this one is to be dropped.
    bool dropThisOne();
    // Starts the reply without end of the flood, drip and trickle faults.
    void startStream(Session &session);
    // A command is done: tells the tests, and hangs up when closeWhenDone says so.
    void done(Session &session, const QString &line);

    QString m_store;
    std::unique_ptr<QTcpServer> m_server;
    std::unique_ptr<PtySession> m_pty;
    QString m_ptyPath;
    QList<Session *> m_sessions;
    int m_connections = 0;
    Faults m_faults;
    int m_commandCount = 0;
    QHash<QByteArray, Handler> m_handlers;

    QList<Exchange> m_exchanges;
    QStringList m_history;
    QByteArray m_allReceived;
    QStringList m_complaints;

    QString m_clock;
    QStringList m_gcode;
    QStringList m_runs;
    int m_reboots = 0;
    QString m_setupName = QStringLiteral("DEFAULT.SET");
    QByteArray m_runWaitReply;
    bool m_runWaitSet = false;
    QueueState m_queueState;
};

// A peer's state: what it has sent that is not yet a whole command, and what the current
// command still expects (data up to an end line, or a number of bytes).
class ControllerSimulator::Session
{
public:
    virtual ~Session() = default;
    virtual void write(const QByteArray &bytes) = 0;
    // Writes later (a split reply's second part), after a short real delay.
    virtual void writeLater(const QByteArray &bytes, int ms) = 0;
    virtual void drop() = 0;
    virtual QString carrier() const = 0;
    virtual int connection() const { return 0; }
    // Bytes written and not yet passed on.
    virtual qint64 queued() const { return 0; }
    // Forgets what was written and not yet passed on.
    virtual void discardQueued() { }

    // The current command expects text up to an end line ("ENDFILE" or "ENDJOB").
    void expectText(const QString &storeName, const QByteArray &word)
    {
        mode = Mode::Text;
        target = storeName;
        dataWord = word;
    }
    // The current command expects a number of bytes.
    void expectBytes(const QString &storeName, qint64 length, qint64 sum)
    {
        mode = Mode::Bytes;
        target = storeName;
        expectedLength = length;
        expectedSum = sum;
    }

    enum class Mode { Command, Text, Bytes };
    Mode mode = Mode::Command;
    QByteArray pending;
    QString target;
    QByteArray dataWord;
    qint64 expectedLength = 0;
    qint64 expectedSum = 0;
    qsizetype logged = 0; // pending bytes already in the exchange's log
    bool dropping = false;
    bool hangUpLater = false; // closeWhenDone waits for the last piece of a divided reply
    int exchange = -1; // index of the current exchange record
    std::unique_ptr<QObject> stream; // the timer of a reply without end
};

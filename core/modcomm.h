#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class Transport;
class WaitWindow;

// The one link to the controller, over the serial line or TCP, chosen afresh from the
// settings (Settings/ComPort 1-4 serial, 5 network at Settings/IP) by every operation.
// Each operation opens the port or connection, does one exchange, closes it again and
// reports its own failure through Prompts; callers show only their own success message.
//
// The main program creates one link and installs it (install()); windows reach it through
// current(). The link owns the two transports (the serial port and the socket); windows
// that hold the link open themselves (remote display, remote diagnostics, jog and teach)
// open them through openSerialPort() / ConnectController(), write with send(), take what
// arrives with getCommLine() / getCommBuffer() and close them with closeTransports().
//
// Received data are kept as bytes; map them to text as Latin-1.
class ControllerLink : public QObject
{
    Q_OBJECT
public:
    explicit ControllerLink(QObject *parent = nullptr);
    ~ControllerLink() override;

    // The link the program's windows use; null until the main program installs one.
    static ControllerLink *current();
    // Installs a link (nullptr removes it); the caller keeps ownership.
    static void install(ControllerLink *link);

    // --- Transport choice ----------------------------------------------------------------
    struct Choice
    {
        bool network = false;
        int comPort = 1; // 1-4 on the serial line
        QString address; // Settings/IP, on the network
        QString device; // the serial device of comPort
    };
    // Reads Settings/ComPort (default "1", rounded; 5 = network) and Settings/IP.
    static Choice transportChoice();
    // Settings/ComDevice<n>, else /dev/ttyS<n-1>.
    static QString serialDevice(int comPort);
    // 2000, or the port in the environment variable TORVANE_CONTROLLER_PORT.
    static quint16 controllerPort();

    // --- The transports (the main window's MSComm1 and Winsock1) ---------------------------
    Transport &serialPort() { return *m_serial; }
    Transport &socket() { return *m_socket; }
    // Replaces the transports (tests record what is sent this way); the link takes ownership.
    // A null argument keeps the present one.
    void setTransports(std::unique_ptr<Transport> serial, std::unique_ptr<Transport> socket);

    // The most one transfer may carry, and how long it may run beyond its silence limit: a
    // controller that never stops sending, or sends a byte now and then, is cut off with a
    // message once past either. Far above any controller file; tests make them small.
    struct TransferLimits
    {
        qint64 bytes = 64LL * 1024 * 1024;
        int seconds = 3600;
    };
    void setTransferLimits(const TransferLimits &limits) { m_limits = limits; }
    const TransferLimits &transferLimits() const { return m_limits; }

    // The wait window to close on failures; may be null. The caller keeps ownership.
    void setWaitWindow(WaitWindow *window) { m_waitWindow = window; }

    // --- Holding the link open (remote screens) ------------------------------------------
    // Opens the serial port of the present ComPort setting; false with the error's text.
    bool openSerialPort(QString *error = nullptr);
    // Connects the socket to address on controllerPort() and waits up to 10 s. On failure
    // with showErrors, shows "Timeout waiting for controller IP=<address>" CR LF, the error's
    // description and what to check (title "Connect"). The socket stays connected on success.
    bool ConnectController(const QString &address, bool showErrors);
    // Writes to whichever transport is open (socket first); false when neither is.
    bool send(const QByteArray &bytes);
    // Closes the serial port and the socket at once.
    void closeTransports();

    // --- Receive buffer and flags --------------------------------------------------------
    const QByteArray &buffer() const { return m_buffer; }
    void clearBuffer() { m_buffer.clear(); }
    // The first whole line of the buffer, its LF (and any CR) included; "" when no LF.
    QByteArray getCommLine();
    // Up to 1024 bytes from the front of the buffer; "" when it is empty.
    QByteArray getCommBuffer();
    static QByteArray stripcr(const QByteArray &text);

    // Set once the main window closes: every wait for a reply ends on its next pass.
    bool abort() const { return m_abort; }
    void setAbort(bool abort) { m_abort = abort; }
    // The socket's latest count of bytes not yet sent.
    qint64 sockSendRemaining() const { return m_sockSendRemaining; }
    // True while an operation runs; a second one is refused with a message. The refusal is
    // shown once no exchange runs any more: a modal box inside the running wait would hold that
    // wait while the operator reads it, and its silence would be counted against the controller.
    bool busy() const { return m_busy; }
    // True when the controller sent at least one byte during the latest exchange. A failed
    // exchange that heard nothing means the controller cannot be reached; commands that go
    // through many files stop there instead of waiting out every file.
    bool controllerHeard() const { return m_heard; }
    // True when the latest exchange fetched a stored file ("ZX9100FILE <name>") that the
    // controller does not hold: its reply was empty. The fetch failed with a message naming the
    // file, and the local file of that name was kept as it was.
    bool fileMissing() const { return m_fileMissing; }
    // For a caller to whom a file the controller does not hold is no error (the remote
    // diagnostics' labels): the failed fetch then says nothing; fileMissing() still tells.
    void setQuietWhenMissing(bool quiet) { m_quietWhenMissing = quiet; }
    // How the latest reply-fetching exchange ended when it did not complete: whether its
    // command went out (the controller may have acted on it) and what arrived of the reply.
    struct Unfinished
    {
        bool sent = false;
        QByteArray reply;
        QString why; // how it ended: "Timeout waiting for controller", the connection lost, ...
    };
    const Unfinished &lastUnfinished() const { return m_unfinished; }
    // For a caller that reads what arrived of an unfinished reply and tells the operator once,
    // with both what arrived and why it ended (the queue's "SUCCESS" before a lost end line):
    // the link then shows nothing of a reply that broke off after its command went out.
    void setQuietWhenUnfinished(bool quiet) { m_quietWhenUnfinished = quiet; }

    // --- Operations: each one exchange, true on success ------------------------------------
    // True when a controller answers a file listing with its end line within 5 s of the command
    // and after at most three other lines, on the serial line (at once on the network).
    bool RS232ComCheck();
    // Sends command and writes the reply up to "ENDFILE" to localPath, which is replaced
    // only when the whole reply arrived. An empty reply to a file fetch ("ZX9100FILE <name>") or
    // to the setup's ("ZX9100UPLOAD") fails and keeps localPath (see fileMissing()).
    bool UploadFile(const QString &command, const QString &localPath);
    // The same with the reply's bytes kept as the controller sent them, up to "ENDFILE": no
    // line end is rewritten, so a backup holds each file byte for byte.
    bool UploadFileExact(const QString &command, const QString &localPath);
    // The TCP form; a time-out of 0 becomes 10 (also in the caller's variable).
    bool uploadFileTcp(const QString &address, const QString &command, const QString &localPath, int &timeoutSeconds);
    // Sends command, the file, then "ENDJOB" (the file's own name holds ".JOB") or "ENDFILE".
    bool DownloadFile(const QString &command, const QString &localPath);
    bool DownloadFileTcp(const QString &address, const QString &command, const QString &localPath);
    // Sends one command line; no reply. False when the controller ended the connection before
    // the link closed it.
    bool DownloadString(const QString &command);
    bool DownloadStringTcp(const QString &address, const QString &command);
    // Sends command (it may carry further lines) and writes the reply to localPath with the
    // caller's silence time-out (0 becomes 10, also in the caller's variable); no message on
    // the serial line.
    bool UploadFileQuiet(const QString &command, const QString &localPath, int &timeoutSeconds);
    // Runs job with "ZX9100RUNWAIT"; true when the reply's first line is "SUCCESS".
    bool RunWait(const QString &job, int timeoutSeconds);
    // Sends "<command>,<length>,<byte sum>" CR LF and the file's bytes.
    bool DownloadBinaryFile(const QString &command, const QString &localPath);
    bool DownloadBinaryFileTcp(const QString &address, const QString &command, const QString &localPath);

    // --- Files ---------------------------------------------------------------------------
    // Temp/tmp.lst: the reply of a file listing, one controller file name a line.
    static QString ControllerFileList();
    // Temp/run.ret: the reply of "ZX9100RUNWAIT".
    static QString runReplyPath();

signals:
    // Emitted after every append to the buffer.
    void dataArrived();
    // Emitted when an exchange starts (true) and when it ends (false); windows disable the
    // commands that reach the controller meanwhile.
    void busyChanged(bool busy);
    // Emitted as a download's file goes out: done of total bytes of the file sent (over TCP,
    // taken by the controller). waiting: everything is handed over and the rest waits for the
    // controller to take it.
    void sendProgress(qint64 done, qint64 total, bool waiting = false);
    // Emitted as an upload's reply comes in: the bytes of it received so far (the controller
    // does not say how many are to come).
    void receiveProgress(qint64 received);

private:
    class Exchange;
    friend class Exchange;
    class SendQueue;
    friend class SendQueue;

    // How a wait for a reply's lines ended.
    enum class ReplyEnd { Complete, Silence, Aborted, TooLarge, TooLong, Lost };

    // Runs work as the one exchange under way; refused, with a message under busyPrefix,
    // while another runs.
    bool exclusive(const QString &busyPrefix, const std::function<bool()> &work);
    void setBusy(bool busy);
    // Notes a refused exchange's message; it is shown after the running exchange has ended.
    void refuse(const QString &text);
    void showRefusals();
    // The same, on the carrier the settings choose: tcp gets the controller's address.
    bool onChosenCarrier(const QString &busyPrefix, const std::function<bool(const QString &address)> &tcp,
        const std::function<bool()> &serial);
    ReplyEnd receiveLines(QIODevice &out, int limitSeconds, bool pauseEveryPass);
    // What the link says of a reply that ended so.
    QString unfinishedText(ReplyEnd end) const;
    ReplyEnd receiveBytes(QByteArray &received, int limitSeconds);
    // True, after reporting it, when command holds CR or LF or a character the 8-bit set cannot
    // hold.
    bool refuseLineBreak(const QString &prefix, const QString &command);
    // True, after reporting it, when command fetches a stored file or the setup and its reply was
    // empty. The message says the local file was kept only when one held something.
    bool emptyFetch(const QString &prefix, const QString &command, const QString &localPath, qint64 replyBytes);
    // Opens the serial port; false, after reporting why under prefix, when it cannot.
    bool openSerialOrFail(const QString &prefix);
    bool loadLocal(const QString &prefix, const QString &localPath, QByteArray &bytes);
    bool binaryLoad(
        const QString &prefix, const QString &command, const QString &localPath, QByteArray &bytes, QByteArray &header);
    // Connects, sends head, body in blocks of 2900 bytes and tail, drains and closes the
    // socket, then pauses settleMs.
    bool sendOverTcp(const QString &prefix, const QString &address, const QByteArray &head, const QByteArray &body,
        const QByteArray &tail, int settleMs);

    bool uploadSerial(const QString &command, const QString &localPath, bool exact);
    bool uploadTcp(const QString &address, const QString &command, const QString &localPath, int timeoutSeconds,
        bool exact = false);
    bool uploadQuietSerial(const QString &command, const QString &localPath, int timeoutSeconds);
    bool comCheck();
    bool downloadSerial(const QString &command, const QString &localPath);
    bool downloadTcp(const QString &address, const QString &command, const QString &localPath);
    bool stringSerial(const QString &command);
    bool stringTcp(const QString &address, const QString &command);
    bool binarySerial(const QString &command, const QString &localPath);
    bool binaryTcp(const QString &address, const QString &command, const QString &localPath);

    bool sendSerial(const QByteArray &bytes);
    bool sendSocket(const QByteArray &bytes);
    void closeSerialAfterPause();
    void closeWait();
    void fail(const QString &prefix, const QString &description);
    void attach(Transport &transport, bool isSocket);

    std::unique_ptr<Transport> m_serial;
    std::unique_ptr<Transport> m_socket;
    WaitWindow *m_waitWindow = nullptr;
    QByteArray m_buffer;
    bool m_abort = false;
    bool m_busy = false;
    bool m_heard = false;
    bool m_fileMissing = false;
    bool m_quietWhenMissing = false;
    bool m_quietWhenUnfinished = false;
    Unfinished m_unfinished;
    // Set while a download sends: what the controller sends meanwhile is dropped.
    bool m_discarding = false;
    QStringList m_refusals;
    bool m_refusalsPosted = false;
    bool m_connecting = false;
    QString m_connectError;
    qint64 m_sockSendRemaining = 0;
    TransferLimits m_limits;
    // Set when the peer ends the connection of the exchange under way; nothing more is sent
    // on it, and the exchange fails.
    bool m_socketLost = false;
};

// The link's helpers that keep no state.
namespace modComm {

// The file with every line end made CR LF: CR CR LF, CR LF and LF each become CR LF; a lone
// CR stays.
QByteArray fixCRLF(const QByteArray &text);
// Rewrites the file in place (whole or not at all); no result, no message.
void fixCRLF(const QString &localPath);
// The end line of a download: "ENDJOB" when the upper-cased file name holds ".JOB", else
// "ENDFILE" (FileKinds::endLineFor).
QByteArray endLineFor(const QString &localPath);
// The file's lines (CR LF, LF or a lone CR end one), first at index 0. False, with the list
// untouched, when the file is missing, unreadable or has more than 32,767 lines; an empty
// file gives true and leaves the list as it was.
bool ReadLinesToArray(const QString &path, QStringList &lines);
// The sum of the bytes' values.
qint64 byteSum(const QByteArray &bytes);

} // namespace modComm

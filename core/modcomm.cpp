#include "core/modcomm.h"

#include "core/clock.h"
#include "core/filekind.h"
#include "core/installfolder.h"
#include "core/modcomm_framing.h"
#include "core/modcomm_p.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/transport.h"
#include "core/waitloop.h"
#include "core/waitwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace modComm::detail;

namespace {

ControllerLink *g_current = nullptr;

} // namespace

ControllerLink::ControllerLink(QObject *parent)
    : QObject(parent)
    , m_serial(new SerialTransport)
    , m_socket(new TcpTransport)
{
    attach(*m_serial, false);
    attach(*m_socket, true);
}

ControllerLink::~ControllerLink()
{
    if (g_current == this)
        g_current = nullptr;
    // The transports outlive the buffer during destruction; nothing may reach it then.
    m_serial->disconnect(this);
    m_socket->disconnect(this);
    closeTransports();
}

ControllerLink *ControllerLink::current()
{
    return g_current;
}

void ControllerLink::install(ControllerLink *link)
{
    g_current = link;
}

ControllerLink::Choice ControllerLink::transportChoice()
{
    Choice choice;
    const QString setting = modMain::ReadSetting(QString::fromLatin1(SettingKeys::Settings),
        QString::fromLatin1(SettingKeys::ComPort), QString::fromLatin1(SettingKeys::Default::ComPort));
    choice.comPort = Numbers::toInt32(setting).valueOr(1);
    choice.network = choice.comPort == 5;
    choice.address = modMain::ReadSetting(
        QString::fromLatin1(SettingKeys::Settings), QString::fromLatin1(SettingKeys::IP), QString())
                         .trimmed();
    if (!choice.network)
        choice.device = serialDevice(choice.comPort);
    return choice;
}

QString ControllerLink::serialDevice(int comPort)
{
    const QString device = modMain::ReadSetting(QString::fromLatin1(SettingKeys::Settings),
        QString::fromLatin1(SettingKeys::ComDevicePrefix) + QString::number(comPort))
                               .trimmed();
    if (!device.isEmpty())
        return device;
    return QStringLiteral("/dev/ttyS") + QString::number(comPort - 1);
}

quint16 ControllerLink::controllerPort()
{
    bool ok = false;
    const uint port = qEnvironmentVariable("TORVANE_CONTROLLER_PORT").trimmed().toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : quint16(2000);
}

void ControllerLink::setTransports(std::unique_ptr<Transport> serial, std::unique_ptr<Transport> socket)
{
    if (serial) {
        m_serial = std::move(serial);
        attach(*m_serial, false);
    }
    if (socket) {
        m_socket = std::move(socket);
        attach(*m_socket, true);
    }
}

// The receive, error and send-progress events of both transports.
void ControllerLink::attach(Transport &transport, bool isSocket)
{
    connect(&transport, &Transport::dataReceived, this, [this](const QByteArray &bytes) {
        if (m_busy && !bytes.isEmpty())
            m_heard = true;
        // A download reads nothing: a controller that talks meanwhile must not fill memory.
        if (m_discarding)
            return;
        m_buffer.append(bytes);
        emit dataArrived();
    });
    if (!isSocket)
        return;
    connect(&transport, &Transport::errorOccurred, this, [this](const QString &description) {
        // While connecting, the connect time-out reports the error, so it is shown once.
        if (m_connecting) {
            m_connectError = description;
            return;
        }
        Prompts::current().show(QStringLiteral("Socket Error: ") + description);
    });
    connect(&transport, &Transport::sendProgress, this, [this](qint64 remaining) { m_sockSendRemaining = remaining; });
    connect(&transport, &Transport::connectionLost, this, [this] { m_socketLost = true; });
}

QString ControllerLink::ControllerFileList()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("tmp.lst"));
}

QString ControllerLink::runReplyPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("run.ret"));
}

// --- Buffer -------------------------------------------------------------------------------

QByteArray ControllerLink::getCommLine()
{
    const qsizetype lf = m_buffer.indexOf('\n');
    if (lf < 0)
        return {};
    QByteArray line = m_buffer.left(lf + 1);
    m_buffer.remove(0, lf + 1);
    return line;
}

QByteArray ControllerLink::getCommBuffer()
{
    const qsizetype n = qMin<qsizetype>(m_buffer.size(), 1024);
    if (n == 0)
        return {};
    QByteArray chunk = m_buffer.left(n);
    m_buffer.remove(0, n);
    return chunk;
}

QByteArray ControllerLink::stripcr(const QByteArray &text)
{
    return modComm::withoutLineBreaks(text);
}

// --- Opening and closing ----------------------------------------------------------------------

bool ControllerLink::openSerialPort(QString *error)
{
    const Choice choice = transportChoice();
    m_serial->setTarget(serialDevice(choice.comPort), 0);
    if (m_serial->open())
        return true;
    if (error)
        *error = m_serial->errorString();
    return false;
}

bool ControllerLink::ConnectController(const QString &address, bool showErrors)
{
    m_socket->close();
    m_socket->setTarget(address, controllerPort());
    m_sockSendRemaining = 0;
    m_socketLost = false;
    m_connectError.clear();
    QString error;
    bool connected = false;
    m_connecting = true;
    if (!m_socket->open()) {
        error = m_socket->errorString();
    } else {
        // Abort is not looked at here: the wait ends by itself within ten seconds.
        WaitLoop wait;
        for (;;) {
            WaitLoop::letEventsRun();
            if (m_socket->isOpen()) {
                connected = true;
                break;
            }
            // A refused connection, an unknown host or a peer that hung up at once is told at
            // once: there is nothing to wait for.
            if (wait.silenceExceeds(kConnectLimit) || !m_connectError.isEmpty() || m_socketLost)
                break;
            WaitLoop::pause(1);
        }
        error = m_connectError.isEmpty() && m_socketLost ? connectionLostText() : m_connectError;
    }
    m_connecting = false;
    if (connected)
        return true;
    if (showErrors) {
        Prompts::current().message(QStringLiteral("Timeout waiting for controller IP=") + address
                + QStringLiteral("\r\n") + error + QStringLiteral("\r\n\r\n") + connectHintText(),
            Prompts::Buttons::Ok, Prompts::Icon::None, QStringLiteral("Connect"));
    }
    m_socket->close();
    return false;
}

bool ControllerLink::send(const QByteArray &bytes)
{
    if (m_socket->isOpen())
        return sendSocket(bytes);
    if (m_serial->isOpen())
        return sendSerial(bytes);
    return false;
}

void ControllerLink::closeTransports()
{
    m_serial->close();
    m_socket->close();
}

bool ControllerLink::sendSerial(const QByteArray &bytes)
{
    if (!m_serial->send(bytes))
        return false;
    // The window thread may not return to the event loop before the next write.
    m_serial->flush(serialWriteMs(bytes.size()));
    return true;
}

bool ControllerLink::sendSocket(const QByteArray &bytes)
{
    // One exchange is one connection: once the peer has ended it, nothing is sent on another.
    if (m_socketLost || !m_socket->send(bytes))
        return false;
    m_socket->flush(0);
    m_sockSendRemaining = m_socket->bytesToWrite();
    return true;
}

void ControllerLink::closeSerialAfterPause()
{
    if (m_serial->isOpen()) {
        WaitLoop::pause(1000);
        m_serial->close();
    }
}

void ControllerLink::closeWait()
{
    if (m_waitWindow)
        m_waitWindow->closeWait();
}

void ControllerLink::fail(const QString &prefix, const QString &description)
{
    closeWait();
    Prompts::current().show(prefix + description);
    closeSerialAfterPause();
    m_socket->close();
}

// --- Link check ---------------------------------------------------------------------------

bool ControllerLink::RS232ComCheck()
{
    return exclusive(QStringLiteral("DownloadFile-"), [this] { return comCheck(); });
}

bool ControllerLink::comCheck()
{
    m_buffer.clear();
    if (transportChoice().network)
        return true;
    if (!openSerialPort() || !sendSerial("ZX9100FILES COMMAND.COM\r\n")) {
        closeWait();
        closeSerialAfterPause();
        return false;
    }
    // The reply is a listing of one name at most: a device that answers with line after line, or
    // takes longer than the check allows, is no controller that heard the check.
    bool result = false;
    WaitLoop wait(&m_abort);
    int lines = 0;
    for (;;) {
        if (!wait.pass(1))
            return false;
        if (wait.silenceExceeds(kCheckSilence))
            break;
        const QByteArray line = getCommLine();
        if (line.isEmpty())
            continue;
        if (line.startsWith(kEndFile)) {
            result = true;
            break;
        }
        if (++lines > kCheckLines)
            break;
    }
    closeSerialAfterPause();
    return result;
}

// --- Uploads ------------------------------------------------------------------------------------

bool ControllerLink::UploadFile(const QString &command, const QString &localPath)
{
    return onChosenCarrier(
        QStringLiteral("UploadFile-"),
        [&](const QString &address) {
            return !refuseLineBreak(QStringLiteral("UploadFileTcp-"), command)
                && uploadTcp(address, command, localPath, kUploadSilence);
        },
        [&] { return uploadSerial(command, localPath, false); });
}

bool ControllerLink::UploadFileExact(const QString &command, const QString &localPath)
{
    return onChosenCarrier(
        QStringLiteral("UploadFile-"),
        [&](const QString &address) {
            return !refuseLineBreak(QStringLiteral("UploadFileTcp-"), command)
                && uploadTcp(address, command, localPath, kUploadSilence, true);
        },
        [&] { return uploadSerial(command, localPath, true); });
}

bool ControllerLink::uploadFileTcp(
    const QString &address, const QString &command, const QString &localPath, int &timeoutSeconds)
{
    if (timeoutSeconds == 0)
        timeoutSeconds = kUploadSilence;
    const QString prefix = QStringLiteral("UploadFileTcp-");
    return exclusive(prefix,
        [&] { return !refuseLineBreak(prefix, command) && uploadTcp(address, command, localPath, timeoutSeconds); });
}

bool ControllerLink::uploadSerial(const QString &command, const QString &localPath, bool exact)
{
    const QString prefix = QStringLiteral("UploadFile-");
    m_buffer.clear();
    if (refuseLineBreak(prefix, command))
        return false;
    if (!openSerialOrFail(prefix))
        return false;
    ReplyFile out(localPath);
    if (!out.open()) {
        fail(prefix, out.error());
        return false;
    }
    if (!sendSerial(wire(command) + kCrLf)) {
        fail(prefix, m_serial->errorString());
        return false;
    }
    // Exact: the controller's bytes as they came; otherwise its lines, each ended by CR LF.
    QByteArray received;
    switch (exact ? receiveBytes(received, kUploadSilence) : receiveLines(out.device(), kUploadSilence, false)) {
    case ReplyEnd::Aborted:
        m_serial->close();
        return false;
    case ReplyEnd::Silence:
        closeWait();
        showTimeout(localPath);
        closeSerialAfterPause();
        return false;
    case ReplyEnd::TooLarge:
        fail(prefix, tooLargeText(m_limits.bytes));
        return false;
    case ReplyEnd::TooLong:
        fail(prefix, tooLongText(m_limits.seconds));
        return false;
    case ReplyEnd::Lost:
        fail(prefix, connectionLostText());
        return false;
    case ReplyEnd::Complete:
        break;
    }
    if (exact)
        out.write(received);
    if (emptyFetch(prefix, command, localPath, out.size())) {
        closeSerialAfterPause();
        return false;
    }
    if (!out.commit()) {
        fail(prefix, out.error());
        return false;
    }
    closeSerialAfterPause();
    return true;
}

// Takes the reply's lines from the serial line into out, without their CR and LF, each ended
// by CR LF, up to the end line "ENDFILE" or a last line that ends with it. Every whole line
// in the buffer is taken in one pass, so a long reply costs no more than the line carries.
ControllerLink::ReplyEnd ControllerLink::receiveLines(QIODevice &out, int limitSeconds, bool pauseEveryPass)
{
    WaitLoop wait(&m_abort);
    const qint64 deadline = Clock::current().steadyMs() + (qint64(limitSeconds) + m_limits.seconds) * 1000;
    qint64 carried = 0;
    for (;;) {
        WaitLoop::letEventsRun();
        if (pauseEveryPass)
            WaitLoop::pause(1);
        if (wait.aborted())
            return ReplyEnd::Aborted;
        if (wait.silenceExceeds(limitSeconds))
            return ReplyEnd::Silence;
        if (Clock::current().steadyMs() > deadline)
            return ReplyEnd::TooLong;
        const modComm::LineTake take = modComm::takeReplyLines(m_buffer);
        out.write(take.text);
        carried += take.text.size();
        if (!take.text.isEmpty())
            emit receiveProgress(carried);
        // What follows the end line stays for whoever reads the buffer next.
        m_buffer.remove(0, take.consumed);
        if (take.complete)
            return ReplyEnd::Complete;
        if (take.consumed > 0)
            wait.mark();
        if (carried + m_buffer.size() > m_limits.bytes)
            return ReplyEnd::TooLarge;
        if (take.consumed == 0 && !pauseEveryPass)
            WaitLoop::pause(1);
    }
}

// Takes the reply's bytes, unchanged, up to the first "ENDFILE" (also when it arrives divided
// between two takes); what follows the marker stays in the buffer. The silence counts from the
// last line end, so a controller that sends a byte now and then without one is not waited on;
// bytes without a line end count as a line every kLinelessBlock, as a binary file's long runs
// arrive. A connection the controller ended is reported at once.
ControllerLink::ReplyEnd ControllerLink::receiveBytes(QByteArray &received, int limitSeconds)
{
    modComm::ReplyBytes reply;
    WaitLoop wait(&m_abort);
    const qint64 deadline = Clock::current().steadyMs() + (qint64(limitSeconds) + m_limits.seconds) * 1000;
    qint64 sinceLine = 0;
    qint64 got = 0;
    // Waits pause only while nothing arrives, so a long reply comes in at the wire's speed.
    bool took = false;
    for (;;) {
        WaitLoop::letEventsRun();
        if (!took)
            WaitLoop::pause(3);
        if (wait.aborted())
            return ReplyEnd::Aborted;
        // What arrived of a reply that did not end is handed back too: the caller may have to
        // judge by it whether the controller acted on the command.
        if (wait.silenceExceeds(limitSeconds)) {
            received = reply.received();
            return ReplyEnd::Silence;
        }
        if (Clock::current().steadyMs() > deadline) {
            received = reply.received();
            return ReplyEnd::TooLong;
        }
        QByteArray chunk;
        chunk.swap(m_buffer);
        took = !chunk.isEmpty();
        if (!took) {
            if (m_socketLost) {
                received = reply.received();
                return ReplyEnd::Lost;
            }
            continue;
        }
        got += chunk.size();
        emit receiveProgress(got);
        const qsizetype lastLf = chunk.lastIndexOf('\n');
        sinceLine = lastLf >= 0 ? chunk.size() - lastLf - 1 : sinceLine + chunk.size();
        if (lastLf >= 0 || sinceLine >= kLinelessBlock) {
            wait.mark();
            sinceLine %= kLinelessBlock;
        }
        if (reply.add(chunk)) {
            received = reply.received();
            m_buffer.prepend(reply.rest());
            return ReplyEnd::Complete;
        }
        if (reply.held() > m_limits.bytes)
            return ReplyEnd::TooLarge;
    }
}

bool ControllerLink::uploadTcp(
    const QString &address, const QString &command, const QString &localPath, int timeoutSeconds, bool exact)
{
    const QString prefix = QStringLiteral("UploadFileTcp-");
    m_buffer.clear();
    m_unfinished = {};
    if (timeoutSeconds <= 0)
        timeoutSeconds = kUploadSilence;
    bool result = false;
    if (ConnectController(address, true)) {
        ReplyFile out(localPath);
        if (!out.open()) {
            fail(prefix, out.error());
            return false;
        }
        if (!sendSocket(wire(command) + kCrLf)) {
            fail(prefix, m_socket->errorString());
            return false;
        }
        m_unfinished.sent = true;
        QByteArray received;
        const ReplyEnd ended = receiveBytes(received, timeoutSeconds);
        switch (ended) {
        case ReplyEnd::Aborted:
            return false;
        case ReplyEnd::Silence:
            closeWait();
            m_unfinished.why = unfinishedText(ended);
            if (!m_quietWhenUnfinished)
                showTimeout(localPath);
            break;
        case ReplyEnd::TooLong:
        case ReplyEnd::TooLarge:
        case ReplyEnd::Lost:
            closeWait();
            m_unfinished.why = unfinishedText(ended);
            if (!m_quietWhenUnfinished)
                Prompts::current().show(prefix + m_unfinished.why);
            break;
        case ReplyEnd::Complete:
            result = true;
            break;
        }
        if (result && emptyFetch(prefix, command, localPath, received.size()))
            result = false;
        if (result) {
            out.write(exact ? received : modComm::fixCRLF(received));
            if (!out.commit()) {
                fail(prefix, out.error());
                return false;
            }
            WaitLoop::letEventsRun();
            WaitLoop::pause(1000);
        } else {
            m_unfinished.reply = received;
        }
        // A failed transfer is closed at once: a controller that keeps sending fills nothing more.
        m_socket->close();
        if (!result)
            m_buffer.clear();
    }
    closeWait();
    return result;
}

QString ControllerLink::unfinishedText(ReplyEnd end) const
{
    switch (end) {
    case ReplyEnd::TooLong:
        return tooLongText(m_limits.seconds);
    case ReplyEnd::TooLarge:
        return tooLargeText(m_limits.bytes);
    case ReplyEnd::Lost:
        return connectionLostText();
    default:
        return timeoutText();
    }
}

bool ControllerLink::UploadFileQuiet(const QString &command, const QString &localPath, int &timeoutSeconds)
{
    if (timeoutSeconds == 0)
        timeoutSeconds = kUploadSilence;
    // The command may carry further lines (a block of queue entries), so line breaks pass; a
    // character the 8-bit set cannot hold does not.
    if (const Status held = Text8::check(command, QStringLiteral("The command")); !held) {
        Prompts::current().show(QStringLiteral("UploadFile-") + held.error() + QStringLiteral("; nothing was sent."));
        return false;
    }
    return onChosenCarrier(
        QStringLiteral("UploadFile-"),
        [&](const QString &address) { return uploadTcp(address, command, localPath, timeoutSeconds); },
        [&] { return uploadQuietSerial(command, localPath, timeoutSeconds); });
}

bool ControllerLink::uploadQuietSerial(const QString &command, const QString &localPath, int timeoutSeconds)
{
    m_buffer.clear();
    m_unfinished = {};
    if (!openSerialPort()) {
        closeSerialAfterPause();
        return false;
    }
    ReplyFile out(localPath);
    if (!out.open() || !sendSerial(wire(command) + kCrLf)) {
        closeSerialAfterPause();
        return false;
    }
    m_unfinished.sent = true;
    const ReplyEnd end = receiveLines(out.device(), timeoutSeconds, true);
    if (end != ReplyEnd::Complete) {
        m_unfinished.reply = out.data();
        m_unfinished.why = unfinishedText(end);
    }
    if (end == ReplyEnd::Aborted) {
        m_serial->close();
        return false;
    }
    const bool result = end == ReplyEnd::Complete && out.commit();
    closeSerialAfterPause();
    return result;
}

bool ControllerLink::RunWait(const QString &job, int timeoutSeconds)
{
    if (timeoutSeconds == 0)
        timeoutSeconds = kUploadSilence;
    const QString command = QStringLiteral("ZX9100RUNWAIT ") + job;
    const QString reply = runReplyPath();
    const bool received = exclusive(QStringLiteral("Download-"), [&] {
        if (refuseLineBreak(QStringLiteral("Download-"), job))
            return false;
        Temp::ensure();
        const Choice choice = transportChoice();
        return choice.network ? uploadTcp(choice.address, command, reply, timeoutSeconds)
                              : uploadQuietSerial(command, reply, timeoutSeconds);
    });
    if (!received)
        return false;
    QStringList lines;
    if (!modComm::ReadLinesToArray(reply, lines) || lines.isEmpty())
        return false;
    return lines.first() == QLatin1String("SUCCESS");
}

// A file the controller does not hold comes back as an empty reply. It must not empty the local
// file of that name (the operator's own), so the fetch fails, naming the file.
bool ControllerLink::emptyFetch(
    const QString &prefix, const QString &command, const QString &localPath, qint64 replyBytes)
{
    const QString missing = missingThing(command);
    if (replyBytes > 0 || missing.isEmpty())
        return false;
    m_fileMissing = true;
    closeWait();
    if (!m_quietWhenMissing)
        Prompts::current().show(prefix + notHeldText(missing, QFileInfo(localFile(localPath)).size() > 0));
    return true;
}

// --- One exchange at a time ----------------------------------------------------------------------

bool ControllerLink::exclusive(const QString &busyPrefix, const std::function<bool()> &work)
{
    Exchange exchange(this, busyPrefix);
    return exchange && work();
}

void ControllerLink::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy) {
        m_heard = false;
        m_fileMissing = false;
        // Only the connection of this exchange counts.
        m_socketLost = false;
    }
    emit busyChanged(busy);
    if (!busy && !m_refusals.isEmpty() && !m_refusalsPosted) {
        // Shown from the event loop, after the caller of the ended exchange has gone on.
        m_refusalsPosted = true;
        QTimer::singleShot(0, this, [this] { showRefusals(); });
    }
}

void ControllerLink::refuse(const QString &text)
{
    if (!m_refusals.contains(text))
        m_refusals << text;
}

void ControllerLink::showRefusals()
{
    m_refusalsPosted = false;
    // A multi-file command may have started its next exchange meanwhile; its end shows them.
    while (!m_busy && !m_refusals.isEmpty())
        Prompts::current().show(m_refusals.takeFirst());
}

bool ControllerLink::onChosenCarrier(const QString &busyPrefix, const std::function<bool(const QString &address)> &tcp,
    const std::function<bool()> &serial)
{
    return exclusive(busyPrefix, [&] {
        const Choice choice = transportChoice();
        return choice.network ? tcp(choice.address) : serial();
    });
}

// --- Stateless helpers ---------------------------------------------------------------------------

namespace modComm {

namespace {

// Every "before" replaced by "after", left to right, in one pass: a long reply has hundreds of
// thousands of line ends, and replacing them in place moves the rest of the text each time.
QByteArray replacedAll(const QByteArray &text, const QByteArray &before, const QByteArray &after)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(before); at >= 0; at = text.indexOf(before, from)) {
        out.append(text.constData() + from, at - from);
        out.append(after);
        from = at + before.size();
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

} // namespace

QByteArray fixCRLF(const QByteArray &text)
{
    const QByteArray lf("\n");
    return replacedAll(replacedAll(replacedAll(text, "\r\r\n", lf), "\r\n", lf), lf, "\r\n");
}

void fixCRLF(const QString &localPath)
{
    QByteArray bytes;
    QString error;
    if (!readWhole(localPath, bytes, error))
        return;
    // A failed rewrite leaves the file as the controller sent it.
    (void)WriteWholeFile(localFile(localPath), fixCRLF(bytes));
}

QByteArray endLineFor(const QString &localPath)
{
    return Text8::encodeChecked(FileKinds::endLineFor(localPath));
}

bool ReadLinesToArray(const QString &path, QStringList &lines)
{
    QByteArray bytes;
    QString error;
    if (!readWhole(path, bytes, error))
        return false;
    const QList<QByteArray> read = splitLines(bytes);
    if (read.size() > 32767)
        return false;
    if (read.isEmpty())
        return true;
    lines.clear();
    for (const QByteArray &line : read)
        lines.append(Text8::decode(line));
    return true;
}

qint64 byteSum(const QByteArray &bytes)
{
    qint64 sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

} // namespace modComm

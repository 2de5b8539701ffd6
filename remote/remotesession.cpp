/*
 * Holds one controller link for a window from start() to stop(). start() only arms the session;
 * choose() then reads the settings and open() brings up the serial port or the network connection,
 * after which startStream() marks it connected. A network connect lets events run, so open() tests
 * afterwards whether the session was destroyed or stopped meanwhile. stop() leaves a state that
 * start() can take up again.
 */
#include "remote/remotesession.h"

#include "core/clock.h"
#include "core/prompts.h"

namespace {
const QByteArray kCrLf("\r\n");
} // namespace

RemoteSession::RemoteSession(ControllerLink *link, Prompts &prompts, Clock &clock)
    : m_link(link)
    , m_prompts(prompts)
    , m_clock(clock)
{ }

RemoteSession::~RemoteSession()
{
    *m_alive = false;
}

bool RemoteSession::hasLink() const
{
    return m_link || ControllerLink::current();
}

ControllerLink &RemoteSession::link() const
{
    return m_link ? *m_link : *ControllerLink::current();
}

void RemoteSession::start()
{
    m_connected = false;
    m_lastReport.clear();
    m_running = true;
}

ControllerLink::Choice RemoteSession::choose()
{
    const ControllerLink::Choice choice = ControllerLink::transportChoice();
    m_port = choice.comPort;
    return choice;
}

RemoteSession::Opened RemoteSession::open(const ControllerLink::Choice &choice, QString *serialError)
{
    if (!hasLink())
        return Opened::Failed;
    if (choice.comPort != 5)
        return link().openSerialPort(serialError) ? Opened::Open : Opened::Failed;
    const std::weak_ptr<const bool> self = alive();
    // One reference serves the connect and the close, so both reach the same link even if the
    // current one changes during the wait.
    ControllerLink &l = link();
    const bool connected = l.ConnectController(choice.address, false);
    // Comes before any member is read, since m_running is gone with the session.
    if (self.expired())
        return Opened::Gone;
    if (!connected)
        return Opened::Failed;
    if (!m_running) {
        // Left while the connection was being waited for.
        l.closeTransports();
        return Opened::Left;
    }
    return Opened::Open;
}

void RemoteSession::startStream(const QByteArray &line)
{
    sendLine(line);
    m_connected = true;
}

void RemoteSession::send(const QByteArray &bytes)
{
    if (hasLink())
        link().send(bytes);
}

void RemoteSession::sendLine(const QByteArray &line)
{
    send(line + kCrLf);
}

void RemoteSession::stop(const QByteArray &stopLine)
{
    if (!stopLine.isEmpty())
        sendLine(stopLine);
    m_clock.pause(1000);
    if (hasLink())
        link().closeTransports();
    m_running = false;
    // The link is closed: nothing the window shows comes from the controller any more.
    m_connected = false;
}

void RemoteSession::reportOnce(const QString &text)
{
    if (text == m_lastReport)
        return;
    m_lastReport = text;
    m_prompts.show(text);
}

#pragma once

#include "core/modcomm.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Clock;
class Prompts;

// What the remote display and the remote diagnostics screen hold while one of them is the
// program's active window: the controller link opened on the carrier the settings choose,
// the stream the controller sends after a start line, and the stop that closes the link a
// second after the last line went out. The windows only draw, and pass clicks and keys on.
class RemoteSession
{
public:
    // link: the main window's link; null takes the link installed as current at each use
    // (windows made without one).
    RemoteSession(ControllerLink *link, Prompts &prompts, Clock &clock);
    ~RemoteSession();
    RemoteSession(const RemoteSession &) = delete;
    RemoteSession &operator=(const RemoteSession &) = delete;

    bool hasLink() const;
    ControllerLink &link() const;
    Prompts &prompts() const { return m_prompts; }
    Clock &clock() const { return m_clock; }

    // Between start() and stop(): the window holds the link (or is about to).
    bool running() const { return m_running; }
    // The start line went out on an open link.
    bool connected() const { return m_connected; }
    // The carrier of the latest open(): 1-4 a serial port, 5 the network.
    int port() const { return m_port; }

    // Running again, not connected; a report already shown may be shown again.
    void start();

    // The carrier the settings choose now; port() follows it.
    ControllerLink::Choice choose();

    enum class Opened {
        Open, // the link is open
        Failed, // it could not be opened (the link has said why, or serialError holds it)
        Left, // stop() ran while the network connection was awaited; closed again
        Gone, // the session was destroyed meanwhile: touch neither it nor its window
    };
    // Opens the chosen carrier. Waiting for the network lets window events run.
    Opened open(const ControllerLink::Choice &choice, QString *serialError = nullptr);
    // Sends the line that starts the controller's stream and counts as connected.
    void startStream(const QByteArray &line);
    // Not connected any more (the next tick connects again).
    void dropConnection() { m_connected = false; }

    // What cannot be sent is lost: there is no one to tell in the middle of a stream.
    void send(const QByteArray &bytes);
    // The line and CR LF.
    void sendLine(const QByteArray &line);

    // Sends stopLine (unless empty), lets a second pass on the clock so it gets out, closes
    // the link; not running.
    void stop(const QByteArray &stopLine = {});

    // Shows text unless it is the one shown last, so a failure repeated at every tick is
    // reported once; start() and forgetReport() allow it again.
    void reportOnce(const QString &text);
    void forgetReport() { m_lastReport.clear(); }

    // A token that turns false when the session is destroyed, for code that must know after
    // a wait that let window events run.
    std::weak_ptr<const bool> alive() const { return m_alive; }

private:
    ControllerLink *m_link;
    Prompts &m_prompts;
    Clock &m_clock;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_lastReport;
    int m_port = 0;
    bool m_running = false;
    bool m_connected = false;
};

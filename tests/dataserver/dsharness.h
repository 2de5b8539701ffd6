#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpSocket>

#include <memory>

// The controller's side of the data-server protocol, over loopback.
class DsClient
{
public:
    explicit DsClient(quint16 port);
    bool isConnected() const;
    void send(const QByteArray &bytes);
    // Reads until the server closes the connection, or until an end line has arrived when
    // closeAtEnd is set (the client then closes, as a controller does). Gives all bytes.
    QByteArray readReply(bool closeAtEnd = true, int timeoutMs = 8000);
    // True once the server has closed the connection (within timeoutMs).
    bool waitClosed(int timeoutMs = 5000);
    QByteArray received();

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
};

// Sends each request line on a connection of its own, all at once, and reads every reply
// to its end (or to the server's close).
QList<QByteArray> requestAll(quint16 port, const QList<QByteArray> &lines, bool closeAtEnd = true);
// Sends each request line on a connection of its own, all at once; for each, true when the
// server closed that connection without sending a byte.
QList<bool> closedWithoutReply(quint16 port, const QList<QByteArray> &lines);
// One request on one connection.
QByteArray request(quint16 port, const QByteArray &line, bool closeAtEnd = true);

// True when bytes hold a complete reply: header, body and end line.
bool isCompleteReply(const QByteArray &bytes);

// A TCP port nobody listens on right now.
quint16 freePort();

// The installed TorvaneDS, run on an installation folder and port of the test's own.
class DsProcess
{
public:
    DsProcess(const QString &home, quint16 port);
    ~DsProcess();
    // Starts it and waits until it accepts connections.
    bool start(int timeoutMs = 8000);
    void kill();
    QProcess &process() { return m_process; }
    static QString program();

private:
    QString m_home;
    quint16 m_port;
    QProcess m_process;
};

// Accepts connections on port (within timeoutMs).
bool portAccepts(quint16 port, int timeoutMs);

// A type-8 job line of thirty columns with the given text; tail marks the columns after it.
QByteArray variableLine(const QByteArray &text, const QByteArray &tail = "1,1,0,0,0,@@,1,1,0,0,0,0,0,0,0,1,0,0,0,0");

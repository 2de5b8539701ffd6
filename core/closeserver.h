#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How our programs close one another "by window title": a program that others may close
// listens on a local socket whose name comes from its window title and the installation
// folder, and ends itself when asked there. Two installations never close each other's
// programs.
class CloseServer : public QObject
{
    Q_OBJECT
public:
    explicit CloseServer(const QString &title, QObject *parent = nullptr);
    ~CloseServer() override;

    // Starts listening; false when the name is taken by a live listener or cannot be used.
    // A listener left behind by a program that died is cleared first.
    bool listen();
    bool isListening() const;
    QString title() const { return m_title; }

    // The local socket name for a title in the current installation folder: short, made of
    // a hash, so any title gives a valid name.
    static QString serverName(const QString &title);

    // What the bytes a closer has sent so far ask for: the one request is "CLOSE" and LF.
    enum class Request { Incomplete, Close, Refused };
    static Request readRequest(const QByteArray &received);

signals:
    // A closer asked this program to end; the program closes its window and quits.
    void closeRequested();

private:
    void onNewConnection();

    QString m_title;
    QLocalServer *m_server = nullptr;
};

namespace modMain {

enum class CloseOutcome {
    NotRunning, // nobody listens under that title
    Closed, // asked, and the program has ended
    StillRunning, // asked, but it was still there after the wait
    Failed // a listener was there but could not be asked
};

// Asks the program listening under title (in this installation folder) to end and waits up
// to 5 seconds (on Clock::current()) for it to go, letting window events run meanwhile.
CloseOutcome CloseProgramByTitle(const QString &title);

// True when a program listens under title in this installation folder; it is not asked
// anything.
bool ProgramRunning(const QString &title);

} // namespace modMain

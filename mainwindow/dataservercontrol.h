#pragma once

#include <QObject>
#include <QString>

// Starts, stops and restarts the data server TorvaneDS. The main program keeps no state
// about it: a running server is known only by its window title, which it also answers
// to when asked to close.
class DataServerControl : public QObject
{
    Q_OBJECT
public:
    // The caption of the data server's only window, by which it is found and closed.
    static QString windowTitle() { return QStringLiteral("Torvane Data Server"); }

    // The programs are looked for beside the running one: the installation folder may be
    // another folder (TORVANE_HOME) that holds only the settings and the files.
    explicit DataServerControl(QObject *parent = nullptr);
    // The programs in programFolder (tests use the build's installation folder).
    explicit DataServerControl(const QString &programFolder, QObject *parent = nullptr);

    // TorvaneDS in the program folder.
    QString executablePath() const;

    // Data Server > Start: starts the server from the program folder, handing it the
    // installation folder, and waits (window events running) until it listens or has ended.
    // A server already running ends the new copy itself, which is no error. Reports
    // "Error starting " + path when the program cannot be started, and that the server could
    // not start when it ended without one listening (its port taken, say).
    bool start();
    // Data Server > Stop: closes the server's window; none running is no error.
    // Reports "Error stopping TorvaneDS".
    bool stop();
    // Data Server > Refresh: stop, one second later start; returns at once, the start
    // runs from the event loop and ends in refreshed().
    void refresh();
    // True while a refresh waits for its start.
    bool refreshPending() const { return m_refreshPending; }

    // How long start() waits for the server to listen.
    static constexpr int StartWaitMs = 10000;

signals:
    void refreshed(bool started);

private:
    QString m_programFolder;
    bool m_refreshPending = false;
};

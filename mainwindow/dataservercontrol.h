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
    // TorvaneDS in the installation folder.
    static QString executablePath();

    explicit DataServerControl(QObject *parent = nullptr);

    // Data Server > Start: starts the server from the installation folder without waiting.
    // A server already running ends the new copy itself. Reports "Error starting " + path.
    bool start();
    // Data Server > Stop: closes the server's window; none running is no error.
    // Reports "Error stopping TorvaneDS.EXE".
    bool stop();
    // Data Server > Refresh: stop, one second later start; returns at once, the start
    // runs from the event loop and ends in refreshed().
    void refresh();
    // True while a refresh waits for its start.
    bool refreshPending() const { return m_refreshPending; }

signals:
    void refreshed(bool started);

private:
    bool m_refreshPending = false;
};

/*
 * Runs the installed program as a child process and observes it from outside. The constructor only
 * prepares the environment and the program path; start() launches it, waitUntilUp() polls its
 * local socket, and waitForExit() waits for its end. The destructor kills a program that is still
 * running, so a failed test leaves none behind.
 */
#include "mainwindowtest.h"

#include "core/closeserver.h"
#include "core/settings.h"
#include "mainwindow/programinfo.h"
#include "support/testpaths.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QThread>

TorvaneProcess::TorvaneProcess(const TempHome &home, const QString &configHome)
{
    // The new environment replaces the inherited one, so it begins as a copy and overrides three
    // variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", configHome);
    m_process.setProcessEnvironment(env);
    m_process.setProgram(program());
}

TorvaneProcess::~TorvaneProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void TorvaneProcess::start(const QStringList &arguments)
{
    m_process.setArguments(arguments);
    m_process.start();
    // A failed start isn't reported here; it leaves the state at NotRunning, for which
    // waitUntilUp() returns false.
    m_process.waitForStarted(5000);
}

bool TorvaneProcess::waitUntilUp()
{
    // The test's own TORVANE_HOME is the program's, so the server name matches.
    const QString name = CloseServer::serverName(mainTitle());
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            // Connecting is the whole check; the probe sends nothing.
            probe.abort();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool TorvaneProcess::waitForExit(int ms)
{
    // waitForFinished() returns false for a process that has already ended, so the state is tested
    // first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
}

QString TorvaneProcess::program()
{
    return TestPaths::install("/Torvane");
}

QString TorvaneProcess::mainTitle()
{
    return ProgramInfo::mainCaption();
}

// A key that isn't there gives "<missing>", which a test can tell from an empty value.
QString iniValue(const TempHome &, const QString &key, const QString &section)
{
    // TempHome points TORVANE_HOME at the folder, so the settings reader finds the file.
    return modMain::ReadSetting(section, key, "<missing>");
}

#include "mainwindow/dataservercontrol.h"

#include "core/clock.h"
#include "core/closeserver.h"
#include "core/installfolder.h"
#include "core/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <cerrno>
#include <csignal>

DataServerControl::DataServerControl(QObject *parent)
    : DataServerControl(QCoreApplication::applicationDirPath(), parent)
{ }

DataServerControl::DataServerControl(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
{ }

QString DataServerControl::executablePath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("TorvaneDS"));
}

namespace {

bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

bool DataServerControl::start()
{
    const QString program = executablePath();
    const QString folder = InstallFolder::path();
    QDir::setCurrent(folder);

    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server serves this installation folder, wherever its program lies.
    env.insert(QStringLiteral("TORVANE_HOME"), folder);
    // The server opens minimised when we start it; started by hand or at log-on it shows.
    env.insert(QStringLiteral("TORVANE_DS_MINIMIZED"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    if (!QFileInfo(program).isExecutable() || !process.startDetached(&pid)) {
        Prompts::current().show(QStringLiteral("Error starting ") + program);
        return false;
    }
    // The server answers to its title only once it listens on its port; a copy that ends
    // before that either found another server running (no error) or could not listen.
    Clock &clock = Clock::current();
    const qint64 begin = clock.steadyMs();
    for (;;) {
        if (modMain::ProgramRunning(windowTitle()))
            return true;
        if (!processAlive(pid)) {
            if (modMain::ProgramRunning(windowTitle()))
                return true;
            break;
        }
        if (clock.steadyMs() - begin > StartWaitMs)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        clock.pause(20);
    }
    Prompts::current().show(QStringLiteral("The data server could not start: ") + program
        + QStringLiteral(" ended without listening for requests (is its port taken by another program?)"));
    return false;
}

bool DataServerControl::stop()
{
    switch (modMain::CloseProgramByTitle(windowTitle())) {
    case modMain::CloseOutcome::NotRunning:
    case modMain::CloseOutcome::Closed:
        return true;
    case modMain::CloseOutcome::StillRunning:
    case modMain::CloseOutcome::Failed:
        break;
    }
    Prompts::current().show(QStringLiteral("Error stopping TorvaneDS"));
    return false;
}

void DataServerControl::refresh()
{
    if (m_refreshPending)
        return;
    stop();
    m_refreshPending = true;
    // The server reads its settings only when it starts; the pause lets the old one let go
    // of its port and lock before the new one looks for them.
    QTimer::singleShot(1000, this, [this] {
        m_refreshPending = false;
        emit refreshed(start());
    });
}

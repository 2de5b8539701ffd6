#include "mainwindow/dataservercontrol.h"

#include "core/closeserver.h"
#include "core/installfolder.h"
#include "core/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

QString DataServerControl::executablePath()
{
    return QDir(InstallFolder::path()).filePath(QStringLiteral("TorvaneDS"));
}

DataServerControl::DataServerControl(QObject *parent)
    : QObject(parent)
{ }

bool DataServerControl::start()
{
    const QString program = executablePath();
    const QString folder = InstallFolder::path();
    QDir::setCurrent(folder);

    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(folder);
    // The server opens minimised when we start it; started by hand or at log-on it shows.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVANE_DS_MINIMIZED"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    if (!QFileInfo(program).isExecutable() || !process.startDetached()) {
        Prompts::current().show(QStringLiteral("Error starting ") + program);
        return false;
    }
    return true;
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
    Prompts::current().show(QStringLiteral("Error stopping TorvaneDS.EXE"));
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

#include "core/closeserver.h"
#include "core/installfolder.h"
#include "core/singleinstance.h"
#include "core/ui/placement.h"
#include "dataserver/dataserver.h"
#include "dataserver/dsfiles.h"
#include "dataserver/messagelog.h"
#include "dataserver/ui/frmds.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorvaneDS"));
    Placement::install(app);

    // One server per installation folder; a second start ends silently.
    SingleInstance instance;
    if (!instance.tryLock(QStringLiteral("TorvaneDS")))
        return 0;

    // Declared before the server and the window, so it goes after them: a closer that sees
    // this program gone also finds the port free.
    CloseServer closer(frmDS::DataServerWindowTitle());

    QDir::setCurrent(InstallFolder::path());
    MessageLog messages;
    for (const QString &name : DsFiles::removeSaveLeftovers())
        messages.notify(QStringLiteral("Removed ") + name + QStringLiteral(", left by a save that was cut short"));
    DataServer server(DsConfig::load(), &messages);
    // For measuring the server's own capacity (bench_ds_load): the pause after each block of
    // a reply, which the controller needs, can be set apart. Never set on a machine.
    bool pauseSet = false;
    const int blockPause = qEnvironmentVariableIntValue("TORVANE_DS_BLOCK_PAUSE_MS", &pauseSet);
    if (pauseSet && blockPause >= 0) {
        DsPacing pacing = server.pacing();
        pacing.blockPauseMs = blockPause;
        server.setPacing(pacing);
    }
    frmDS window(&server, &messages);

    const bool startedByMainProgram = qEnvironmentVariableIntValue("TORVANE_DS_MINIMIZED") == 1;
    // A server that cannot take its port serves nobody: it says why and ends, so that whoever
    // started it sees the failure instead of a window that only looks like a server.
    if (!server.listen(DataServer::portFromEnvironment())) {
        const QString why = QStringLiteral("Socket Error: ") + server.errorString();
        fprintf(stderr, "TorvaneDS: %s\n", qPrintable(why));
        if (!startedByMainProgram)
            QMessageBox::critical(nullptr, frmDS::DataServerWindowTitle(), why);
        return 2;
    }
    // Answering to the title comes after the port: the main program takes a listener here
    // for a server that is up.
    QObject::connect(&closer, &CloseServer::closeRequested, &window, &QWidget::close);
    closer.listen();

    if (startedByMainProgram) {
        // Started by the main program: out of the way, and without taking the operator's focus.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
    } else {
        window.show();
    }
    return app.exec();
}

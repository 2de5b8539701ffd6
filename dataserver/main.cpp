#include "core/closeserver.h"
#include "core/installfolder.h"
#include "core/singleinstance.h"
#include "dataserver/dataserver.h"
#include "dataserver/messagelog.h"
#include "dataserver/ui/frmds.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorvaneDS"));

    // One server per installation folder; a second start ends silently.
    SingleInstance instance;
    if (!instance.tryLock(QStringLiteral("TorvaneDS")))
        return 0;

    // Declared before the server and the window, so it goes after them: a closer that sees
    // this program gone also finds the port free.
    CloseServer closer(frmDS::DataServerWindowTitle());

    QDir::setCurrent(InstallFolder::path());
    MessageLog messages;
    DataServer server(DsConfig::load(), &messages);
    frmDS window(&server, &messages);

    QObject::connect(&closer, &CloseServer::closeRequested, &window, &QWidget::close);
    closer.listen();

    if (!server.listen(DataServer::portFromEnvironment()))
        messages.notify(QStringLiteral("Socket Error: ") + server.errorString());

    if (qEnvironmentVariableIntValue("TORVANE_DS_MINIMIZED") == 1) {
        // Started by the main program: out of the way, and without taking the operator's focus.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
    } else {
        window.show();
    }
    return app.exec();
}

#include "mainwindow/ui/dsconfigmenus.h"

#include "dataserver/ui/frmdataserver.h"
#include "mainwindow/dataservercontrol.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainmenus.h"

#include <QPointer>

namespace {

// The main window's data server as the configuration's Save needs it: stopped by Data Server >
// Stop, started again by Data Server > Refresh.
class MainDataServer : public QObject, public DsServerSwitch
{
public:
    MainDataServer(frmMain &main, DataServerControl &control)
        : QObject(&main)
        , m_main(main)
        , m_control(control)
    { }

    bool stop() override { return m_control.stop(); }
    void restart() override { m_main.mnuDataServerRefresh_Click(); }

private:
    frmMain &m_main;
    DataServerControl &m_control;
};

} // namespace

void connectDsConfigMenus(frmMain &main)
{
    auto *control = main.findChild<DataServerControl *>(QString(), Qt::FindDirectChildrenOnly);
    if (!control)
        return;
    auto *server = new MainDataServer(main, *control);
    frmMain *m = &main;
    // One window, shown modeless: while it is open the command brings it forward as it is.
    auto window = std::make_shared<QPointer<frmDataServer>>();
    MainMenus::connectItem(main.mnuDataServerConfig, server, [m, server, control, window] {
        if (!*window) {
            *window = new frmDataServer(m->prompts(), *server, control->executablePath(), m);
            (*window)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
}

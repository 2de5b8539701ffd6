#include "mainwindow/ui/machinefilemenus.h"

#include "core/ui/editorregistry.h"
#include "mainwindow/ui/frmmain.h"
#include "setup/ui/frmschedule.h"
#include "setup/ui/frmsecurity.h"
#include "setup/ui/frmtoolgrid.h"

#include <QAction>
#include <QPointer>

#include <memory>

namespace {

// One window of its kind: an open one only comes forward and fetches nothing.
template <typename Window> void connectOne(frmMain &main, QAction *item)
{
    frmMain *m = &main;
    auto open = std::make_shared<QPointer<Window>>();
    MainMenus::connectItem(item, m, [m, open] {
        if (*open) {
            (*open)->show();
            (*open)->raise();
            (*open)->activateWindow();
            return;
        }
        auto *window = new Window(*m, m);
        *open = window;
        window->load();
        window->show();
    });
}

} // namespace

void connectMachineFileMenus(frmMain &main)
{
    connectOne<frmToolGrid>(main, main.mnuSetupTools);
    // Every tool viewer's "Edit Tool File" reaches the one tool table window through here.
    main.editors().registerEditor(FileKind::Tools, [m = &main](Shell &, const QString &) -> QWidget * {
        m->mnuSetupTools->trigger();
        return m;
    });
    connectOne<frmSecurity>(main, main.mnuSetupSecurity);
    connectOne<frmPeriodicEvents>(main, main.mnuSetupPeriodicEvents);
    connectOne<frmShifts>(main, main.mnuSetupShifts);
}

/*
 * Ties the machine setup window to its menu item and to the editor registry. Both routes run
 * copies of one function around a shared QPointer, which either brings the open window forward or
 * builds and loads a new one; the path it is handed is ignored.
 */
#include "mainwindow/ui/setupmenus.h"

#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "setup/ui/frmsetup.h"

#include <QAction>
#include <QPointer>

#include <memory>

void connectSetupMenus(frmMain &main)
{
    frmMain *m = &main;
    auto open = std::make_shared<QPointer<frmSetup>>();
    const EditorRow setup { FileKind::Setup, main.mnuSetupModify, [m, open](Shell &, const QString &) -> QWidget * {
                               // The one setup window: an open one only comes forward and fetches nothing.
                               if (*open) {
                                   (*open)->show();
                                   (*open)->raise();
                                   (*open)->activateWindow();
                                   return *open;
                               }
                               auto *window = new frmSetup(*m, m);
                               *open = window;
                               // The pointer is already set, so a request arriving while load()
                               // runs finds this window instead of building a second.
                               window->show();
                               window->load();
                               return window;
                           } };
    MainMenus::connectItem(main.mnuSetupModify, m, [m, open = setup.open] { open(*m, QString()); });
    registerEditorRow(main.editors(), setup);
}

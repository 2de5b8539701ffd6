/*
 * Attaches the main window's commands at start-up and then opens its first window.
 * connectMainWindow creates the job editor host and passes the window to each subsystem's
 * connector. showFirstWindows looks that host up and runs its Edit command, so it must be called
 * second.
 */
#include "mainwindow/ui/mainwiring.h"

#include "mainwindow/ui/busymenus.h"
#include "mainwindow/ui/configmenus.h"
#include "mainwindow/ui/datamatrixmenus.h"
#include "mainwindow/ui/dsconfigmenus.h"
#include "mainwindow/ui/fontmenus.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmoptions.h"
#include "mainwindow/ui/jobeditorhost.h"
#include "mainwindow/ui/jobeditormenus.h"
#include "mainwindow/ui/machinefilemenus.h"
#include "mainwindow/ui/picturewiring.h"
#include "mainwindow/ui/productionmenus.h"
#include "mainwindow/ui/queueaddmenus.h"
#include "mainwindow/ui/queueviewmenus.h"
#include "mainwindow/ui/setupmenus.h"

#include <QAction>

void connectMainWindow(frmMain &main)
{
    frmMain *m = &main;
    // A host found under the window means the connectors have run; running them again would attach
    // their commands twice.
    if (!main.findChild<JobEditorHost *>()) {
        new JobEditorHost(main);
        connectJobEditorMenus(main);
        connectConfigMenus(main);
        connectDataMatrixMenus(main);
        connectFontMenus(main);
        connectSetupMenus(main);
        connectMachineFileMenus(main);
        connectPictureWindows(main);
        connectQueueAddMenus(main);
        connectQueueViewMenus(main);
        connectProductionMenus(main);
        connectDsConfigMenus(main);
        connectBusyMenus(main);
    }

    MainMenus::connectItem(main.mnuViewOptions, m, [m] {
        frmOptions options(m);
        options.exec();
        // Runs after Cancel too, since the result of exec is not read.
        m->mnuViewRefresh_Click();
    });
}

void showFirstWindows(frmMain &main)
{
    if (auto *host = main.findChild<JobEditorHost *>())
        host->mnuFileEdit_Click();
}

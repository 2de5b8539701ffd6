#include "mainwindow/ui/mainwiring.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmoptions.h"
#include "mainwindow/ui/jobeditorhost.h"
#include "mainwindow/ui/picturewiring.h"

#include <QAction>

void connectMainWindow(frmMain &main)
{
    frmMain *m = &main;
    if (!main.findChild<JobEditorHost *>())
        new JobEditorHost(main);
    connectPictureWindows(main);

    MainMenus::connectItem(main.mnuViewOptions, m, [m] {
        frmOptions options(m);
        options.exec();
        m->mnuViewRefresh_Click();
    });
}

void showFirstWindows(frmMain &main)
{
    if (auto *host = main.findChild<JobEditorHost *>())
        host->mnuFileEdit_Click();
}

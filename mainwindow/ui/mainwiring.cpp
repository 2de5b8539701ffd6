#include "mainwindow/ui/mainwiring.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmoptions.h"

#include <QAction>

void connectMainWindow(frmMain &main)
{
    frmMain *m = &main;

    MainMenus::connectItem(main.mnuViewOptions, m, [m] {
        frmOptions options(m);
        options.exec();
        m->mnuViewRefresh_Click();
    });
}

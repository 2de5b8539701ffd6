#include "mainwindow/ui/queueaddmenus.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainmenus.h"
#include "production/ui/frmqueueadd.h"

#include <QAction>

void connectQueueAddMenus(frmMain &main)
{
    frmMain *m = &main;
    // Modal over the main window: the rows live as long as the window is open.
    MainMenus::connectItem(main.mnuQueueAdd, m, [m] {
        frmQueueAdd window(*m, m);
        window.exec();
    });
}

#include "mainwindow/ui/queueviewmenus.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainmenus.h"
#include "production/ui/frmqueueview.h"

void connectQueueViewMenus(frmMain &main)
{
    frmMain *m = &main;
    // Modal, owned by the main window, which waits until it is closed.
    MainMenus::connectItem(main.mnuQueueView, m, [m] {
        frmQueueView view(*m, m);
        view.exec();
    });
}

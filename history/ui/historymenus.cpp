/*
 * Connects the menu items to the history windows and the diagnostics dialog, with the main widget
 * as context so that the connections end with it.
 */
#include "history/ui/historymenus.h"

#include "core/ui/shell.h"
#include "history/ui/frmdiag.h"
#include "history/ui/frmhistory.h"

#include <QAction>

void connectHistoryMenus(Shell &shell, const HistoryMenuItems &items)
{
    QWidget *owner = shell.mainWidget();
    const auto connectItem = [owner](QAction *item, auto command) {
        QObject::connect(item, &QAction::triggered, owner, command);
        item->setEnabled(true);
    };
    // The handlers keep this pointer after the function returns, so the shell must live as long as
    // they can fire.
    Shell *sh = &shell;
    connectItem(items.history, [sh] { mnuViewHistory_Click(*sh); });
    connectItem(items.detailedHistory, [sh] { mnuViewDetailedHistory_Click(*sh); });
    connectItem(items.sendDiagnostics, [sh, owner] {
        auto *diag = new frmDiag(*sh, owner);
        diag->setAttribute(Qt::WA_DeleteOnClose);
        diag->show();
    });
}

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
    connectItem(items.history, [owner] { mnuViewHistory_Click(owner); });
    connectItem(items.detailedHistory, [owner] { mnuViewDetailedHistory_Click(owner); });
    connectItem(items.sendDiagnostics, [owner] {
        auto *diag = new frmDiag(owner);
        diag->setAttribute(Qt::WA_DeleteOnClose);
        diag->show();
    });
}

/*
 * Disables the menu items that reach the controller while the link is busy and enables them again
 * afterwards. The items are picked by object name, so renaming an action can drop it from the set
 * without any compile error.
 */
#include "mainwindow/ui/busymenus.h"

#include "core/modcomm.h"
#include "mainwindow/ui/frmmain.h"

#include <QAction>
#include <QPointer>

QList<QAction *> controllerMenuItems(frmMain &main)
{
    static const char *const named[] = { "mnuBackupBackup", "mnuBackupRestore", "mnuBackupDelete",
        "mnuSetupRebootMachine", "mnuSetupAutoTest", "mnuGraphicRunGCode", "mnuGraphicJogAndTeach",
        "mnuGraphicCheckMeasurements", "mnuRemote", "mnuRemoteDiag", "mnuQueueAdd", "mnuQueueView", "mnuViewHistory",
        "mnuViewDetailedHistory", "mnuHelpSendDiagnostics" };
    QList<QAction *> items;
    const QList<QAction *> all = main.findChildren<QAction *>();
    for (QAction *action : all) {
        const QString name = action->objectName();
        // Actions without the menu prefix are passed over, even if their name contains "Download"
        // or "Upload".
        if (!name.startsWith(QLatin1String("mnu")))
            continue;
        bool reaches = name.contains(QLatin1String("Download")) || name.contains(QLatin1String("Upload"));
        for (const char *n : named)
            reaches = reaches || name == QLatin1String(n);
        if (reaches)
            items << action;
    }
    return items;
}

void connectBusyMenus(frmMain &main)
{
    frmMain *m = &main;
    // Shared between the busy and the idle signal; the guarded pointers turn null if an action is
    // deleted in between.
    auto held = std::make_shared<QList<QPointer<QAction>>>();
    QObject::connect(&main.link(), &ControllerLink::busyChanged, m, [m, held](bool busy) {
        if (busy) {
            for (QAction *action : controllerMenuItems(*m)) {
                // Only items enabled at this moment are remembered, so one disabled for another
                // reason stays disabled afterwards. A repeated busy signal does not add the same
                // disabled item twice.
                if (action->isEnabled()) {
                    action->setEnabled(false);
                    held->append(action);
                }
            }
            return;
        }
        for (const QPointer<QAction> &action : std::as_const(*held)) {
            if (action)
                action->setEnabled(true);
        }
        held->clear();
    });
}

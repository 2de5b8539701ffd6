#include "remote/ui/frmremotewindows.h"

#include "core/ui/shell.h"
#include "remote/ui/frmremote.h"
#include "remote/ui/frmremotediag.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>

namespace RemoteWindows {

bool isOtherProgramWindow(const QWidget *active, const QWidget *self)
{
    if (!active || !self)
        return false;
    const QWidget *window = active->window();
    if (window == self->window())
        return false;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    // A message box comes and goes inside some window's own work; any other window (Run
    // G-Code, a file dialog, an editor) may reach the controller and takes the link.
    return qobject_cast<const QMessageBox *>(window) == nullptr;
}

namespace {

// Brings the one window of its kind up, making a new one when none is open.
template <typename Window, typename Make> void showOne(QPointer<Window> &slot, Make make)
{
    if (slot && slot->isVisible()) {
        slot->raise();
        slot->activateWindow();
        return;
    }
    if (slot)
        slot->deleteLater();
    slot = make();
    slot->show();
    slot->activateWindow();
}

} // namespace

void connectRemoteMenus(Shell &shell, const RemoteMenuItems &items)
{
    auto remote = std::make_shared<QPointer<frmRemote>>();
    auto diag = std::make_shared<QPointer<frmRemoteDiag>>();
    Shell *sh = &shell;
    QWidget *owner = shell.mainWidget();
    items.remote->setEnabled(true);
    items.remoteDiag->setEnabled(true);
    QObject::connect(items.remote, &QAction::triggered, owner, [sh, owner, remote] {
        showOne(*remote, [sh, owner] {
            auto *w = new frmRemote(&sh->link(), sh->prompts(), sh->clock(), owner);
            QObject::connect(w, &frmRemote::machinePicked, owner, [sh] { sh->refreshViews(); });
            return w;
        });
    });
    QObject::connect(items.remoteDiag, &QAction::triggered, owner, [sh, owner, diag] {
        showOne(*diag, [sh, owner] {
            return new frmRemoteDiag(&sh->link(), sh->prompts(), sh->clock(), sh->bDeveloper(), owner);
        });
    });
}

} // namespace RemoteWindows

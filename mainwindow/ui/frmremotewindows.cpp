/*
 * Judges whether a newly active window counts as another window of the program, and ties the two
 * remote menu items to windows made on demand. Each menu handler keeps its window in a guarded
 * pointer, so a later click finds the open window, or null once it has been destroyed.
 */
#include "mainwindow/ui/frmremotewindows.h"

#include "mainwindow/mainwindowsettings.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmremote.h"
#include "mainwindow/ui/frmremotediag.h"
#include "mainwindow/ui/mainstatusbar.h"

#include <QAction>
#include <QDialog>
#include <QPointer>

namespace RemoteWindows {

bool isOtherProgramWindow(const QWidget *active, const QWidget *self)
{
    if (!active || !self)
        return false;
    // A child widget is judged by its top-level window, so focus moving about inside self's own
    // window gives false.
    const QWidget *window = active->window();
    if (window == self->window())
        return false;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    return qobject_cast<const QDialog *>(window) == nullptr;
}

namespace {

// Brings the one window of its kind up, making a new one when none is open.
template <typename Window, typename Make>
void showOne(QPointer<Window> &slot, Make make)
{
    if (slot && slot->isVisible()) {
        slot->raise();
        slot->activateWindow();
        return;
    }
    // A window that was closed but not destroyed is merely hidden. It is scheduled for deletion
    // before the slot is overwritten, or it would linger as a child of the main window.
    if (slot)
        slot->deleteLater();
    slot = make();
    slot->show();
    slot->activateWindow();
}

} // namespace

void connectRemoteMenus(frmMain &main)
{
    // The handlers outlive this call, so they share ownership of the slots instead of referring to
    // locals.
    auto remote = std::make_shared<QPointer<frmRemote>>();
    auto diag = std::make_shared<QPointer<frmRemoteDiag>>();
    frmMain *m = &main;
    main.mnuRemote->setEnabled(true);
    main.mnuRemoteDiag->setEnabled(true);
    QObject::connect(main.mnuRemote, &QAction::triggered, m, [m, remote] {
        showOne(*remote, [m] {
            auto *w = new frmRemote(&m->link(), m);
            QObject::connect(w, &frmRemote::machinePicked, m,
                             [m] { m->sbStatusBar->setPanelText(3, MainWindowSettings::connectionText()); });
            return w;
        });
    });
    QObject::connect(main.mnuRemoteDiag, &QAction::triggered, m, [m, diag] {
        showOne(*diag, [m] { return new frmRemoteDiag(&m->link(), m->bDeveloper(), m); });
    });
}

} // namespace RemoteWindows

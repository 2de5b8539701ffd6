/*
 * Opens the two remote windows from their menu items and tells a window when to take or give up
 * the controller link. Each menu action keeps a slot that showOne uses to raise the open window or
 * make a new one. holdLinkWhileActive attaches a LinkHolder, which calls activate when its window
 * becomes active and deactivate when isOtherProgramWindow finds another window of the program in
 * front.
 */
#include "remote/ui/frmremotewindows.h"

#include "core/ui/shell.h"
#include "remote/ui/frmremote.h"
#include "remote/ui/frmremotediag.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace RemoteWindows {

bool isOtherProgramWindow(const QWidget *active, const QWidget *self)
{
    // There is no active window while another program is in front, so the link is kept then.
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

// Follows the activation of the window it filters.
class LinkHolder : public QObject
{
public:
    LinkHolder(QWidget *self, std::function<void()> activate, std::function<void()> deactivate)
        : QObject(self)
        , m_self(self)
        , m_activate(std::move(activate))
        , m_deactivate(std::move(deactivate))
    {
        self->installEventFilter(this);
        // The check waits for the event loop so that QApplication::activeWindow() is up to date.
        // It also catches a move from a message box to another window, when the held window is
        // already inactive and gets no event. One loss of focus can thus call m_deactivate more
        // than once.
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this] { QTimer::singleShot(0, this, &LinkHolder::checkActiveWindow); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_self && event->type() == QEvent::WindowActivate)
            m_activate();
        else if (watched == m_self && event->type() == QEvent::WindowDeactivate)
            checkActiveWindow();
        return false;
    }

private:
    void checkActiveWindow()
    {
        if (isOtherProgramWindow(QApplication::activeWindow(), m_self))
            m_deactivate();
    }

    QWidget *m_self;
    std::function<void()> m_activate;
    std::function<void()> m_deactivate;
};

// Brings the one window of its kind up, making a new one when none is open.
template <typename Window, typename Make> void showOne(QPointer<Window> &slot, Make make)
{
    if (slot && slot->isVisible()) {
        slot->raise();
        slot->activateWindow();
        return;
    }
    // A closed but still existing window is replaced, not shown again. Deletion is deferred
    // because its own code may still be running.
    if (slot)
        slot->deleteLater();
    slot = make();
    slot->show();
    slot->activateWindow();
}

} // namespace

void holdLinkWhileActive(QWidget *self, std::function<void()> activate, std::function<void()> deactivate)
{
    // The holder is a child of self and is deleted with it.
    new LinkHolder(self, std::move(activate), std::move(deactivate));
}

void connectRemoteMenus(Shell &shell, const RemoteMenuItems &items)
{
    // The slots are shared with the lambdas because they must outlive this function.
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

#include "mainwindow/ui/configmenus.h"

#include "core/document.h"
#include "core/ui/editorregistry.h"
#include "mainwindow/ui/frmmain.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmfill.h"
#include "process/ui/frmpanel.h"
#include "process/ui/frmpressure.h"
#include "process/ui/frmtarget.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

namespace {

// Shows window in the main window's area; its frame goes when it closes.
QWidget *showChild(frmMain &main, QWidget *window)
{
    main.addChild(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

// The one default window of a menu item: brought forward while it is open, made anew once
// it was closed.
class DefaultWindow : public QObject
{
public:
    DefaultWindow(frmMain &main, std::function<QWidget *()> make)
        : QObject(&main)
        , m_main(main)
        , m_make(std::move(make))
    { }

    void show()
    {
        if (m_window) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(m_window->parentWidget())) {
                sub->showNormal();
                m_main.mdiArea->setActiveSubWindow(sub);
            }
            return;
        }
        m_window = showChild(m_main, m_make());
    }

private:
    frmMain &m_main;
    std::function<QWidget *()> m_make;
    QPointer<QWidget> m_window;
};

void connectDefault(frmMain &main, QAction *item, std::function<QWidget *()> make)
{
    auto *window = new DefaultWindow(main, std::move(make));
    MainMenus::connectItem(item, &main, [window] { window->show(); });
}

} // namespace

void connectConfigMenus(frmMain &main)
{
    // Connected once, however often the main window's wiring runs.
    static const QString marker = QStringLiteral("configMenus");
    if (main.findChild<QObject *>(marker, Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&main))->setObjectName(marker);
    frmMain *m = &main;
    connectDefault(main, main.mnuPressureModify, [m] { return new frmPressure(*m); });
    connectDefault(main, main.mnuFillModify, [m] {
        QWidget *window = new frmFill(*m);
        m->mnuViewRefresh_Click();
        return window;
    });
    connectDefault(main, main.mnuPanelModify, [m] { return new frmPanel(*m); });
    connectDefault(main, main.mnuTargetModify, [m] { return new frmTarget(*m); });
    connectDefault(main, main.mnuFillEditPumps, [m] { return new frmPumps(*m); });
    connectDefault(main, main.mnuCapModify, [m] { return newCapWindow(*m); });
    connectDefault(main, main.mnuScaleModify, [m] { return newScaleWindow(*m); });

    // A job line's file or entry opens in a window of its own, beside the default one.
    main.editors().registerEditor(FileKind::Pressure, [m](Shell &shell, const QString &path) -> QWidget * {
        auto *window = new frmPressure(shell);
        if (!path.isEmpty() && path != Document::newName())
            window->openOn(path);
        return showChild(*m, window);
    });
    main.editors().registerEditor(FileKind::Fill, [m](Shell &shell, const QString &path) -> QWidget * {
        auto *window = new frmFill(shell);
        if (!path.isEmpty() && path != Document::newName())
            window->openOn(path);
        return showChild(*m, window);
    });
    main.editors().registerEditor(FileKind::Panel, [m](Shell &shell, const QString &path) -> QWidget * {
        auto *window = new frmPanel(shell);
        if (!path.isEmpty() && path != Document::newName())
            window->openOn(path);
        return showChild(*m, window);
    });
    main.editors().registerEditor(FileKind::Target, [m](Shell &shell, const QString &path) -> QWidget * {
        auto *window = new frmTarget(shell);
        if (!path.isEmpty() && path != Document::newName())
            window->openOn(path);
        return showChild(*m, window);
    });
    main.editors().registerEditor(FileKind::Cap, [m](Shell &shell, const QString &entry) -> QWidget * {
        frmEntryTable *window = newCapWindow(shell);
        window->chooseEntry(entry);
        return showChild(*m, window);
    });
    main.editors().registerEditor(FileKind::Scale, [m](Shell &shell, const QString &entry) -> QWidget * {
        frmEntryTable *window = newScaleWindow(shell);
        window->chooseEntry(entry);
        return showChild(*m, window);
    });
}

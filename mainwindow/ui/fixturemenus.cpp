/*
 * Ties two menu items to their editor windows, keeping at most one window per item. The guarded
 * pointer behind each item decides between bringing its window forward and making a new one.
 */
#include "mainwindow/ui/fixturemenus.h"

#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainmenus.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

void connectFixtureMenus(frmMain &main)
{
    // Connected once, however often the main window's wiring runs.
    static const QString marker = QStringLiteral("fixtureMenus");
    if (main.findChild<QObject *>(marker, Qt::FindDirectChildrenOnly))
        return;
    auto *holder = new QObject(&main);
    holder->setObjectName(marker);
    frmMain *m = &main;
    // One window each: brought forward while open, made anew once closed.
    auto connectOne = [m, holder](QAction *item, std::function<QWidget *()> make) {
        // Shared so that the handler can change it from call to call; it turns null by itself when
        // the window is deleted.
        auto window = std::make_shared<QPointer<QWidget>>();
        MainMenus::connectItem(item, holder, [m, window, make] {
            if (*window) {
                if (auto *sub = qobject_cast<QMdiSubWindow *>((*window)->parentWidget())) {
                    sub->showNormal();
                    m->mdiArea->setActiveSubWindow(sub);
                }
                return;
            }
            *window = make();
            // Must come before the next step, which looks for the frame as the window's parent.
            // Deleting that frame on close is what empties the pointer; a merely hidden window
            // would still count as open.
            m->addChild(*window);
            if (auto *sub = qobject_cast<QMdiSubWindow *>((*window)->parentWidget()))
                sub->setAttribute(Qt::WA_DeleteOnClose);
        });
    };
    connectOne(main.mnuFixtureModify, [m] { return new frmFixture(*m); });
    connectOne(main.mnuPalletModify, [m] { return new frmPallet(*m); });
}

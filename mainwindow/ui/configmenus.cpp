#include "mainwindow/ui/configmenus.h"

#include "core/configkinds.h"
#include "core/kindspec.h"
#include "core/ui/editorregistry.h"
#include "core/ui/namedfilewindow.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "process/fillfile.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/targetfile.h"
#include "process/ui/frmentrytable.h"
#include "process/ui/frmfill.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"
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

// A configuration editor's window, declared from its kind: the file kind the registry opens
// it for and how a window takes what it is opened on come from the kind's declaration (a
// named-file kind opens on a file, a machine-file table on one of its entries); the menu item
// shows the kind's default window.
struct KindWindow
{
    using MakeFile = std::function<NamedFileWindow *(Shell &)>;
    using MakeTable = std::function<frmEntryTable *(Shell &)>;

    KindWindow(const KindSpec &declared, QAction *item, MakeFile make)
        : KindWindow(*declared.named, item, std::move(make))
    {
        Q_ASSERT(declared.shape == KindSpec::Shape::NamedFile);
    }
    KindWindow(const NamedFileKind &declared, QAction *item, MakeFile make)
        : kind(declared.kind)
        , item(item)
        , makeFile(std::move(make))
    { }
    KindWindow(const MachineFileKind &declared, QAction *item, MakeTable make)
        : kind(declared.kind)
        , item(item)
        , makeTable(std::move(make))
    { }

    QWidget *make(Shell &shell) const { return makeFile ? static_cast<QWidget *>(makeFile(shell)) : makeTable(shell); }
    // A new window on path: a file of the kind (none for ""), or a table's entry.
    QWidget *open(Shell &shell, const QString &path) const
    {
        if (makeTable) {
            frmEntryTable *window = makeTable(shell);
            window->chooseEntry(path);
            return window;
        }
        NamedFileWindow *window = makeFile(shell);
        if (!path.isEmpty())
            window->openOn(path);
        return window;
    }

    FileKind kind;
    QAction *item;
    MakeFile makeFile;
    MakeTable makeTable;
    bool refreshesViews = false;
};

// The Fill menu's window refreshes the views once it is made.
KindWindow refreshing(KindWindow row)
{
    row.refreshesViews = true;
    return row;
}

template <typename Window> NamedFileWindow *fileWindow(Shell &shell)
{
    return new Window(shell);
}

// Every configuration kind's window. Adding a kind is one row here beside its declaration.
std::vector<KindWindow> kindWindows(frmMain &main)
{
    std::vector<KindWindow> rows {
        { ConfigKinds::pressure(), main.mnuPressureModify, fileWindow<frmPressure> },
        refreshing({ FillFile::kind(), main.mnuFillModify, fileWindow<frmFill> }),
        { ConfigKinds::panel(), main.mnuPanelModify, fileWindow<frmPanel> },
        { TargetFile::kind(), main.mnuTargetModify, fileWindow<frmTarget> },
        { FixtureFile::kind(), main.mnuFixtureModify, fileWindow<frmFixture> },
        { PalletFile::kind(), main.mnuPalletModify, fileWindow<frmPallet> },
        { ConfigKinds::pumps(), main.mnuFillEditPumps,
            [](Shell &shell) -> frmEntryTable * { return new frmPumps(shell); } },
        { ConfigKinds::caps(), main.mnuCapModify, [](Shell &shell) { return newCapWindow(shell); } },
        { ConfigKinds::scales(), main.mnuScaleModify, [](Shell &shell) { return newScaleWindow(shell); } },
    };
    return rows;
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

} // namespace

void connectConfigMenus(frmMain &main)
{
    // Connected once, however often the main window's wiring runs.
    static const QString marker = QStringLiteral("configMenus");
    if (main.findChild<QObject *>(marker, Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&main))->setObjectName(marker);
    frmMain *m = &main;
    for (const KindWindow &row : kindWindows(main)) {
        auto *window = new DefaultWindow(main, [m, row] {
            QWidget *made = row.make(*m);
            if (row.refreshesViews)
                m->mnuViewRefresh_Click();
            return made;
        });
        MainMenus::connectItem(row.item, &main, [window] { window->show(); });
        // A job line's file or entry opens in a window of its own, beside the default one.
        registerEditorRow(main.editors(), { row.kind, row.item, [m, row](Shell &shell, const QString &path) {
                                               return showChild(*m, row.open(shell, path));
                                           } });
    }
}

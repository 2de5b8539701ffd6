#include "mainwindow/ui/machinefilemenus.h"

#include "core/ui/editorregistry.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "setup/ui/frmschedule.h"
#include "setup/ui/frmsecurity.h"
#include "setup/ui/frmtoolgrid.h"

#include <QAction>
#include <QPointer>

#include <memory>

namespace {

// One window of its kind, whatever it is opened on: an open one only comes forward and fetches
// nothing.
template <typename Window> EditorRow::Open oneWindow(frmMain &main)
{
    frmMain *m = &main;
    auto open = std::make_shared<QPointer<Window>>();
    return [m, open](Shell &, const QString &) -> QWidget * {
        if (*open) {
            (*open)->show();
            (*open)->raise();
            (*open)->activateWindow();
            return *open;
        }
        auto *window = new Window(*m, m);
        *open = window;
        window->load();
        window->show();
        return window;
    };
}

void connectItem(frmMain &main, QAction *item, const EditorRow::Open &open)
{
    MainMenus::connectItem(item, &main, [m = &main, open] { open(*m, QString()); });
}

} // namespace

void connectMachineFileMenus(frmMain &main)
{
    // Every tool viewer's "Edit Tool File" reaches the one tool table window through the registry.
    const EditorRow tools { FileKind::Tools, main.mnuSetupTools, oneWindow<frmToolGrid>(main) };
    connectItem(main, tools.item, tools.open);
    registerEditorRow(main.editors(), tools);
    // The other machine files are registered too, so that whatever walks the editors (the
    // program's exit, a check of every editor) finds them.
    for (const EditorRow &row : { EditorRow { FileKind::Security, main.mnuSetupSecurity, oneWindow<frmSecurity>(main) },
             EditorRow { FileKind::Events, main.mnuSetupPeriodicEvents, oneWindow<frmPeriodicEvents>(main) },
             EditorRow { FileKind::Shifts, main.mnuSetupShifts, oneWindow<frmShifts>(main) } }) {
        connectItem(main, row.item, row.open);
        registerEditorRow(main.editors(), row);
    }
}

#include "mainwindow/ui/datamatrixmenus.h"

#include "core/filedialogs.h"
#include "decoder/ui/frmdecode.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "symbols/programrunner.h"
#include "symbols/ui/frmdm.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString DmFilter = QStringLiteral("Data Matrix Files|*.dm|All Files|*.*");

frmDM *newEditor(Shell &shell, const QString &path)
{
    auto *editor = new frmDM(shell, defaultProgramRunner(), shell.mainWidget());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->Form_Load(path);
    editor->show();
    return editor;
}

// The menu's one editor window and the one decode window, while they are open.
struct DataMatrixWindows : QObject
{
    using QObject::QObject;
    QPointer<frmDM> editor;
    QPointer<frmDecode> decode;
};

// The menu's editor on path ("" for a new symbol). An open one takes the new file, so that it
// never shows one file while its saves go to another.
void showSharedEditor(frmMain &main, DataMatrixWindows &windows, const QString &path)
{
    if (!windows.editor) {
        windows.editor = newEditor(main, path);
        return;
    }
    windows.editor->openFile(path);
    windows.editor->show();
    windows.editor->raise();
    windows.editor->activateWindow();
}

} // namespace

void connectDataMatrixMenus(frmMain &main)
{
    // Once per main window; the holder has no meta-object of its own, so it is found by name.
    const QString holder = QStringLiteral("dataMatrixWindows");
    if (main.findChild<QObject *>(holder, Qt::FindDirectChildrenOnly))
        return;
    auto *windows = new DataMatrixWindows(&main);
    windows->setObjectName(holder);
    frmMain *m = &main;

    // A job line's symbol opens in an editor of its own, beside the menu's.
    registerEditorRow(main.editors(), { FileKind::DataMatrix, main.mnuDataMatrixEdit, newEditor });

    MainMenus::connectItem(main.mnuDataMatrixNew, m, [m, windows] { showSharedEditor(*m, *windows, QString()); });
    MainMenus::connectItem(main.mnuDataMatrixEdit, m, [m, windows] {
        const QString path = modMain::OpenFileDialog(false, QString(), QStringLiteral("dm"), DmFilter, false);
        if (!path.isEmpty())
            showSharedEditor(*m, *windows, path);
    });
    // Decode checks a marked or scanned symbol; it is offered wherever the decoder is installed.
    main.mnuDataMatrixDecode->setVisible(QFileInfo(outsideProgramPath(QStringLiteral("Orlidex"))).isExecutable());
    MainMenus::connectItem(main.mnuDataMatrixDecode, m, [m, windows] {
        if (!windows->decode) {
            windows->decode = new frmDecode(*m, defaultProgramRunner(), ScannerCapture(), m);
            windows->decode->setAttribute(Qt::WA_DeleteOnClose);
        }
        windows->decode->show();
        windows->decode->raise();
        windows->decode->activateWindow();
    });
}

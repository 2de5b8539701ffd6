#include "mainwindow/ui/jobeditormenus.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "gcode/ui/frmgraphicedit.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString JobEditorFilter = QStringLiteral("Job Files|*.job|All Files|*.*");

// The dialogs and the optimiser the editor calls; empty ones are reported as not available.
GraphicEditServices editorServices()
{
    return {};
}

} // namespace

frmGraphicEdit *openJobEditor(Shell &shell, const QString &path, bool jogAndTeach)
{
    auto *editor = new frmGraphicEdit(shell, editorServices());
    if (jogAndTeach)
        editor->openJogAndTeach();
    else
        editor->open(path);
    editor->show();
    return editor;
}

QString firstFreeNewJobName(const QString &folder)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("NEW") + QString::number(n) + QStringLiteral(".JOB");
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return name;
    }
}

namespace {

// The editor on the job at path; a new job ("") is named with the first free "NEWn.JOB" of the
// installation folder, where the editor makes its file.
QWidget *openJobOrNew(Shell &shell, const QString &path)
{
    if (!path.isEmpty())
        return openJobEditor(shell, path);
    const QString folder = InstallFolder::path();
    QDir::setCurrent(folder);
    QWidget *editor = openJobEditor(shell, QDir(folder).filePath(firstFreeNewJobName(folder)));
    QDir::setCurrent(folder);
    return editor;
}

} // namespace

void connectJobEditorMenus(frmMain &main)
{
    const EditorRow jobs { FileKind::GcodeJob, main.mnuGraphicEditCode, openJobOrNew };
    registerEditorRow(main.editors(), jobs);

    MainMenus::connectItem(jobs.item, &main, [&main, open = jobs.open] {
        const QString path = modMain::OpenFileDialog(true, QString(), QStringLiteral("job"), JobEditorFilter, false);
        if (!path.isEmpty())
            open(main, path);
    });
    MainMenus::connectItem(main.mnuGraphicNewCode, &main, [&main, open = jobs.open] { open(main, QString()); });
    MainMenus::connectItem(main.mnuGraphicJogAndTeach, &main, [&main] {
        // One shared viewer: the link it holds open is the main window's.
        static QPointer<frmGraphicEdit> shared;
        if (shared) {
            shared->raise();
            shared->activateWindow();
            return;
        }
        shared = openJobEditor(main, QString(), true);
    });
    MainMenus::connectItem(main.mnuGraphicOpenLastJob, &main,
        [&main] { openJobEditor(main, InstallFolder::filePath(QStringLiteral("TEXTJOB.JOB"))); });
    MainMenus::connectItem(main.mnuGraphicUploadLastJob, &main, [&main] {
        const QString path = InstallFolder::filePath(QStringLiteral("TEXTJOB.JOB"));
        main.transferScreens().showWait(QStringLiteral("Uploading TEXTJOB.JOB"));
        // A failed fetch is reported by the link; the editor shows what is on disk.
        main.link().UploadFile(QStringLiteral("ZX9100FILE TEXTJOB.JOB"), path);
        openJobEditor(main, path);
        main.transferScreens().closeWait();
    });
}

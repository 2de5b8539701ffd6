#include "mainwindow/ui/fontmenus.h"

#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/ui/editorregistry.h"
#include "core/ui/frmwait.h"
#include "gcode/strokefont.h"
#include "mainwindow/ui/frmmain.h"
#include "symbols/ui/frmfontedit.h"
#include "symbols/ui/frmfontview.h"
#include "symbols/ui/frmimportraster.h"

#include <QDir>

namespace {

const QString FontFilter = QStringLiteral("Font Files|*.fnt|All Files|*.*");

void showFontViewer(Shell &shell, const QString &path)
{
    frmFontView viewer(shell.prompts(), shell.mainWidget());
    viewer.filename = path;
    viewer.load();
    viewer.exec();
}

void showFontEditor(Shell &shell, const QString &path)
{
    frmFontEdit editor(shell.prompts(), shell.mainWidget());
    editor.load();
    if (!path.isEmpty() && path != QStringLiteral("<NEW>"))
        editor.openFont(path);
    editor.setWindowState(Qt::WindowMaximized);
    editor.exec();
}

void showRasterImport(Shell &shell, const QString &imagePath)
{
    frmImportRaster window(shell.prompts(), defaultProgramRunner(), shell.mainWidget());
    window.sFile = imagePath;
    window.load();
    window.exec();
    shell.refreshViews();
}

} // namespace

void registerFontEditors(EditorRegistry &editors)
{
    editors.registerEditor(FileKind::Font, [](Shell &shell, const QString &path) -> QWidget * {
        showFontEditor(shell, path);
        return nullptr;
    });
    editors.registerEditor(FileKind::Raster, [](Shell &shell, const QString &path) -> QWidget * {
        if (!path.isEmpty() && path != QStringLiteral("<NEW>"))
            showRasterImport(shell, path);
        return nullptr;
    });
}

void connectFontMenus(frmMain &main)
{
    // Connected once, whoever calls first.
    if (main.findChild<QObject *>(QStringLiteral("fontMenus"), Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&main))->setObjectName(QStringLiteral("fontMenus"));
    registerFontEditors(main.editors());

    MainMenus::connectItem(main.mnuFontView, &main, [&main] {
        const QString path = modMain::OpenFileDialog(false, QString(), QStringLiteral("fnt"), FontFilter, false);
        if (!path.isEmpty())
            showFontViewer(main, path);
    });
    MainMenus::connectItem(main.mnuFontEdit, &main, [&main] { showFontEditor(main, QString()); });
    MainMenus::connectItem(main.mnuFontCreate, &main, [&main] {
        const QString path = modMain::OpenFileDialog(
            false, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job|All Files|*.*"), false);
        if (path.isEmpty())
            return;
        main.waitWindow().showWait(QStringLiteral("Creating Font"));
        StrokeFont font;
        CreateFontFromGcode(font, path);
        main.waitWindow().closeWait();
        QDir::setCurrent(InstallFolder::path());
    });
    MainMenus::connectItem(main.mnuRasterImport, &main, [&main] {
        const QString path = modMain::OpenFileDialog(
            false, QString(), QString(), FileFilter::pictureFilter(QStringLiteral("Raster Files")), false);
        if (!path.isEmpty())
            showRasterImport(main, path);
        QDir::setCurrent(InstallFolder::path());
    });
}

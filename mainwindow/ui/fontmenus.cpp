/*
 * Connects the font and raster menu items and registers both editors, so a menu pick and the
 * registry run the same open functions. The viewer and the raster import are modal and live on the
 * stack, while the font editor is modeless and deletes itself on close. Paths for viewing,
 * creating and importing come from a file dialog, and an empty path means nothing is opened.
 */
#include "mainwindow/ui/fontmenus.h"

#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/ui/editorregistry.h"
#include "core/ui/frmwait.h"
#include "gcode/strokefont.h"
#include "mainwindow/ui/editorrow.h"
#include "mainwindow/ui/frmmain.h"
#include "symbols/ui/frmfontedit.h"
#include "symbols/ui/frmfontview.h"
#include "symbols/ui/frmimportraster.h"

#include <QDir>

namespace {

const QString FontFilter = QStringLiteral("Font Files|*.fnt|All Files|*.*");

void showFontViewer(Shell &shell, const QString &path)
{
    // exec returns only once the viewer is closed, so the local object lasts as long as it is
    // needed.
    frmFontView viewer(shell.prompts(), shell.mainWidget());
    viewer.filename = path;
    viewer.load();
    viewer.exec();
}

// The font editor on path ("" for a new font), a window of its own beside the main window, so
// that the main window's exit asks it about a changed font like every other editor.
QWidget *showFontEditor(Shell &shell, const QString &path)
{
    // Each call makes a separate editor, so several fonts can be open at once.
    auto *editor = new frmFontEdit(shell.prompts(), shell.mainWidget());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->load();
    // The editor is loaded first and a font opened into it afterwards; for a new font the loaded
    // state is what is shown.
    if (!path.isEmpty())
        editor->openFont(path);
    editor->setWindowState(Qt::WindowMaximized);
    editor->show();
    editor->activateWindow();
    return editor;
}

// The raster import, modal, of the picture at imagePath; nothing without one.
QWidget *showRasterImport(Shell &shell, const QString &imagePath)
{
    if (imagePath.isEmpty())
        return nullptr;
    frmImportRaster window(shell.prompts(), defaultProgramRunner(), shell.mainWidget());
    // The picture has to be set before load and exec run.
    window.sFile = imagePath;
    window.load();
    window.exec();
    // Runs however the import was closed, since the result of exec is not looked at.
    shell.refreshViews();
    return nullptr;
}

} // namespace

void connectFontMenus(frmMain &main)
{
    // Connected once, whoever calls first.
    if (main.findChild<QObject *>(QStringLiteral("fontMenus"), Qt::FindDirectChildrenOnly))
        return;
    (new QObject(&main))->setObjectName(QStringLiteral("fontMenus"));
    const EditorRow fonts { FileKind::Font, main.mnuFontEdit, showFontEditor };
    const EditorRow rasters { FileKind::Raster, main.mnuRasterImport, showRasterImport };
    registerEditorRow(main.editors(), fonts);
    registerEditorRow(main.editors(), rasters);

    MainMenus::connectItem(main.mnuFontView, &main, [&main] {
        const QString path = modMain::OpenFileDialog(false, QString(), QStringLiteral("fnt"), FontFilter, false);
        if (!path.isEmpty())
            showFontViewer(main, path);
    });
    // The open function is copied into the handler, because the row is a local that is gone by the
    // time the item is picked.
    MainMenus::connectItem(fonts.item, &main, [&main, open = fonts.open] { open(main, QString()); });
    MainMenus::connectItem(main.mnuFontCreate, &main, [&main] {
        const QString path = modMain::OpenFileDialog(
            false, QString(), QStringLiteral("job"), QStringLiteral("Job Files|*.job|All Files|*.*"), false);
        if (path.isEmpty())
            return;
        main.waitWindow().showWait(QStringLiteral("Creating Font"));
        StrokeFont font;
        CreateFontFromGcode(font, path);
        main.waitWindow().closeWait();
        // Puts the working directory back to the install folder, so that relative paths used later
        // start from there.
        QDir::setCurrent(InstallFolder::path());
    });
    MainMenus::connectItem(rasters.item, &main, [&main, open = rasters.open] {
        const QString path = modMain::OpenFileDialog(
            false, QString(), QString(), FileFilter::pictureFilter(QStringLiteral("Raster Files")), false);
        // A cancelled dialog gives an empty path, which showRasterImport turns away itself; the
        // working directory is still reset after it.
        open(main, path);
        QDir::setCurrent(InstallFolder::path());
    });
}

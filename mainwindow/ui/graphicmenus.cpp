/*
 * Connects the Graphic menu's items to handlers that pick, transfer, optimize, import, generate or
 * check jobs. Several of them end in showJob(), which opens the resulting path in a tool viewer or
 * in the job editor. They work through the main window's link, transfer screens and prompts, and
 * the upload also shares strUploadFile and viewer with its dialog. The generator and the check
 * window outlive the handler that opened them, so static guarded pointers keep track of them.
 */
#include "mainwindow/ui/graphicmenus.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/ui/editorregistry.h"
#include "core/ui/frmuploadfiles.h"
#include "gcode/drawingimport.h"
#include "gcode/ui/frmgenerate.h"
#include "gcode/ui/frmgraphic.h"
#include "gcode/ui/frmgraphicedit.h"
#include "gcode/ui/frmimport.h"
#include "gcode/ui/frmoptimize.h"
#include "mainwindow/graphiccommands.h"
#include "mainwindow/ui/frmmain.h"
#include "production/measurementexchange.h"
#include "production/ui/frmcheckmeasurements.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {

const QString JobFilter = QStringLiteral("Job Files|*.job|All Files|*.*");

// Makes a new viewer on each call. It frees itself when closed, so no pointer to it is kept. The
// file name and the signal connection are in place before load() runs.
void showToolViewer(frmMain &main, const QString &path)
{
    auto *viewer = new frmGraphic(main.prompts(), &main);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->filename = path;
    // The tool table has one window, which Setup > Tools shows or brings forward; the viewer
    // neither waits for it nor redraws afterwards.
    QObject::connect(viewer, &frmGraphic::editToolFile, viewer, [&main] { main.mnuSetupTools->trigger(); });
    viewer->load();
    viewer->show();
}

void showJob(frmMain &main, const QString &path, bool toolViewer)
{
    if (toolViewer)
        showToolViewer(main, path);
    else
        main.editors().open(main, FileKind::GcodeJob, path);
}

QString chooseJob()
{
    return modMain::OpenFileDialog(true, QString(), QStringLiteral("job"), JobFilter, false);
}

GraphicCommands commandsOf(frmMain &main)
{
    return GraphicCommands(main.link(), main.transferScreens(), main.prompts());
}

void download(frmMain &main)
{
    const QString path = chooseJob();
    if (!path.isEmpty())
        commandsOf(main).downloadJob(path);
}

void upload(frmMain &main)
{
    // Cleared first, so that names left from an earlier upload cannot pass the empty test below.
    main.strUploadFile.clear();
    // uploadJobs() calls back for the choice of files; the dialog lives only for that call, so its
    // picked names are returned by value.
    const QStringList fetched = commandsOf(main).uploadJobs([&main] {
        frmUploadFiles dialog(main.strUploadFile, main.viewer, &main);
        dialog.showViewerOptions(true);
        dialog.exec();
        return dialog.pickedNames();
    });
    if (main.strUploadFile.isEmpty())
        return;
    // Only the last job is shown, and only when it arrived whole.
    const QStringList picked = main.strUploadFile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString last = picked.isEmpty() ? QString() : picked.last();
    // With "A.JOB B.JOB" picked, last is B.JOB. If the fetched list ends in A.JOB, or is empty,
    // B.JOB did not arrive, and a message takes the place of the window.
    const bool lastFetched = !fetched.isEmpty() && fetched.last() == last;
    // A viewer value of 1 opens the tool viewer and 2 the job editor; other values open nothing
    // and only report the end of the upload.
    if ((main.viewer == 1 || main.viewer == 2) && lastFetched)
        showJob(main, InstallFolder::filePath(last), main.viewer == 1);
    else if (main.viewer == 1 || main.viewer == 2)
        main.prompts().show(QStringLiteral("%1 could not be fetched from the controller.").arg(last));
    else
        main.prompts().show(QStringLiteral("Upload Complete"));
}

void optimize(frmMain &main)
{
    const QString path = chooseJob();
    if (path.isEmpty())
        return;
    // The dialog stays on the stack after exec(), so its choices can still be read below.
    frmOptimize dlg(&main);
    dlg.Label1->setText(QStringLiteral("Filename: ") + path);
    dlg.exec();
    // Stands before the test of bOptimizeOk, so the working directory returns to the install
    // folder after a cancel too.
    QDir::setCurrent(InstallFolder::path());
    if (!dlg.bOptimizeOk)
        return;
    Optimizer::Options options;
    options.useEndpoints = dlg.bUseEndpoints;
    options.unitsFormat = modMain::GetUnitsFormat();
    // The path to show is the one optimizeJob() returns, which need not be the one picked. A
    // failed result opens no window.
    const Result<QString> job = commandsOf(main).optimizeJob(path, options);
    if (job)
        showJob(main, *job, dlg.bUseToolViewer);
}

// The job editors open on the job at path (Jog and Teach receives, it edits no file).
QList<frmGraphicEdit *> editorsOn(const QString &path)
{
    // Canonical paths resolve links and ".." but are empty for a file that does not exist. When
    // either is empty the absolute paths are compared instead, so an editor whose job is no longer
    // on disk is still found.
    const auto same = [](const QString &a, const QString &b) {
        const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
        return ca.isEmpty() || cb.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                                            : ca == cb;
    };
    QList<frmGraphicEdit *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmGraphicEdit *>(w); e && !e->jogAndTeach() && same(e->path(), path))
            out << e;
    return out;
}

// Asks for the drawing, then the settings, then leave to replace a job, and only then imports. A
// cancel at one of these steps returns before importFile() is reached.
void importDrawing(frmMain &main)
{
    const QString path = modMain::OpenFileDialog(false, QString(), QStringLiteral("plt"),
        QStringLiteral("Import Files|*.plt;*.dxf|HPGL Files|*.plt|DXF Files|*.dxf|All Files|*.*"), false);
    if (path.isEmpty())
        return;
    const QString type = DrawingImport::typeOf(path);
    // The job goes to the install folder under the drawing's base name, not beside the drawing.
    const QString target
        = InstallFolder::filePath(GraphicCommands::BaseName(QFileInfo(path).fileName()) + QStringLiteral(".JOB"));
    frmImport dlg(main.prompts(), &main);
    dlg.Label1->setText(QStringLiteral("Filename: ") + path);
    dlg.chkY->setChecked(true);
    if (type == QLatin1String("DXF"))
        dlg.chkYtext->setChecked(true);
    dlg.exec();
    QDir::setCurrent(InstallFolder::path());
    if (!dlg.bImportOk)
        return;
    // The target is found without regard to case, so an edited BRACKET.JOB is the target of
    // bracket.dxf too: replacing it is the operator's choice, and so is losing what an editor
    // open on it holds unsaved.
    const QList<frmGraphicEdit *> open = editorsOn(target);
    bool unsaved = false;
    // One editor with changes is enough to set the flag.
    for (frmGraphicEdit *e : open)
        unsaved = unsaved || e->holdsChanges();
    const QString job = QFileInfo(target).fileName(), drawing = QFileInfo(path).fileName();
    // Asks when a file or unsaved edits would be lost, so unsaved edits count even if the job is
    // not on disk. They also decide the wording when both hold. An answer other than Yes returns
    // with the job untouched.
    if ((unsaved || QFileInfo::exists(target))
        && main.prompts().message(unsaved ? QStringLiteral("The job %1 is open in the job editor with changes that "
                                                           "are not saved. Replace it and those changes with the "
                                                           "import of %2?")
                                                .arg(job, drawing)
                                          : QStringLiteral("The job %1 already exists. Replace it with the import "
                                                           "of %2?")
                                                .arg(job, drawing),
               Prompts::Buttons::YesNo, Prompts::Icon::Question, QStringLiteral("Import"), Prompts::Answer::No,
               Prompts::Answer::No)
            != Prompts::Answer::Yes)
        return;
    main.transferScreens().showWait(QStringLiteral("Importing ") + path);
    const Result<DrawingImport::Outcome> out = DrawingImport::importFile(path, target, dlg.settings, false);
    // Closed before the result is tested, so the wait screen goes away after a failure as well.
    main.transferScreens().closeWait();
    if (!out) {
        main.prompts().show(out.error());
        // This error is shown alone; others are followed by a second message. The test compares
        // the whole text, so rewording the error in the importer would change what is shown here.
        if (out.error() != QLatin1String("Unknown File Format"))
            main.prompts().show(QStringLiteral("Import Failed"));
        return;
    }
    const QString dropped = DrawingImport::droppedMessage(out->dropped);
    if (!dropped.isEmpty())
        main.prompts().show(dropped);
    // An editor open on the job shows the import, rather than a second editor beside one whose
    // Save would write the old text back.
    for (frmGraphicEdit *e : open)
        e->reload();
    // Editors already open have been reloaded by now, even when the tool viewer was chosen. Only
    // without an editor on the job does showJob() open a new one.
    if (dlg.bUseToolViewer || open.isEmpty()) {
        showJob(main, target, dlg.bUseToolViewer);
        return;
    }
    frmGraphicEdit *editor = open.first();
    // Clears the minimized bit alone, so an editor that was maximized before comes back maximized.
    editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void generate(frmMain &main)
{
    // One generator at a time; it closes after each use.
    static QPointer<frmGenerate> open;
    // The guarded pointer turns null when the closed window deletes itself, and the next click
    // then builds a new one.
    if (!open) {
        open = new frmGenerate(main.prompts(), &main);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->showGenerated = [&main](const QString &path, bool toolViewer) { showJob(main, path, toolViewer); };
        // The views are refreshed when the generator is destroyed, whether or not it generated a
        // job.
        QObject::connect(open, &QObject::destroyed, &main, [&main] { main.refreshViews(); });
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void checkMeasurements(frmMain &main)
{
    // An empty name ends the command here, and a check window already open keeps its job.
    const QString job = MeasurementExchange(main.link(), main.transferScreens(), main.prompts()).fetchMeasuredJob();
    if (job.isEmpty())
        return;
    // One check window: a new pick replaces the window of the job before, so that its lists,
    // printing and Clear History always belong to the job it shows.
    static QPointer<frmCheckMeasurements> open;
    // The old window is deleted later, from the event loop. The pointer is overwritten at once, so
    // the new window does not wait for that.
    if (open)
        open->close();
    open = new frmCheckMeasurements(main, &main);
    open->setAttribute(Qt::WA_DeleteOnClose);
    // The job's name is set before load() and show(), so the window does not appear without its
    // job.
    open->sFileName = job;
    open->load();
    open->show();
}

} // namespace

// The handlers hold main by reference, so it must outlive the menu items they are connected to.
void connectGraphicMenus(frmMain &main)
{
    MainMenus::connectItem(main.mnuGraphicView, &main, [&main] {
        const QString path = chooseJob();
        // Each View opens a viewer of its own, so several jobs can be compared.
        if (!path.isEmpty())
            showToolViewer(main, path);
        // Runs after a cancelled pick too, so the working directory is the install folder either
        // way.
        QDir::setCurrent(InstallFolder::path());
    });
    MainMenus::connectItem(main.mnuGraphicDownload, &main, [&main] { download(main); });
    MainMenus::connectItem(main.mnuGraphicUpload, &main, [&main] { upload(main); });
    MainMenus::connectItem(main.mnuGraphicOptimize, &main, [&main] { optimize(main); });
    MainMenus::connectItem(main.mnuGraphicImport, &main, [&main] { importDrawing(main); });
    MainMenus::connectItem(main.mnuGraphicGenerate, &main, [&main] { generate(main); });
    MainMenus::connectItem(main.mnuGraphicCheckMeasurements, &main, [&main] { checkMeasurements(main); });
}

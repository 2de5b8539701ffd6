/*
 * Keeps a single text job editor in the main window's MDI area and runs the File menu's items on
 * it. Edit and Open create the editor when there is none, working on the host's m_job and m_locks.
 * Save, Save As and Offset go through activeEditor() and do nothing unless the editor's subwindow
 * is the current one, while Close needs only that an editor exists.
 */
#include "mainwindow/ui/jobeditorhost.h"

#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/typednumber.h"
#include "core/ui/frmoffset.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/mainstatusbar.h"
#include "textjob/offsetjob.h"
#include "textjob/ui/editorpanes.h"
#include "textjob/ui/frmedit.h"
#include "textjob/ui/lockimagewiring.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

// The main window is the parent and so owns the host, which keeps a reference to it.
JobEditorHost::JobEditorHost(frmMain &main)
    : QObject(&main)
    , m_main(main)
    , m_locks(main.prompts())
{
    setObjectName(QStringLiteral("jobEditorHost"));
    MainMenus::connectItem(main.mnuFileOpen, this, [this] { mnuFileOpen_Click(); });
    MainMenus::connectItem(main.mnuFileEdit, this, [this] { mnuFileEdit_Click(); });
    MainMenus::connectItem(main.mnuFileOffset, this, [this] { mnuFileOffset_Click(); });
    MainMenus::connectItem(main.mnuFileClose, this, [this] { mnuFileClose_Click(); });
    MainMenus::connectItem(main.mnuFileSave, this, [this] { mnuFileSave_Click(); });
    MainMenus::connectItem(main.mnuFileSaveAs, this, [this] { mnuFileSaveAs_Click(); });
}

// Gives null when there is no editor or another subwindow is current, so callers must test the
// result. currentSubWindow() still names the subwindow while the program's main window is
// inactive, where activeSubWindow() would give null.
frmEdit *JobEditorHost::activeEditor() const
{
    const QMdiSubWindow *current = m_main.mdiArea->currentSubWindow();
    if (!m_editor || !current || current->widget() != m_editor)
        return nullptr;
    return m_editor;
}

void JobEditorHost::mnuFileEdit_Click()
{
    // An editor that exists is only brought forward; its job and edits stay as they are.
    if (m_editor) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget())) {
            sub->showMaximized();
            m_main.mdiArea->setActiveSubWindow(sub);
        }
        return;
    }
    m_editor = new frmEdit(m_main, m_job);
    InstallEditorPanes(*m_editor, m_job, m_main.prompts());
    // The switches are passed as functions that read the menu's check marks when called, so a
    // later toggle is seen without telling the editor.
    m_editor->setFixtureSwitch([main = &m_main] { return main->mnuViewFixture->isChecked(); });
    m_editor->setViewSwitches([main = &m_main] {
        PreviewView view;
        view.toolPath = main->mnuViewToolPath->isChecked();
        view.gridLines = main->mnuViewGridLines->isChecked();
        view.referenceMarks = main->mnuViewReferenceMarks->isChecked();
        view.backgroundImage = main->mnuViewBackgroundImage->isChecked();
        view.fixture = main->mnuViewFixture->isChecked();
        return view;
    });
    InstallLockImages(*m_editor, m_locks, m_main.prompts(), &m_main);
    connect(m_editor, &frmEdit::statusPanelText, this,
        [this](int panel, const QString &text) { m_main.sbStatusBar->setPanelText(panel, text); });
    // Maximised without a control box: the editor is closed through File > Close only.
    QMdiSubWindow *sub
        = m_main.mdiArea->addSubWindow(m_editor, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing the subwindow deletes it together with the editor inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    m_main.mdiArea->setActiveSubWindow(sub);
}

// Brings up an editor first, so a cancelled file dialog still leaves one on screen. The question
// about saving comes after a path is chosen, so a cancel asks nothing.
void JobEditorHost::mnuFileOpen_Click()
{
    mnuFileEdit_Click();
    const QString path = modMain::OpenFileDialog(
        false, QString(), QStringLiteral("tjb"), QStringLiteral("TJB Files (*.TJB)|*.TJB"), false);
    if (path.isEmpty())
        return;
    // The open job's edits are not dropped without a word.
    if (!m_editor || !m_editor->promptSave())
        return;
    // Emptied before openPath(), so that a text set while the job opens is not wiped.
    m_main.sbStatusBar->setPanelText(2, QString());
    m_editor->openPath(path);
    QDir::setCurrent(InstallFolder::path());
}

void JobEditorHost::mnuFileClose_Click()
{
    if (!m_editor)
        return;
    // Closing goes through the subwindow, which passes the request to the editor and stays open if
    // the editor refuses it. The other branch serves an editor that has no subwindow around it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget()))
        sub->close();
    else
        m_editor->close();
}

void JobEditorHost::mnuFileSave_Click()
{
    frmEdit *editor = activeEditor();
    if (!editor)
        return;
    QString name;
    editor->SaveTjbFile(name);
    editor->UpdateLockImageButton();
}

void JobEditorHost::mnuFileSaveAs_Click()
{
    frmEdit *editor = activeEditor();
    if (!editor)
        return;
    // Save As gets its name before saving, and an empty one stops the command with nothing written
    // by it.
    QString name = editor->GetTjbSaveName();
    if (name.isEmpty())
        return;
    editor->SaveTjbFile(name);
    editor->UpdateLockImageButton();
}

void JobEditorHost::mnuFileOffset_Click()
{
    frmEdit *editor = activeEditor();
    if (!editor)
        return;
    frmOffset dialog(&m_main);
    dialog.OffsetType = 0;
    // Set before exec(), so the dialog knows from the start whether several items are selected.
    dialog.bMultiSelection = m_job.selection().IsMultiSelection();
    dialog.exec();
    if (!dialog.bOffsetOk)
        return;
    // The dialog takes only numbers; a text that is none still shifts nothing rather than by 0.
    const Result<float> dx = TypedNumber::value(QStringLiteral("X Offset"), dialog.strOffsetX);
    const Result<float> dy = TypedNumber::value(QStringLiteral("Y Offset"), dialog.strOffsetY);
    const Result<float> dz = TypedNumber::value(QStringLiteral("Depth Offset"), dialog.strOffsetDepth);
    // All three values are checked before anything moves: with 1.5 for X, 2 for Y and a depth that
    // is no number, X and Y are not shifted either. Only the first error, in the order X, Y,
    // depth, is shown.
    for (const Result<float> *typed : { &dx, &dy, &dz }) {
        if (!*typed) {
            m_main.prompts().message(typed->error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return;
        }
    }
    const Status shifted = OffsetJob(m_job, *dx, *dy, *dz, editor->lockedImages());
    if (!shifted)
        m_main.prompts().message(shifted.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
    // Redraws after a failed shift too, so the editor shows the job as OffsetJob() left it.
    editor->Refresh();
}

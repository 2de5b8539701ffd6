#pragma once

#include "core/namedfileeditor.h"
#include "core/ui/commandguard.h"
#include "textjob/editorlayout.h"
#include "textjob/ui/jobeditorpanes.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LockedImages;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Shell;
class Splitter;
class TextJob;

// The editor of the open text job: the preview on the left, and on the right the job-file
// list, the transfer and line buttons, the comment, the line list, the property grid and the
// legend with Lock Image and Open File. The job itself lives outside the window, so that it
// survives File > Close and File > Edit. The preview and the grid are panes put in by their
// own parts; until then the editor shows a plain drawing of the lines' positions and an
// empty grid area.
class frmEdit : public QWidget
{
    Q_OBJECT
public:
    frmEdit(Shell &shell, TextJob &job, QWidget *parent = nullptr);
    ~frmEdit() override;

    // Panes; the editor takes ownership of their widgets. Call before the window is shown.
    void setPreview(std::unique_ptr<JobPreviewPane> preview);
    void setPropertyGrid(std::unique_ptr<PropertyGridPane> grid);
    JobPreviewPane &preview() { return *m_preview; }
    PropertyGridPane *propertyGrid() { return m_grid.get(); }

    // What the Upload, Download and "D/L and Run" buttons do; without a handler they move the
    // job and its files on the shell's link (runTransfer). The three buttons are disabled
    // while one of them runs, and the window does not close meanwhile.
    enum class Transfer { Upload, Download, DownloadRun };
    void setTransferHandler(std::function<void(Transfer)> handler) { m_transfer = std::move(handler); }
    // The main window's View > Fixture switch, which sends the fixture with the job; off
    // without it.
    void setFixtureSwitch(std::function<bool()> on) { m_fixtureOn = std::move(on); }
    // The main window's five View switches (Tool Path, Grid Lines, Reference Marks, Background
    // Image, Fixture), read at every redraw; every one on without it.
    void setViewSwitches(std::function<PreviewView()> view) { m_view = std::move(view); }
    void runTransfer(Transfer which);
    bool transferRunning() const { return m_transferring; }
    // The lock-image dialog (shown modally over the main window; the job is saved first) and
    // the button's caption and enabled state for the job named; without them the button is
    // disabled.
    void setLockImageHandlers(std::function<void()> dialog, std::function<void(QPushButton *, const QString &)> update);
    // The bindings of jobs to pictures, which File > Offset moves with the job; may be null.
    void setLockedImages(LockedImages *locks) { m_locks = locks; }
    LockedImages *lockedImages() const { return m_locks; }

    // The job-file operations the main window's File menu calls.
    bool LoadTjbFile();
    // Saves under name ("" the list's entry; "<NEW>" asks); name becomes the name used, "" when
    // cancelled. On success the list is rebuilt and the job loaded again from the file. Both
    // refuse first when the property grid holds a typed value its field cannot take.
    bool SaveTjbFile(QString &name);
    QString GetTjbSaveName();
    // Rebuilds the job-file list with name selected; a non-empty name is loaded and drawn.
    void FillJobFileList(const QString &name);
    // Whether the job list holds that name (without regard to case).
    bool listsJob(const QString &name) const;
    // Selects a listed job and loads it; false when it is not listed.
    bool openListedJob(const QString &name);
    // Adds a path to the list, selects it and opens it (File > Open).
    void openPath(const QString &path);
    void UpdateLockImageButton();

    // Redraws the preview and refills the line list, the comment, the legend and the grid.
    void Refresh();
    // Empties the grid, the line list and the comment; the job is no longer changed.
    void ClearPropertyEditor();

    // The buttons' and preview's actions, as the operator starts them.
    void cmdNewLine_Click();
    void cmdDeleteLine_Click();
    void cmdReorder_Click();
    void OpenObjectFileEditor();
    // Shows "&Open File" while one selected line names a file that has an editor (a raster
    // has none).
    void updateOpenFileButton();
    // Before the job is replaced or closed: "Do you want to save this job?" with Yes, No and
    // Cancel when it has changes; false when the operator cancelled, or answered Yes and the
    // job could not be saved (it stays changed and open). No leaves the changed mark alone.
    bool promptSave();

    TextJob &job() { return m_job; }
    const EditorLayout &layoutNow() const { return m_layout; }
    double dblSplitRatio() const { return m_layout.splitRatio; }

    QWidget *pic;
    Splitter *Splitter1;
    QFrame *fraFile;
    QComboBox *cmbFile;
    QPushButton *cmdUpload, *cmdDownload, *cmdDownloadRun;
    QPushButton *cmdNewLine, *cmdDeleteLine, *cmdReorder;
    QLabel *lblComments;
    QPlainTextEdit *txtComments;
    QComboBox *cmbLine;
    QWidget *grid; // the area the property grid fills
    QFrame *fraLegend;
    QLabel *lblColor[5];
    QLabel *picColor[5];
    QPushButton *CmdLockImage;
    QPushButton *cmdOpenFile;

signals:
    // Text for a panel of the main window's status bar: 1 the pointer, 2 the production
    // selection (emptied when another job is picked).
    void statusPanelText(int panel, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyLayout();
    void packLegend();
    void splitterMoved(int x);
    void cmbFile_Activated(int index);
    void cmbLine_Activated(int index);
    void txtComments_Changed();
    void lockImageClicked();
    void transferClicked(Transfer which);
    void setTransferButtonsEnabled(bool on);
    void previewMouse(QEvent *event);
    void fillLegend();
    void closeValueEditor();
    void showList();
    int twipsToPixels(int twips, bool vertical) const;
    int pixelsToTwips(int pixels, bool vertical) const;

    Shell &m_shell;
    TextJob &m_job;
    // The job list and the job's name, over the open job.
    NamedFileEditor m_files;
    std::unique_ptr<JobPreviewPane> m_preview;
    std::unique_ptr<PropertyGridPane> m_grid;
    std::function<void(Transfer)> m_transfer;
    std::function<bool()> m_fixtureOn;
    std::function<PreviewView()> m_view;
    bool m_transferring = false;
    std::function<void()> m_lockDialog;
    std::function<void(QPushButton *, const QString &)> m_lockUpdate;
    LockedImages *m_locks = nullptr;
    EditorLayout m_layout;
    double m_requestedRatio = 0.68;
    bool bFillingFileList = false;
    bool bRedrawing = false;
    bool m_closing = false;
    // The transfers let events run: a close waits for them.
    CommandGuard m_guard { this };
};

/*
 * Runs the job editing window around one open TextJob shared with the panes and dialogs. User
 * actions change the job or its selection and then call Refresh(), which redraws the preview,
 * rebuilds the line list and legend, and refills the property grid from the job. FillJobFileList()
 * brings the file list and the job into step after a save or a fetch. The flags bRedrawing,
 * bFillingFileList and m_transferring keep the window's own updates, or a second press, from
 * acting as new commands. promptSave() comes before the open job is replaced from the list or by a
 * transfer.
 */
#include "textjob/ui/frmedit.h"

#include "core/clock.h"
#include "core/document.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/ui/shell.h"
#include "core/ui/splitter.h"
#include "textjob/jobediting.h"
#include "textjob/jobtransfer.h"
#include "textjob/objecteditors.h"
#include "textjob/textjob.h"
#include "textjob/ui/frmreorder.h"
#include "textjob/ui/objectfileeditor.h"
#include "textjob/ui/plainjobpreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

namespace SK = SettingKeys;

QString setting(const char *key, const QString &fallback)
{
    return modMain::ReadSetting(QString::fromLatin1(SK::Settings), QString::fromLatin1(key), fallback);
}

// A Windows colour number (red in the lowest byte) as a colour.
QColor windowsColour(const QString &text)
{
    // The mask keeps the low 24 bits. For example 33023 is 0x0080FF, which gives red 255, green
    // 128 and blue 0.
    const auto v = quint32(qint64(Numbers::leadingNumber(text)) & 0xFFFFFF);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// m_files is built on the same job, so picking or refreshing a name there acts on the job shown
// here. The window starts without a property grid and with a plain preview, which is why later
// uses of m_grid test it for null.
frmEdit::frmEdit(Shell &shell, TextJob &job, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_job(job)
    , m_files(TextJob::fileKind(), job, shell.link(), shell.transferScreens(), shell.prompts())
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Edit Job"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setPreview(std::make_unique<PlainJobPreview>(m_job));

    // Loading the window.
    ClearPropertyEditor();
    m_job.selection().ToggleLineSelection(0, false);
    m_requestedRatio = 0.68;
    m_job.setFileName(TextJob::newName());
    FillJobFileList(QString());
    UpdateLockImageButton();
}

// pic and grid are empty holders with layouts without margins; setPreview() and setPropertyGrid()
// put the panes' widgets into them, so a pane can be replaced without touching the rest of the
// window.
void frmEdit::buildControls()
{
    pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setAutoFillBackground(true);
    QPalette p = pic->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pic->setPalette(p);
    pic->setCursor(Qt::CrossCursor);
    auto *picLayout = new QVBoxLayout(pic);
    picLayout->setContentsMargins(0, 0, 0, 0);

    Splitter1 = new Splitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    connect(Splitter1, &Splitter::Moved, this, &frmEdit::splitterMoved);

    fraFile = new QFrame(this);
    fraFile->setObjectName(QStringLiteral("fraFile"));
    cmbFile = new QComboBox(fraFile);
    cmbFile->setObjectName(QStringLiteral("cmbFile"));
    cmbFile->installEventFilter(this);
    // activated is emitted when the user chooses an entry, not when code sets the index, so
    // filling the list does not open a job.
    connect(cmbFile, &QComboBox::activated, this, &frmEdit::cmbFile_Activated);

    cmdUpload = button(fraFile, "cmdUpload", QStringLiteral("&Upload"));
    cmdDownload = button(fraFile, "cmdDownload", QStringLiteral("&Download"));
    cmdDownloadRun = button(fraFile, "cmdDownloadRun", QStringLiteral("D/L and Run"));
    connect(cmdUpload, &QPushButton::clicked, this, [this] { transferClicked(Transfer::Upload); });
    connect(cmdDownload, &QPushButton::clicked, this, [this] { transferClicked(Transfer::Download); });
    connect(cmdDownloadRun, &QPushButton::clicked, this, [this] { transferClicked(Transfer::DownloadRun); });

    cmdNewLine = button(fraFile, "cmdNewLine", QStringLiteral("&New Line"));
    cmdDeleteLine = button(fraFile, "cmdDeleteLine", QStringLiteral("&Delete Line"));
    cmdReorder = button(fraFile, "cmdReorder", QStringLiteral("&Reorder"));
    connect(cmdNewLine, &QPushButton::clicked, this, &frmEdit::cmdNewLine_Click);
    connect(cmdDeleteLine, &QPushButton::clicked, this, &frmEdit::cmdDeleteLine_Click);
    connect(cmdReorder, &QPushButton::clicked, this, &frmEdit::cmdReorder_Click);

    lblComments = new QLabel(QStringLiteral("Job Comments"), fraFile);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    txtComments = new QPlainTextEdit(fraFile);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->installEventFilter(this);
    connect(txtComments, &QPlainTextEdit::textChanged, this, &frmEdit::txtComments_Changed);

    cmbLine = new QComboBox(fraFile);
    cmbLine->setObjectName(QStringLiteral("cmbLine"));
    connect(cmbLine, &QComboBox::activated, this, &frmEdit::cmbLine_Activated);

    grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("grid"));
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    fraLegend = new QFrame(this);
    fraLegend->setObjectName(QStringLiteral("fraLegend"));
    const char *captions[5] = { "Draw", "Sel", "Tool", "Grid", "Ref" };
    for (int i = 0; i < 5; ++i) {
        lblColor[i] = new QLabel(QString::fromLatin1(captions[i]), fraLegend);
        lblColor[i]->setObjectName(QStringLiteral("lblColor%1").arg(i));
        picColor[i] = new QLabel(fraLegend);
        picColor[i]->setObjectName(QStringLiteral("picColor%1").arg(i));
        picColor[i]->setAutoFillBackground(true);
        picColor[i]->setFrameShape(QFrame::Box);
    }
    CmdLockImage = button(fraLegend, "CmdLockImage", QStringLiteral("&Lock Image"));
    cmdOpenFile = button(fraLegend, "cmdOpenFile", QStringLiteral("&Open File"));
    connect(CmdLockImage, &QPushButton::clicked, this, &frmEdit::lockImageClicked);
    connect(cmdOpenFile, &QPushButton::clicked, this, &frmEdit::OpenObjectFileEditor);
    cmdOpenFile->hide();
}

namespace {

// Deletes a pane with its widget, once: the widget may be the pane itself, a member of it, or
// a widget the editor owns.
template <typename Pane> void dropPane(std::unique_ptr<Pane> &pane)
{
    if (!pane)
        return;
    // QPointer turns null when the widget dies. A pane that is its own widget is released, so the
    // delete below is the only one. Otherwise the pane is destroyed first: if that took a member
    // widget with it, w is null and deleting it does nothing; if the editor owns the widget, w
    // still points to it and the delete removes it.
    QPointer<QWidget> w = pane->widget();
    if (dynamic_cast<QWidget *>(pane.get()) == w.data())
        pane.release();
    else
        pane.reset();
    delete w.data();
}

} // namespace

void frmEdit::setPreview(std::unique_ptr<JobPreviewPane> preview)
{
    if (m_preview)
        m_preview->widget()->removeEventFilter(this);
    dropPane(m_preview);
    m_preview = std::move(preview);
    if (!m_preview)
        return;
    QWidget *w = m_preview->widget();
    pic->layout()->addWidget(w);
    w->setMouseTracking(true);
    w->setCursor(Qt::CrossCursor);
    w->installEventFilter(this);
}

frmEdit::~frmEdit()
{
    // The panes go first, while the window can still tell their widgets apart: a pane destroyed
    // with the members would pass its last events through eventFilter half-destroyed.
    if (m_preview)
        m_preview->widget()->removeEventFilter(this);
    dropPane(m_preview);
    dropPane(m_grid);
}

void frmEdit::setPropertyGrid(std::unique_ptr<PropertyGridPane> gridPane)
{
    dropPane(m_grid);
    m_grid = std::move(gridPane);
    if (m_grid)
        grid->layout()->addWidget(m_grid->widget());
}

void frmEdit::setLockImageHandlers(
    std::function<void()> dialog, std::function<void(QPushButton *, const QString &)> update)
{
    m_lockDialog = std::move(dialog);
    m_lockUpdate = std::move(update);
    UpdateLockImageButton();
}

int frmEdit::twipsToPixels(int twips, bool vertical) const
{
    const double dpi = vertical ? logicalDpiY() : logicalDpiX();
    // A twip is 1/1440 inch: at 96 dpi 15 twips make a pixel, so 255 twips become 17 pixels.
    return int(std::lround(twips * dpi / 1440.0));
}

int frmEdit::pixelsToTwips(int pixels, bool vertical) const
{
    const double dpi = vertical ? logicalDpiY() : logicalDpiX();
    return int(std::lround(pixels * 1440.0 / dpi));
}

void frmEdit::applyLayout()
{
    // The layout is computed in twips from the window's size and the controls' size hints, then
    // turned into pixels. The ratio it returns is kept, so the next resize starts from the ratio
    // in use.
    EditorLayoutInput in;
    in.innerWidth = pixelsToTwips(width(), false);
    in.innerHeight = pixelsToTwips(height(), true);
    in.splitRatio = m_requestedRatio;
    in.comboHeight = pixelsToTwips(cmbFile->sizeHint().height(), true);
    in.buttonHeight = pixelsToTwips(cmdNewLine->sizeHint().height(), true);
    in.labelHeight = pixelsToTwips(lblComments->sizeHint().height(), true);
    m_layout = ComputeEditorLayout(in);
    m_requestedRatio = m_layout.splitRatio;

    auto px = [this](const QRect &t) {
        return QRect(twipsToPixels(t.left(), false), twipsToPixels(t.top(), true), twipsToPixels(t.width(), false),
            twipsToPixels(t.height(), true));
    };
    Splitter1->setGeometry(px(m_layout.splitter));
    pic->setGeometry(px(m_layout.pic));
    fraFile->setGeometry(px(m_layout.fraFile));
    cmbFile->setGeometry(px(m_layout.cmbFile));
    QPushButton *buttons[6] = { cmdUpload, cmdDownload, cmdDownloadRun, cmdNewLine, cmdDeleteLine, cmdReorder };
    for (int i = 0; i < 6; ++i)
        buttons[i]->setGeometry(px(m_layout.buttons[i]));
    lblComments->setGeometry(px(m_layout.lblComments));
    txtComments->setGeometry(px(m_layout.txtComments));
    cmbLine->setGeometry(px(m_layout.cmbLine));
    fraLegend->setGeometry(px(m_layout.fraLegend));
    grid->setGeometry(px(m_layout.grid));

    // The legend keeps its places where the captions fit; a caption wider than its place (a
    // larger font) pushes what follows to the right rather than being cut.
    const int labelLeft[5] = { 120, 960, 1560, 2280, 2940 };
    const int swatchLeft[5] = { 600, 1260, 1920, 2640, 3300 };
    int shift = 0; // pixels
    for (int i = 0; i < 5; ++i) {
        QRect label = px(QRect(labelLeft[i], 120, swatchLeft[i] - labelLeft[i], 255)).translated(shift, 0);
        const int needed = lblColor[i]->fontMetrics().horizontalAdvance(lblColor[i]->text()) + 4;
        // At 96 dpi the first place runs from 120 to 600 twips, 32 pixels. A caption needing 40
        // widens its label by 8 and adds 8 to shift, which moves its swatch and everything after
        // it.
        if (needed > label.width()) {
            shift += needed - label.width();
            label.setWidth(needed);
        }
        lblColor[i]->setGeometry(label);
        picColor[i]->setGeometry(px(QRect(swatchLeft[i], 120, 255, 255)).translated(shift, 0));
    }
    auto buttonPlace = [&](QPushButton *b, const QRect &twipsPlace) {
        QRect place = px(twipsPlace).translated(shift, 0);
        const int needed = b->sizeHint().width();
        if (needed > place.width()) {
            shift += needed - place.width();
            place.setWidth(needed);
        }
        b->setGeometry(place);
    };
    buttonPlace(CmdLockImage, QRect(3600, 60, 1275, 495));
    buttonPlace(cmdOpenFile, QRect(4920, 60, 915, 495));
    // right() is the last pixel inside the button. At 96 dpi with nothing shifted, cmdOpenFile
    // starts at pixel 328, is 61 wide and ends at 388: a legend 389 wide holds it, one of 388 is
    // packed.
    if (cmdOpenFile->geometry().right() >= fraLegend->width())
        packLegend();

    if (m_preview)
        m_preview->SetPreviewExtents();
}

void frmEdit::packLegend()
{
    // The designed places do not fit the legend's width: every caption, swatch and button
    // follows the one before it with a small gap, each as wide as its text needs. Where the
    // buttons still do not fit beside the swatches, they go on a row of their own below them,
    // the legend growing upwards into the grid's place, so that both stay inside the window.
    const int gap = 4;
    int x = gap;
    int swatchesBottom = 0;
    for (int i = 0; i < 5; ++i) {
        const QRect label = lblColor[i]->geometry();
        const int needed = lblColor[i]->fontMetrics().horizontalAdvance(lblColor[i]->text()) + 4;
        lblColor[i]->setGeometry(x, label.y(), needed, label.height());
        x += needed + 1;
        const QRect swatch = picColor[i]->geometry();
        picColor[i]->setGeometry(x, swatch.y(), swatch.width(), swatch.height());
        x += swatch.width() + 2 * gap;
        swatchesBottom = std::max({ swatchesBottom, label.bottom(), swatch.bottom() });
    }
    QPushButton *const buttons[2] = { CmdLockImage, cmdOpenFile };
    int buttonsWidth = 0;
    // Each button counts five gaps: four for the padding it gets in the last loop and one to its
    // neighbour. The ampersand marks the shortcut key and is not drawn, so it must not add to the
    // width.
    for (QPushButton *b : buttons)
        buttonsWidth += b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 5 * gap;
    int y = buttons[0]->y();
    if (x + buttonsWidth > fraLegend->width()) {
        const int rowHeight = buttons[0]->height();
        // The second row needs a gap above and below it. With swatches ending at 25, a row of 33
        // and a legend 40 high, grow is 25 + 4 + 33 + 4 - 40 = 26.
        const int grow = swatchesBottom + gap + rowHeight + gap - fraLegend->height();
        if (grow > 0) {
            // The top edge moves up while the bottom stays, and the grid gives up the same height
            // at its lower end. applyLayout() sets both geometries anew before each call, so the
            // growth does not add up.
            fraLegend->setGeometry(fraLegend->geometry().adjusted(0, -grow, 0, 0));
            grid->setGeometry(grid->geometry().adjusted(0, 0, 0, -grow));
        }
        x = gap;
        y = swatchesBottom + gap;
    }
    for (QPushButton *b : buttons) {
        const int needed = b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 4 * gap;
        b->setGeometry(x, y, needed, b->height());
        x += needed + gap;
    }
}

void frmEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
    Refresh();
}

void frmEdit::paintEvent(QPaintEvent *event)
{
    // The preview keeps its own drawing; Refresh redraws it when the job changes.
    QWidget::paintEvent(event);
}

void frmEdit::splitterMoved(int x)
{
    // The new ratio is worked out from the preview width of the last layout and the reported x,
    // all in twips; applyLayout() then replaces it with the ratio the layout settles on.
    m_requestedRatio
        = SplitRatioAfterDrag(m_layout.previewWidth, pixelsToTwips(x, false), pixelsToTwips(width(), false));
    applyLayout();
    Refresh();
}

// --- the open job --------------------------------------------------------------------------

void frmEdit::ClearPropertyEditor()
{
    // While the flag is set, clearing the text box does not reach the job through
    // txtComments_Changed(). The earlier value is put back rather than false, so a call from
    // inside a redraw leaves the redraw's own guard standing.
    const bool wasRedrawing = bRedrawing;
    bRedrawing = true;
    if (m_grid)
        m_grid->ClearPropertyEditor();
    cmbLine->clear();
    txtComments->clear();
    cmdOpenFile->hide();
    bRedrawing = wasRedrawing;
    // Setting the comment marks the job changed, so setUnchanged() must follow it. Edits no longer
    // count as unsaved after this call; whoever wants them kept has to save before it.
    m_job.setComment(QString());
    m_job.setUnchanged();
}

void frmEdit::showList()
{
    const bool wasFilling = bFillingFileList;
    bFillingFileList = true;
    cmbFile->clear();
    cmbFile->addItems(m_files.entries());
    // A selected name that is not among the entries gives -1, which qMax turns into the first
    // entry.
    cmbFile->setCurrentIndex(qMax(0, int(m_files.entries().indexOf(m_files.selected()))));
    bFillingFileList = wasFilling;
}

void frmEdit::FillJobFileList(const QString &name)
{
    ClearPropertyEditor();
    // An empty name only lists: the job stays as it is.
    m_files.bLoading = name.isEmpty();
    m_files.RefreshFileList(name);
    m_files.bLoading = false;
    showList();
    if (!name.isEmpty()) {
        // Loading keeps the old selection, which may point past the end of a shorter job.
        JobEditing::ClampSelection(m_job);
        Refresh();
    }
}

bool frmEdit::listsJob(const QString &name) const
{
    return m_files.entries().contains(name, Qt::CaseInsensitive);
}

bool frmEdit::openListedJob(const QString &name)
{
    if (!listsJob(name))
        return false;
    ClearPropertyEditor();
    // bLoading is held while the name is selected, so that the load is left to LoadTjbFile()
    // below, whose result goes back to the caller. Unsaved edits are not asked about here.
    m_files.bLoading = true;
    m_files.select(name);
    m_files.bLoading = false;
    showList();
    return LoadTjbFile();
}

bool frmEdit::LoadTjbFile()
{
    ClearPropertyEditor();
    const bool loaded = m_job.LoadTjbFile(m_files.selected());
    // A failed load can also leave fewer lines than before, so the selection is fitted whatever
    // the result.
    JobEditing::ClampSelection(m_job);
    return loaded;
}

QString frmEdit::GetTjbSaveName()
{
    // A refused value is told before any name is asked for.
    if (m_grid && !m_grid->typedNumbersMayBeWritten())
        return {};
    return m_job.GetTjbSaveName();
}

// name goes in and out: empty on entry it stands for the open job's name, a refusal by the grid
// empties it, and after success it is the name under which the list shows the job. The final
// FillJobFileList() loads the saved file again.
bool frmEdit::SaveTjbFile(QString &name)
{
    if (m_grid && !m_grid->typedNumbersMayBeWritten()) {
        name.clear();
        return false;
    }
    if (!m_job.SaveTjbFile(name))
        return false;
    // The list names the installation folder's jobs bare: one saved there through the dialog
    // (which answers with a path) is that entry, not a second one.
    const QFileInfo saved(InstallFolder::normalise(name));
    // Canonical paths have links and dot parts resolved, so two spellings of the same folder
    // compare equal. With the installation folder C:\JOBS, saving as C:\JOBS\A.TJB gives the entry
    // A.TJB.
    if (saved.isAbsolute()
        && QFileInfo(saved.absolutePath()).canonicalFilePath() == QFileInfo(InstallFolder::path()).canonicalFilePath())
        name = saved.fileName();
    FillJobFileList(name);
    return true;
}

void frmEdit::openPath(const QString &path)
{
    FillJobFileList(path);
    UpdateLockImageButton();
}

void frmEdit::UpdateLockImageButton()
{
    if (m_lockUpdate)
        m_lockUpdate(CmdLockImage, m_job.fileName());
    // Set after the handler has run, so this line decides whether the button is enabled: there
    // must be a dialog and a job with a saved name.
    CmdLockImage->setEnabled(bool(m_lockDialog) && !m_job.isNew());
}

bool frmEdit::promptSave()
{
    return MayDiscardEdits(
        m_shell.prompts(), m_job.bJobChanged(), QStringLiteral("Do you want to save this job?"), [this] {
            // An empty name saves under the open job's own name; a job not yet saved asks for one,
            // and cancelling that writes nothing.
            QString name;
            return SaveTjbFile(name);
        });
}

void frmEdit::cmbFile_Activated(int index)
{
    if (bFillingFileList)
        return;
    // Before another job takes this one's place, its edits may be saved; the list shows the
    // open job while the question is asked.
    const QString picked = cmbFile->itemText(index);
    if (m_job.bJobChanged()) {
        // showList() rebuilds the entries, so index may no longer stand for the user's choice
        // afterwards; the text in picked does.
        showList();
        if (!promptSave())
            return;
    }
    emit statusPanelText(2, QString());
    ClearPropertyEditor();
    m_files.bLoading = true;
    // A save may have listed the folder again without a job opened from elsewhere.
    if (!m_files.select(picked))
        m_files.RefreshFileList(picked);
    m_files.bLoading = false;
    showList();
    LoadTjbFile();
    UpdateLockImageButton();
    Refresh();
}

void frmEdit::closeEvent(QCloseEvent *event)
{
    // A transfer under way puts the close off (the guard) until it has returned.
    if (!promptSave()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // This clears the changed mark as well, so edits the user chose to drop no longer count as
    // unsaved.
    ClearPropertyEditor();
    event->accept();
}

// --- redraw ---------------------------------------------------------------------------------

void frmEdit::Refresh()
{
    // Filling the controls and the grid can raise signals that lead back here, such as the grid's
    // linesChanged; the flag keeps redraws from nesting.
    if (bRedrawing)
        return;
    bRedrawing = true;
    if (m_preview) {
        m_preview->setView(m_view ? m_view() : PreviewView());
        m_preview->RedrawJobPreview();
    }
    cmbLine->clear();
    // setPlainText() would move the cursor to the start and drop the undo history, so the text is
    // replaced only where it differs.
    if (txtComments->toPlainText() != m_job.strJobComment())
        txtComments->setPlainText(m_job.strJobComment());
    const LineSelection &sel = m_job.selection();
    for (int i = 0; i < m_job.iJobLineCount(); ++i) {
        cmbLine->addItem(JobEditing::LineListEntry(i, m_job.GetJobObject(i)));
        if (sel.IsLineSelected(i))
            cmbLine->setCurrentIndex(i);
    }
    fillLegend();
    if (m_grid) {
        // The redraw has just read the fixture.
        m_grid->setIndexFixtureShown(m_preview && m_preview->indexFixtureFlat().has_value());
        m_grid->FillPropertyGrid();
    }
    updateOpenFileButton();
    bRedrawing = false;
}

void frmEdit::fillLegend()
{
    const char *keys[5] = { SK::Color0, SK::Color1, SK::Color2, SK::Color3, SK::Color5 };
    for (int i = 0; i < 5; ++i) {
        QPalette p = picColor[i]->palette();
        p.setColor(QPalette::Window, windowsColour(setting(keys[i], QStringLiteral("0"))));
        picColor[i]->setPalette(p);
    }
}

void frmEdit::updateOpenFileButton()
{
    const int line = m_job.selection().GetSelectedLine();
    const bool names
        = line >= 0 && line < m_job.iJobLineCount() && ObjectEditorFor(m_job.GetJobObject(line).Type).has_value();
    cmdOpenFile->setVisible(names);
}

void frmEdit::closeValueEditor()
{
    if (m_grid)
        m_grid->closeValueEditor();
}

// --- buttons --------------------------------------------------------------------------------

void frmEdit::cmbLine_Activated(int index)
{
    if (bRedrawing || index < 0)
        return;
    // An open value editor belongs to the line selected so far, so it is closed before the
    // selection moves.
    closeValueEditor();
    m_job.selection().ToggleLineSelection(index, false);
    Refresh();
}

void frmEdit::cmdNewLine_Click()
{
    const QString title = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Torvane")
                                                                        : QCoreApplication::applicationName();
    const Status added = JobEditing::NewLine(m_job, setting(SK::DefaultTextSize, QStringLiteral(".125")),
        JobEditing::CreatedComment(title, m_shell.clock().now()));
    if (!added) {
        // A cancelled step was the user's own choice and needs no message; other failures are
        // shown with their reason.
        if (added.kind() != ErrorKind::Cancelled)
            m_shell.prompts().message(added.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    Refresh();
    // Only the refresh gives the grid the new line's rows, so the editor is opened after it.
    if (m_grid)
        m_grid->openFirstRowEditor();
}

void frmEdit::cmdDeleteLine_Click()
{
    if (!JobEditing::DeleteLine(m_job))
        return;
    Refresh();
}

void frmEdit::cmdReorder_Click()
{
    frmReorder dialog(
        m_job, [this] { Refresh(); }, m_shell.mainWidget());
    dialog.exec();
    Refresh();
}

void frmEdit::OpenObjectFileEditor()
{
    ::OpenObjectFileEditor(m_shell, m_job);
}

void frmEdit::lockImageClicked()
{
    QString name;
    SaveTjbFile(name);
    if (m_job.isNew() || !m_lockDialog)
        return;
    m_lockDialog();
    Refresh();
}

void frmEdit::setTransferButtonsEnabled(bool on)
{
    for (QPushButton *b : { cmdUpload, cmdDownload, cmdDownloadRun })
        b->setEnabled(on);
}

void frmEdit::transferClicked(Transfer which)
{
    // The link lets window events run while it waits, so a second press would arrive in the
    // middle of the first transfer.
    if (m_transferring)
        return;
    m_transferring = true;
    const auto running = m_guard.run();
    setTransferButtonsEnabled(false);
    const QPointer<frmEdit> alive(this);
    if (m_transfer)
        m_transfer(which);
    else
        runTransfer(which);
    // Window events ran during the transfer, so the window may be gone; its members must not be
    // touched then.
    if (!alive)
        return;
    m_transferring = false;
    setTransferButtonsEnabled(true);
}

void frmEdit::runTransfer(Transfer which)
{
    JobTransfer transfer(m_shell.link(), m_shell.transferScreens(), m_shell.prompts());
    const JobTransferSettings settings = JobTransferSettings::read(m_fixtureOn && m_fixtureOn());
    // Upload brings a job into the editor, while the two download buttons send the open one.
    if (which == Transfer::Upload) {
        // The fetched job takes the open one's place in the editor.
        if (!promptSave())
            return;
        transfer.upload(settings, [this](const QString &name) {
            emit statusPanelText(2, QString());
            FillJobFileList(name);
            UpdateLockImageButton();
        });
        return;
    }
    // The job goes as its file holds it, so it is saved first, changed or not; a job cut short
    // when it was loaded asks before its file loses the lines after the first ones.
    QString name;
    if (!SaveTjbFile(name) || m_job.isNew())
        return;
    UpdateLockImageButton();
    // SaveTjbFile() has just loaded the job again from its file, so these lines are the saved
    // ones.
    transfer.download(m_job.strJobLines(), m_job.fileName(), settings, which == Transfer::DownloadRun);
}

void frmEdit::txtComments_Changed()
{
    // Without this test the text set by Refresh() would come back as an edit and mark the job
    // changed.
    if (bRedrawing)
        return;
    QString text = txtComments->toPlainText();
    // A pasted line break would split the comment line of the file.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_job.setComment(text);
}

// --- mouse and keys -------------------------------------------------------------------------

bool frmEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_preview && watched == m_preview->widget()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            previewMouse(event);
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == txtComments && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The comment is one line of the file.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmEdit::previewMouse(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = m_preview->toJobUnits(mouse->position());
    const std::optional<double> flat = m_preview->indexFixtureFlat();
    // On an index fixture the height of the pointer decides the side, and side.y is the position
    // that goes with it. The move further down therefore uses side.y, while the pick works on the
    // plain at.y().
    const JobEditing::SidePosition side = JobEditing::SideFromY(at.y(), flat.has_value(), flat.value_or(0));
    const QString units = modMain::GetUnitsFormat();

    if (event->type() == QEvent::MouseMove) {
        emit statusPanelText(1, JobEditing::PointerText(at.x(), side, flat.has_value(), units));
        return;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Qt sends an ordinary press before the double click, so the pick has already been made
        // when the file editor opens.
        if (mouse->button() == Qt::LeftButton)
            OpenObjectFileEditor();
        return;
    }
    if (mouse->button() == Qt::LeftButton) {
        const bool toggle = mouse->modifiers().testFlag(Qt::ControlModifier);
        m_preview->PickNearestObject(at.x(), at.y(), toggle);
        Refresh();
        // A plain pick edits the picked object at once, on the grid's current row.
        if (!toggle && m_grid)
            m_grid->openCurrentRowEditor();
        return;
    }
    // What follows moves the selection to the pointer, which is the right button's job and needs
    // at least one line.
    if (mouse->button() != Qt::RightButton || m_job.iJobLineCount() == 0)
        return;

    closeValueEditor();
    // The question is asked when the setting is 1, which is also its default; with 0, for example,
    // the move happens at once.
    if (Numbers::leadingNumber(setting(SK::PromptMove, QStringLiteral("1"))) == 1) {
        const QString question = JobEditing::MoveQuestion(at.x(), side.y, m_job.selection().IsMultiSelection(), units);
        if (m_shell.prompts().message(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, {},
                Prompts::Answer::No, Prompts::Answer::No)
            != Prompts::Answer::Yes)
            return;
    }
    const auto sideNumber = qint16(side.side);
    // The grid was told of the index fixture at the last refresh; without a grid the job is edited
    // directly and the fixture state goes along as an argument.
    if (m_grid)
        m_grid->SetPositionFromClick(float(at.x()), float(side.y), sideNumber);
    else
        JobEditing::SetPositionFromClick(m_job, float(at.x()), float(side.y), sideNumber, flat.has_value(), units);
    Refresh();
}

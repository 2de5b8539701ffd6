#include "gcode/ui/frmgraphicedit.h"

#include "core/clock.h"
#include "core/filedialogs.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/ui/bandedimagecanvas.h"
#include "core/ui/editorregistry.h"
#include "core/ui/frmoffset.h"
#include "core/ui/modprintutils.h"
#include "core/ui/printchoice.h"
#include "core/ui/shell.h"
#include "core/ui/splitter.h"
#include "gcode/canvasplotsink.h"
#include "gcode/jobdocument.h"
#include "gcode/jobtext.h"
#include "gcode/playpace.h"
#include "gcode/teachreceiver.h"
#include "gcode/ui/frmgraphic.h"
#include "gcode/ui/jobpicture.h"
#include "gcode/ui/jobprint.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

} // namespace

frmGraphicEdit::frmGraphicEdit(Shell &shell, GraphicEditServices services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_services(GraphicEditServices::completed(std::move(services), shell.prompts()))
    , m_job(shell.prompts())
    , m_model(shell.prompts(), m_job)
{
    setObjectName(QStringLiteral("frmGraphicEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls(this, m_job);
    connectControls();
    m_model.vpDialog = [this](const QString &value) { return m_services.editVP(this, value); };
}

frmGraphicEdit::~frmGraphicEdit()
{
    closeLinks();
}

void frmGraphicEdit::connectControls()
{
    pic->installEventFilter(this);
    txtJob->installEventFilter(this);
    drawTimer = new QTimer(this);
    drawTimer->setInterval(200);
    connect(drawTimer, &QTimer::timeout, this, &frmGraphicEdit::drawTimer_Timer);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmGraphicEdit::Timer1_Timer);

    connect(chkPenup, &QCheckBox::clicked, this, &frmGraphicEdit::RequestRedraw);
    connect(chkBackgroundImage, &QCheckBox::clicked, this, &frmGraphicEdit::RequestRedraw);
    connect(chkVP, &QCheckBox::clicked, this, &frmGraphicEdit::RequestRedraw);
    connect(txtLineWidth, &QLineEdit::textChanged, this, &frmGraphicEdit::RequestRedraw);
    showMouseHelp(false);
    connect(cmbZoom, &QComboBox::activated, this, &frmGraphicEdit::zoomChosen);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmGraphicEdit::scrolled);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmGraphicEdit::scrolled);
    connect(optDraw, &QRadioButton::toggled, this, [this](bool on) { showMouseHelp(on); });
    connect(Splitter1, &Splitter::Moved, this, [this](int x) {
        if (width() > 0)
            splitFraction = double(Splitter1->x() + x) / width();
        layoutWindow();
    });
    connect(txtJob, &JobTextView::cursorPositionChanged, this, &frmGraphicEdit::caretMoved);
    connect(txtJob, &JobTextView::refused, this, [this](const QString &message) { m_shell.prompts().show(message); });
    // Typing since the last fit: the next line key fits the drawing to the job again.
    connect(txtJob, &JobTextView::edited, this, [this] { m_textChanged = true; });
    connect(cmdPlay, &QPushButton::clicked, this, &frmGraphicEdit::cmdPlay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmGraphicEdit::cmdStop_Click);
    connect(Command1, &QPushButton::clicked, this, &frmGraphicEdit::cmdToolView_Click);
    connect(cmdOptimize, &QPushButton::clicked, this, &frmGraphicEdit::cmdOptimize_Click);
    connect(cmdOffsetFile, &QPushButton::clicked, this, &frmGraphicEdit::cmdOffsetFile_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmGraphicEdit::RequestRedraw);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    m_saveGuard = new SaveGuard(this, m_shell.prompts(), m_job, [this] {
        // A taught job that came without a name is saved where the operator says.
        if (m_job.isNew()) {
            cmdSaveAs_Click();
            return !m_job.isNew() && !m_job.changed();
        }
        return SaveFile();
    });
    connect(cmdDownload, &QPushButton::clicked, this, &frmGraphicEdit::cmdDownload_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmGraphicEdit::cmdSaveAs_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmGraphicEdit::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmGraphicEdit::cmdPrint_Click);
}

// --- Start-up, load, save ---------------------------------------------------------------------

void frmGraphicEdit::open(const QString &path)
{
    m_jogAndTeach = false;
    m_job.setName(path);
    startUp();
}

void frmGraphicEdit::openJogAndTeach()
{
    m_jogAndTeach = true;
    startUp();
}

QString frmGraphicEdit::path() const
{
    return m_job.isNew() ? QString() : m_job.name();
}

void frmGraphicEdit::startUp()
{
    cmbZoom->clear();
    cmbZoom->addItems(JobPicture::zoomNames());
    cmbZoom->setCurrentIndex(0);
    m_zoom = 0;
    splitFraction = 0.67;
    m_plot.style() = PlotStyle::fromSettings(GcodeReader::Editor);
    m_plot.keepReadLines(true); // an edit reads again only the lines it changed
    pic->clear(m_plot.style().background);
    m_scale = PlotScale {};
    m_model.readSettings();
    if (m_jogAndTeach) {
        m_job.history().open(QStringLiteral("JOGTEACH"));
        setWindowTitle(QStringLiteral("Jog and Teach Viewer"));
        cmdSave->hide();
        cmdPlay->hide();
        cmdStop->hide();
        txtDelay->hide();
        setJobText({});
        txtJob->setEnabled(false);
        if (const Status opened = TeachStream::open(m_shell.link()); !opened)
            m_shell.prompts().show(QStringLiteral("frmGraphicEdit_Load() ") + opened.error());
        Timer1->start();
    } else {
        setWindowTitle(QStringLiteral("Job Editor - ") + m_job.name());
        // The text box gets its size before the text: each new width lays out every line again.
        // (A first call may only widen the window to its least size; the second places.)
        layoutWindow();
        layoutWindow();
        LoadFile();
    }
    pic->setUpdatesEnabled(false);
    fitToJob();
    chkPenup->setChecked(true);
    pic->setUpdatesEnabled(true);
    m_model.current = 0;
    txtLine->setText(QStringLiteral("0"));
    txtJob->setCaret(0);
    caretMoved();
    if (m_model.current == 0)
        SetCurrentLine(1);
    m_textChanged = false;
    Checkpoint();
    m_redraw = true;
    drawTimer->start();
    m_started = true;
    layoutWindow();
}

void frmGraphicEdit::reload()
{
    startUp();
}

void frmGraphicEdit::LoadFile()
{
    m_shell.transferScreens().showWait(QStringLiteral("Loading ") + m_job.name());
    // A path with no file yet is a new job: the document makes its file, empty.
    m_job.open(m_job.name());
    m_shell.transferScreens().closeWait();
}

bool frmGraphicEdit::SaveFile()
{
    if (!m_job.mayReplace(m_job.name(), windowTitle()) || !m_job.saveTo(m_job.name()))
        return false;
    m_job.history().DeleteCheckpointFile();
    return true;
}

void frmGraphicEdit::cmdSaveAs_Click()
{
    const QString path = modMain::SaveFileDialog(false, QString(), m_job.kind().defaultExt, m_job.kind().filter, false);
    if (path.isEmpty())
        return;
    // The save dialog has asked before a file of that name is replaced.
    if (m_job.saveTo(path))
        m_job.history().DeleteCheckpointFile();
    setWindowTitle(QStringLiteral("Job Editor - ") + m_job.name());
}

void frmGraphicEdit::cmdDownload_Click()
{
    const QString name = modMain::FileNamePart(m_job.name());
    const auto running = m_guard.run();
    // A job that could not be saved is not sent: the controller would get the old file.
    if (!SaveFile())
        return;
    m_shell.transferScreens().showWait(QStringLiteral("Downloading ") + name);
    const bool sent = m_shell.link().DownloadFile(QStringLiteral("JOB ") + modMain::BaseName(name), m_job.path());
    m_shell.transferScreens().closeWait();
    if (sent)
        m_shell.prompts().show(QStringLiteral("Download Complete"));
}

void frmGraphicEdit::cmdToolView_Click()
{
    if (m_jogAndTeach && !m_job.isNew())
        SaveFile();
    // The viewer reads the file from disk: unsaved edits of a normal editor do not show there.
    auto *viewer = new frmGraphic(m_shell.prompts());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->filename = path();
    Shell *shell = &m_shell;
    connect(viewer, &frmGraphic::editToolFile, viewer,
        [shell] { shell->editors().open(*shell, FileKind::Tools, QString()); });
    viewer->load();
    viewer->show();
}

// --- Text and current line --------------------------------------------------------------------

void frmGraphicEdit::setJobText(const QByteArray &text)
{
    m_job.setBytes(text);
}

QByteArray frmGraphicEdit::GetGcodeLine(qint32 n)
{
    return JobText::GetGcodeLine(jobText(), n);
}

void frmGraphicEdit::SetGcodeLine(qint32 n, const QByteArray &text)
{
    QByteArray all = jobText();
    if (JobText::SetGcodeLine(all, n, text))
        m_job.setBytes(all);
}

void frmGraphicEdit::SetCurrentLine(qint32 n, int caretPos, bool keepView)
{
    if (n == 0)
        return;
    m_model.current = n;
    txtJob->showCurrentLine(n - 1, caretPos, keepView);
    txtLine->setText(QString::number(n));
}

void frmGraphicEdit::SetLastLine()
{
    const auto last = JobText::SetLastLine(jobText());
    m_model.current = last.line;
    txtJob->showLastLine(last.start);
    txtLine->setText(QString::number(last.line));
}

void frmGraphicEdit::caretMoved()
{
    const int start = int(txtJob->selectionStart());
    const qint32 line = start > 0 ? txtJob->lines().lineAt(start) + 1 : 1;
    if (line != m_model.current) {
        m_model.current = line;
        txtLine->setText(QString::number(line));
        RequestRedraw();
        // Only a caret is left at the selection's start once it has moved to another line.
        SetCurrentLine(line, start);
    }
}

void frmGraphicEdit::textKeyReleased(int key)
{
    if (key == Qt::Key_F5) {
        RequestRedraw();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!(enter || key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_End || key == Qt::Key_Home))
        return;
    if (m_textChanged) {
        fitToJob();
        m_textChanged = false;
    }
    if (enter)
        Checkpoint();
}

// --- Undo history ----------------------------------------------------------------------------

void frmGraphicEdit::Checkpoint()
{
    if (!m_jogAndTeach)
        m_job.checkpoint(m_model.current);
}

void frmGraphicEdit::Undo()
{
    restoreCheckpoint(CheckpointFile::Direction::Back);
}

void frmGraphicEdit::Redo()
{
    restoreCheckpoint(CheckpointFile::Direction::Forward);
}

void frmGraphicEdit::restoreCheckpoint(CheckpointFile::Direction direction)
{
    if (m_jogAndTeach)
        return;
    const std::optional<qint32> current = m_job.restore(direction);
    if (!current)
        return;
    SetCurrentLine(*current);
    m_textChanged = false;
    DrawFile();
}

// --- Drawing ---------------------------------------------------------------------------------

void frmGraphicEdit::DrawFile(bool paint)
{
    if (!pic->isVisible() && !m_started && pic->image().isNull())
        return;
    m_drawing = true;
    // A close during play stops it; the window closes once the pass has returned.
    const auto running = m_guard.run([this] { m_playing = false; });
    PlotStyle &style = m_plot.style();
    JobPicture::applyStyle(style, switches(), m_model.current);
    const QByteArray text = jobText();

    // Play paints each line as it comes; else the calls are kept, and the picture paints again
    // only the rows in which they differ from the ones it shows.
    const bool stepping = m_playing;
    CallsCanvas calls;
    std::optional<BandedImageCanvas> direct;
    if (stepping) {
        pic->forgetCalls();
        direct.emplace(pic->image());
    }
    Canvas &canvas = stepping ? static_cast<Canvas &>(*direct) : calls;
    CanvasPlotSink sink(canvas, m_scale);
    JobPicture::paintBackdrop(sink, canvas, m_scale, style, chkBackgroundImage->isChecked(),
        m_model.pending ? std::optional(m_model.pendingPoint) : std::nullopt);

    // Play steps the drawing one line at a time at the pace asked, and stops after END.
    std::optional<PlayPace> pace;
    if (m_playing)
        pace.emplace(m_shell.clock(), PlayPace::delayOf(txtDelay->text()));
    m_plot.afterLine = [&](int line, const GcodeState &state) {
        if (m_redraw)
            return false;
        if (line == m_model.current)
            showStatus(state, m_model.unitsFormat);
        if (!m_playing)
            return true;
        SetCurrentLine(line, 0, false);
        if (GcodeDialect::kindOf(m_job.lines().body(line - 1), GcodeReader::Editor) == GcodeKind::End) {
            showStatus(state, m_model.unitsFormat);
            m_playing = false;
            return true;
        }
        const PlayPace::Step step = pace->lineDrawn();
        if (step.show) {
            showStatus(state, m_model.unitsFormat);
            sink.flush();
            canvas.finish();
            pic->update();
        }
        if (step.events)
            QApplication::processEvents();
        // A long wait is cut into slices, so that Stop and a close are heard while it lasts.
        for (int wait = step.waitMs; wait > 0 && m_playing && !m_redraw; wait = pace->remainingMs()) {
            m_shell.clock().pause(std::min(wait, 50));
            QApplication::processEvents();
        }
        // Stopped here: the status is this line's.
        if (!m_playing)
            showStatus(state, m_model.unitsFormat);
        return !m_redraw;
    };
    // A whole walk of a job the pick index is not for builds it (play lets events cut walks short).
    const bool indexing = !m_playing && !m_pickIndex.isFor(text, style);
    if (indexing)
        m_pickIndex.begin(text, style);
    m_plot.checkDistance = [this, indexing](QPointF from, QPointF to, int line) {
        if (indexing)
            m_pickIndex.add(from, to, line);
        if (m_pick)
            m_pick->CheckDistance({ float(from.x()), float(from.y()) }, { float(to.x()), float(to.y()) }, line);
    };
    // A pick only measures: the drawing that follows it paints the whole picture again.
    const bool measuring = m_pick || !paint;
    NullPlotSink measureOnly;
    const Status drawn = m_plot.draw(text, measuring ? static_cast<PlotSink &>(measureOnly) : sink);
    sink.flush();
    canvas.finish();
    if (!stepping && !measuring)
        pic->show(calls.take(nullptr), m_scale);
    m_plot.afterLine = nullptr;
    m_plot.checkDistance = nullptr;
    if (indexing && !m_redraw)
        m_pickIndex.finish();
    m_lastPoint = { m_plot.state().x, m_plot.state().y };
    // A play that ran to the job's end shows where it ended.
    if (text.isEmpty() || (pace && m_playing && !m_redraw))
        showStatus(m_plot.state(), m_model.unitsFormat);
    m_drawing = false;
    m_playing = false;
    pic->update();
    if (!drawn)
        m_shell.prompts().show(QStringLiteral("DrawFile() ") + drawn.error());
}

JobPicture::Switches frmGraphicEdit::switches() const
{
    return { chkPenup->isChecked(), chkVP->isChecked(), txtLineWidth->text(), chkBackgroundImage->isChecked() };
}

void frmGraphicEdit::SetScale()
{
    HScroll1->setEnabled(m_zoom > 1);
    VScroll1->setEnabled(m_zoom > 1);
    if (m_zoom > 1) {
        const QRectF area = JobPicture::zoomArea();
        const QSignalBlocker hb(HScroll1);
        const QSignalBlocker vb(VScroll1);
        HScroll1->setRange(int(std::lround(area.left())), int(std::lround(area.width())));
        VScroll1->setRange(int(std::lround(area.top())), int(std::lround(area.height())));
    }
    m_scale = JobPicture::scaleAt(m_zoom, m_plot.extents(), pic->image().size(), HScroll1->value(), VScroll1->value());
}

void frmGraphicEdit::fitToJob()
{
    // A pending request stops a pass before its first line, and the extents of a stopped pass
    // are not the job's: the request is served by this pass.
    m_redraw = false;
    DrawFile();
    rescale();
}

void frmGraphicEdit::rescale()
{
    // The drawing just made stands while the scale stays.
    const PlotScale drawnWith = m_scale;
    SetScale();
    if (!(m_scale == drawnWith))
        RequestRedraw();
}

void frmGraphicEdit::zoomChosen(int index)
{
    m_zoom = JobPicture::zoomOf(index);
    SetScale();
    DrawFile();
}

void frmGraphicEdit::scrolled()
{
    SetScale();
    RequestRedraw();
}

void frmGraphicEdit::drawTimer_Timer()
{
    // A pass that lets events run (play) is not entered again: the request it finds makes it
    // stop, and the next tick draws afresh.
    if (m_drawing)
        return;
    if (m_redraw) {
        m_redraw = false;
        DrawFile();
    }
    if (m_redrawResize) {
        // The walk measures the job for the layout's scale; the drawing follows at that scale.
        m_redrawResize = false;
        DrawFile(false);
        layoutWindow();
        RequestRedraw();
    }
}

// --- Drawing edits ---------------------------------------------------------------------------

void frmGraphicEdit::pick(EditPoint at)
{
    // The index of the last whole walk answers when it was of this job with these widths; else
    // a pass that only measures finds the line (and builds the index for the next pick).
    if (m_pickIndex.isFor(jobText(), JobPicture::pickWidths(m_plot.style(), switches()))) {
        SetCurrentLine(m_pickIndex.nearestLine(at), 0, false);
    } else {
        PickState state(at);
        m_pick = &state;
        pic->setUpdatesEnabled(false);
        DrawFile();
        m_pick = nullptr;
        SetCurrentLine(state.line, 0, false);
        pic->setUpdatesEnabled(true);
    }
    DrawFile();
    txtLine->setText(QString::number(m_model.current));
    if (txtJob->isEnabled())
        txtJob->setFocus();
}

void frmGraphicEdit::afterEdit(bool changed)
{
    if (!changed)
        return;
    SetCurrentLine(m_model.current);
    Checkpoint();
    RequestRedraw();
}

void frmGraphicEdit::picMouseDown(int button, int shift, EditPoint at)
{
    m_model.ortho = labOrtho->text() == QLatin1String("ORTHO ON");
    const MouseDispatch d = dispatchMouse(optDraw->isChecked(), button, shift, m_model.pending, bSelectStartPoint);
    const qint32 before = m_model.current;
    if (d.action == MouseAction::OptimiseStartPoint) {
        optimiseStart = at;
        bSelectStartPoint = false;
        emit startPointChosen();
    }
    const bool changed = m_model.applyMouse(d.action, at, m_lastPoint);
    // The pending point of a two-click arc is drawn at once.
    if (d.action == MouseAction::SetPending || d.action == MouseAction::RedrawPending)
        DrawFile();
    if (d.clearPending)
        m_model.pending = false;
    afterEdit(changed);
    if (!changed && m_model.current != before)
        SetCurrentLine(m_model.current);
    // After an edit the changed job is drawn at the next tick with the edited line current.
    if (d.pick && !changed)
        pick(at);
}

void frmGraphicEdit::keyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Escape:
        Undo();
        break;
    case Qt::Key_R:
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier)
            Redo();
        break;
    case Qt::Key_F1: {
        const auto arc = m_model.arcForCurrentLine(m_lastPoint);
        if (!arc)
            break;
        if (m_services.editArc)
            m_services.editArc(*this, *arc);
        else
            m_shell.prompts().show(QStringLiteral("The arc dialog is not available yet."));
        break;
    }
    case Qt::Key_F2: {
        if (!m_model.askScaleWaits())
            break;
        SetCurrentLine(m_model.current);
        RequestRedraw();
        break;
    }
    case Qt::Key_F3: {
        const QByteArray selected = txtJob->selectedBytes();
        afterEdit(m_model.EditVPLine(selected));
        break;
    }
    case Qt::Key_F8:
        labOrtho->setText(
            labOrtho->text() == QLatin1String("ORTHO OFF") ? QStringLiteral("ORTHO ON") : QStringLiteral("ORTHO OFF"));
        break;
    default:
        break;
    }
}

void frmGraphicEdit::keyPressEvent(QKeyEvent *event)
{
    keyCommand(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

bool frmGraphicEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtJob) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const int k = key->key();
            // The window's keys come first, as with key preview.
            if (k == Qt::Key_Escape || k == Qt::Key_F1 || k == Qt::Key_F2 || k == Qt::Key_F3 || k == Qt::Key_F8
                || (k == Qt::Key_R && key->modifiers() & Qt::ControlModifier)) {
                keyCommand(k, key->modifiers());
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            textKeyReleased(static_cast<QKeyEvent *>(event)->key());
        }
    } else if (watched == pic) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            picMouseDown(mouseButtonCode(mouse->button()), mouseShiftBits(mouse->modifiers()),
                JobPicture::toJob(m_scale, mouse->position()));
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const EditPoint at = JobPicture::toJob(m_scale, static_cast<QMouseEvent *>(event)->position());
            showCursor(at, m_model.unitsFormat);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Play, jog and teach -------------------------------------------------------------------

void frmGraphicEdit::cmdPlay_Click()
{
    m_playing = true;
    RequestRedraw();
}

void frmGraphicEdit::cmdStop_Click()
{
    m_playing = false;
}

void frmGraphicEdit::Timer1_Timer()
{
    const TeachStep step = TeachStream::read(m_shell.link().getCommLine());
    switch (step.kind) {
    case TeachStep::Kind::Nothing:
        return;
    case TeachStep::Kind::End:
        m_shell.link().closeTransports();
        Timer1->stop();
        m_shell.prompts().show(QStringLiteral("Jog and Teach Complete"));
        return;
    case TeachStep::Kind::Refused:
        m_shell.prompts().show(step.message);
        return;
    case TeachStep::Kind::Job:
        m_job.rename(step.path);
        setWindowTitle(QStringLiteral("Jog and Teach Viewer - ") + step.name);
        cmdSave->show();
        return;
    case TeachStep::Kind::Line: {
        m_job.replace(jobText().size(), 0, step.line + CrLf);
        // The fit follows the taught job as it grows.
        fitToJob();
        SetLastLine();
        RequestRedraw();
        showStatus(m_plot.state(), m_model.unitsFormat);
        return;
    }
    }
}

void frmGraphicEdit::closeLinks()
{
    if (!m_jogAndTeach)
        return;
    Timer1->stop();
    m_shell.link().closeTransports();
}

void frmGraphicEdit::closeEvent(QCloseEvent *event)
{
    closeLinks();
    m_job.history().DeleteCheckpointFile();
    m_shell.refreshViews();
    QWidget::closeEvent(event);
}

// --- Offset, optimise, print -----------------------------------------------------------------

void frmGraphicEdit::cmdOffsetFile_Click()
{
    m_model.unitsFormat = modMain::GetUnitsFormat();
    // The current line is found through the line index, not by counting lines from the top.
    const qsizetype currentStart = m_job.lines().start(m_model.current - 1);
    const auto object = currentStart < 0
        ? JobOffset::objectOffset({}, 0, m_model.unitsFormat)
        : JobOffset::objectOffset(QByteArrayView(jobText()).sliced(currentStart), 1, m_model.unitsFormat);
    frmOffset dialog(this);
    dialog.xObjectOffset = object.first;
    dialog.yObjectOffset = object.second;
    dialog.OffsetType = 2;
    dialog.exec();
    // The dialog takes only numbers; a text that is none still moves nothing rather than by 0.
    if (!dialog.bOffsetOk || !m_model.Offset(dialog.strOffsetX, dialog.strOffsetY))
        return;
    SetCurrentLine(m_model.current);
    Checkpoint(); // the whole offset is one step to undo
    m_redrawResize = true;
}

void frmGraphicEdit::cmdOptimize_Click()
{
    if (!m_services.selectOptimise || !m_services.optimize) {
        m_shell.prompts().show(QStringLiteral("The optimiser is not available yet."));
        return;
    }
    const auto running = m_guard.run();
    optimiseStart = {};
    bUseEndpoints = false;
    bSelectStartPoint = true;
    bool useEndpoints = false;
    const bool chosen = m_services.selectOptimise(*this, useEndpoints);
    bSelectStartPoint = false;
    if (!chosen)
        return;
    bUseEndpoints = bUseEndpoints || useEndpoints;
    if (!SaveFile())
        return;
    if (JobOptimise::runShown(m_shell.transferScreens(), m_shell.prompts(), m_job.name(), optimiseStart, bUseEndpoints,
            m_services.optimize))
        reload();
}

bool frmGraphicEdit::printTo(QPrinter &printer)
{
    if (JobPrint::print(printer, modPrintUtils::CaptureForm(this), jobText()))
        return true;
    m_shell.prompts().show(QStringLiteral("The printer cannot be started."));
    return false;
}

void frmGraphicEdit::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (PrintChoice::choose(printer, this, QStringLiteral("Job")))
        printTo(printer);
}

// --- Layout ----------------------------------------------------------------------------------

void frmGraphicEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void frmGraphicEdit::layoutWindow()
{
    if (!placeControls(this, splitFraction) || !m_started)
        return;
    pic->image();
    rescale();
}

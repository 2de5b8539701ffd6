#include "gcode/ui/frmpreview.h"

#include "core/ui/bandedimagecanvas.h"
#include "core/ui/ccommondialog.h"
#include "gcode/canvasplotsink.h"
#include "gcode/jobfile.h"
#include "gcode/plotrecording.h"
#include "gcode/ui/jobtextview.h"
#include "gcode/ui/plotview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QThreadPool>

namespace {

// The pane's sizes in pixels, as the dialog lays it out.
constexpr QSize OpenPane(500, 460);
constexpr QSize ClosedPane(150, 20);
constexpr int WiderWhenOpen = 90;
constexpr int HigherWhenOpen = 485;
constexpr int LowerWhenClosed = 5;

// The pane keeps its children where they were designed when the dialog's layout sizes it.
class PaneFrame : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (onResize)
            onResize();
    }
};

} // namespace

frmPreview::frmPreview(cCommonDialog &cD, QObject *parent)
    : QObject(parent)
    , m_cD(cD)
{
    m_style = PlotStyle::fromSettings(GcodeReader::PreviewPane);
    m_style.lineWidth = 1;

    auto *pane = new PaneFrame;
    fraPreview = pane;
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    chkPreview = new QCheckBox(QStringLiteral("&Preview Files"), fraPreview);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    optGraphic = new QRadioButton(QStringLiteral("&Graphic"), fraPreview);
    optGraphic->setObjectName(QStringLiteral("optGraphic"));
    optGraphic->setChecked(true);
    optGCode = new QRadioButton(QStringLiteral("G-Code"), fraPreview);
    optGCode->setObjectName(QStringLiteral("optGCode"));
    chkMoves = new QCheckBox(QStringLiteral("&Show Moves"), fraPreview);
    chkMoves->setObjectName(QStringLiteral("chkMoves"));
    chkMoves->setChecked(true);
    picPreview = new PlotView(fraPreview);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->clear(m_style.background);
    // The job as the job editor shows it, the lines on screen laid out only.
    txtGCode = new JobTextView(fraPreview);
    txtGCode->setObjectName(QStringLiteral("txtGCode"));
    txtGCode->setReadOnly(true);
    txtGCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtGCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtGCode->hide();
    pane->onResize = [this] { placeChildren(); };
    fraPreview->setFixedSize(ClosedPane);

    connect(chkPreview, &QCheckBox::clicked, this, &frmPreview::chkPreviewClicked);
    connect(optGraphic, &QRadioButton::clicked, this, &frmPreview::chkPreviewClicked);
    connect(optGCode, &QRadioButton::clicked, this, &frmPreview::chkPreviewClicked);
    connect(chkMoves, &QCheckBox::clicked, this, [this] {
        if (optGraphic->isChecked())
            drawStored();
    });
    connect(&cD, &cCommonDialog::InitDialog, this, &frmPreview::InitDialog);
    connect(&cD, &cCommonDialog::FileChange, this, &frmPreview::FileChange);
    connect(&cD, &cCommonDialog::DialogClose, this, &frmPreview::DialogClose);
}

frmPreview::~frmPreview()
{
    OwnerForm = nullptr;
    // Taken back from the dialog on its close; deleted here, whoever holds it.
    delete fraPreview;
}

QtPrompts::Companion frmPreview::companion()
{
    return [](cCommonDialog &cD, const Prompts::FileRequest &request, QWidget *owner) -> std::unique_ptr<QObject> {
        auto preview = std::make_unique<frmPreview>(cD);
        preview->OwnerForm = owner;
        preview->bPreview = request.preview;
        preview->bStartInPreviewMode = request.startInPreview;
        return preview;
    };
}

int frmPreview::twips(int t) const
{
    return qRound(t * fraPreview->logicalDpiX() / 1440.0);
}

void frmPreview::placeChildren()
{
    chkPreview->move(twips(60), 0);
    chkPreview->adjustSize();
    optGraphic->move(twips(60), twips(300));
    optGraphic->adjustSize();
    optGCode->move(twips(1140), twips(300));
    optGCode->adjustSize();
    chkMoves->move(twips(2520), twips(300));
    chkMoves->adjustSize();
    const QRect area(0, twips(550), fraPreview->width(), std::max(1, fraPreview->height() - twips(550)));
    picPreview->setGeometry(area);
    txtGCode->setGeometry(area);
}

void frmPreview::InitDialog(QFileDialog *hDlg)
{
    m_dialog = hDlg;
    m_first = hDlg->size();
    if (bPreview)
        ArrangePane();
}

void frmPreview::ArrangePane()
{
    if (!m_dialog)
        return;
    m_dialog->setUpdatesEnabled(false);
    if (m_firstLayout) {
        m_firstLayout = false;
        if (bPreview && bStartInPreviewMode) {
            chkPreview->setChecked(true);
            chkPreviewClicked();
            if (!m_dialog)
                return;
            m_dialog->setUpdatesEnabled(false);
        }
    }
    const bool open = chkPreview->isChecked();
    fraPreview->setFixedSize(open ? OpenPane : ClosedPane);
    const bool graphic = optGraphic->isChecked();
    for (QWidget *w :
        { static_cast<QWidget *>(optGraphic), static_cast<QWidget *>(optGCode), static_cast<QWidget *>(chkMoves) })
        w->setVisible(open);
    picPreview->setVisible(open && graphic);
    txtGCode->setVisible(open && !graphic);
    if (m_cD.previewPane() != fraPreview)
        m_cD.setPreviewPane(fraPreview);
    placeChildren();
    const QSize size = open ? QSize(m_first.width() + WiderWhenOpen, m_first.height() + HigherWhenOpen)
                            : QSize(m_first.width(), m_first.height() - LowerWhenClosed);
    m_dialog->resize(size.expandedTo(m_dialog->minimumSizeHint()));
    m_cD.CentreDialog(OwnerForm);
    m_dialog->setUpdatesEnabled(true);
}

void frmPreview::FileChange(QFileDialog *)
{
    if (!bPreview)
        return;
    const QString path = m_cD.GetDialogFilePath();
    if (path.right(3).compare(QLatin1String("JOB"), Qt::CaseInsensitive) == 0 && chkPreview->isChecked())
        PreviewFile(path);
    else
        PreviewFile(QString());
}

void frmPreview::chkPreviewClicked()
{
    ArrangePane();
    FileChange(m_dialog);
}

void frmPreview::DialogClose()
{
    if (bPreview && m_cD.previewPane() == fraPreview) {
        m_cD.setPreviewPane(nullptr);
        // Back to the companion, so that it does not go down with the dialog window.
        fraPreview->setParent(nullptr);
    }
    m_dialog = nullptr;
}

// A preview's work, which needs nothing of the pane's widgets: the file read and, for the drawing,
// the job walked and drawn at the size of the pane's picture.
struct frmPreview::Load
{
    QString path;
    bool graphic = true;
    PlotStyle style;
    QImage image; // the picture's size and format on the way in, the drawing on the way out
    quint64 number = 0;
    std::shared_ptr<std::atomic<quint64>> asked;

    bool read = false;
    QByteArray text;
    Extents extents;
    PlotScale scale;

    bool stale() const { return asked->load() != number; }

    // On any thread.
    void run()
    {
        const Result<QByteArray> bytes = JobFile::readAll(path);
        if (!bytes || stale())
            return;
        read = true;
        text = *bytes;
        if (graphic) {
            // The whole job is measured first, so it is shown whole at once; the measuring walk
            // keeps what it draws, which is then drawn at the fitted scale without a second walk.
            ToolpathPlot measure(style);
            measure.afterLine = [this](int, const GcodeState &) { return !stale(); };
            PlotRecording measured;
            measure.draw(text, measured);
            if (stale())
                return;
            extents = measure.extents();
            scale = PlotFit::toExtents(extents, QSizeF(image.size()));
            scale.pixels = QSizeF(image.size());
            BandedImageCanvas canvas(image);
            CanvasPlotSink sink(canvas, scale);
            sink.clear(style.background);
            sink.replay(measured);
        }
    }
};

void frmPreview::PreviewFile(const QString &path)
{
    const quint64 number = ++*m_asked;
    if (path.isEmpty()) {
        m_text.clear();
        picPreview->clear(m_style.background);
        txtGCode->setText(QByteArray());
        emit previewShown();
        return;
    }
    // A folder whose name ends in JOB is no job: the pane keeps what it showed.
    const QFileInfo info(path);
    if (info.isDir()) {
        emit previewShown();
        return;
    }
    auto load = std::make_shared<Load>();
    load->path = path;
    load->graphic = optGraphic->isChecked();
    m_style.showMoves = chkMoves->isChecked();
    load->style = m_style;
    const QImage &picture = picPreview->image();
    if (load->graphic)
        load->image = QImage(picture.size(), picture.format());
    load->number = number;
    load->asked = m_asked;
    if (info.size() < loadAsideFrom) {
        load->run();
        showLoad(load);
        return;
    }
    QPointer<frmPreview> pane(this);
    QThreadPool::globalInstance()->start([load, pane] {
        load->run();
        if (load->stale())
            return;
        // Back on the window thread, where the pane may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [load, pane] {
                if (pane)
                    pane->showLoad(load);
            },
            Qt::QueuedConnection);
    });
}

void frmPreview::showLoad(const std::shared_ptr<Load> &load)
{
    if (load->stale())
        return;
    if (load->read) {
        m_text = load->text;
        if (load->graphic) {
            m_extents = load->extents;
            m_scale = load->scale;
            // Drawn for the picture as it was; a pane resized meanwhile is drawn again.
            if (picPreview->image().size() == load->image.size()) {
                picPreview->image() = load->image;
                picPreview->update();
            } else {
                m_scale = PlotFit::toExtents(m_extents, QSizeF(picPreview->image().size()));
                drawStored();
            }
        } else {
            txtGCode->setText(m_text);
        }
    }
    emit previewShown();
}

void frmPreview::drawStored(PlotRecording *measured)
{
    m_style.showMoves = chkMoves->isChecked();
    m_scale.pixels = QSizeF(picPreview->image().size());
    {
        BandedImageCanvas canvas(picPreview->image());
        CanvasPlotSink sink(canvas, m_scale);
        sink.clear(m_style.background);
        if (measured) {
            sink.replay(*measured);
        } else {
            ToolpathPlot plot(m_style);
            plot.draw(m_text, sink);
        }
    }
    picPreview->update();
}

/*
 * Shows a job file as a picture, with tick boxes for what is drawn and a column of colour swatches
 * for picking a tool. The caller sets filename and then calls load(), which resets the view, fits
 * the scale and draws. Later ticks and swatch presses go through redraw, DrawFile and paint, which
 * read the file again but keep the scale. A resize lays out the window, fits the scale to the new
 * picture size and draws again, though only once load() has set m_loaded.
 */
#include "gcode/ui/frmgraphic.h"

#include "core/prompts.h"
#include "core/ui/bandedimagecanvas.h"
#include "gcode/ui/plotview.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// In twips, 1440 to the inch, and used for width and height alike: at 96 dpi, 5600 * 96 / 1440
// rounds to 373 pixels.
constexpr int MinimumTwips = 5600;

} // namespace

frmGraphic::frmGraphic(Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmGraphic"));
    chkPenup = new QCheckBox(QStringLiteral("Show ToolUp Moves"), this);
    chkPenup->setObjectName(QStringLiteral("chkPenup"));
    chkPenup->setLayoutDirection(Qt::RightToLeft);
    chkPenup->adjustSize();
    chkShowAllTools = new QCheckBox(QStringLiteral("Show All Tools"), this);
    chkShowAllTools->setObjectName(QStringLiteral("chkShowAllTools"));
    chkShowAllTools->setLayoutDirection(Qt::RightToLeft);
    chkShowAllTools->setChecked(true);
    chkShowAllTools->adjustSize();
    // Placed once, from the width adjustSize has just given chkPenup; layoutWindow does not move
    // it. The gap is 16 pixels at 96 dpi.
    chkShowAllTools->move(chkPenup->width() + twipsX(240), 0);

    pic = new PlotView(this);
    pic->setObjectName(QStringLiteral("pic"));

    fraColors = new QFrame(this);
    fraColors->setObjectName(QStringLiteral("fraColors"));
    fraColors->setFrameShape(QFrame::NoFrame);
    cmdEditTools = new QPushButton(fraColors);
    cmdEditTools->setObjectName(QStringLiteral("cmdEditTools"));
    // The button has no text of its own, as the caption is a child label, so the name has to be
    // given separately.
    cmdEditTools->setAccessibleName(QStringLiteral("Edit Tool File"));
    // The panel is narrow: the caption wraps onto two lines, as a narrow button's caption does.
    auto *caption = new QLabel(QStringLiteral("Edit Tool File"), cmdEditTools);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    // The label covers the button; mouse events pass through it to the button beneath.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *captionLayout = new QVBoxLayout(cmdEditTools);
    captionLayout->setContentsMargins(2, 2, 2, 2);
    captionLayout->addWidget(caption);
    // Room for three lines of text plus 8 pixels. layoutWindow keeps this height but replaces the
    // width.
    cmdEditTools->resize(twipsX(620), caption->fontMetrics().height() * 3 + 8);

    // clicked, not toggled: load() ticks chkPenup by code, and that must not start a drawing
    // before the fit.
    connect(chkPenup, &QCheckBox::clicked, this, &frmGraphic::redraw);
    connect(chkShowAllTools, &QCheckBox::clicked, this, &frmGraphic::redraw);
    // The viewer neither waits for the tool editor nor redraws afterwards.
    connect(cmdEditTools, &QPushButton::clicked, this, &frmGraphic::editToolFile);

    resize(twipsX(8025), twipsY(6270));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

int frmGraphic::twipsX(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

int frmGraphic::twipsY(int twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0);
}

void frmGraphic::buildSwatches()
{
    // load() may run again for another file; the swatches are made once and kept.
    if (!picColor.isEmpty())
        return;
    const QSize swatch(twipsX(255), twipsY(255));
    const QSize label(twipsX(195), twipsY(255));
    for (int i = 0; i < int(ToolColours.size()); ++i) {
        auto *box = new QFrame(fraColors);
        box->setObjectName(QStringLiteral("picColor%1").arg(i));
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, QColor(QRgb(ToolColours[size_t(i)])));
        box->setPalette(pal);
        // Stacked without gaps: at 96 dpi a swatch is 17 pixels high, so the third one starts at
        // 34.
        box->setGeometry(QRect(QPoint(twipsX(80), i * swatch.height()), swatch));
        box->setCursor(Qt::PointingHandCursor);
        // A QFrame has no clicked signal, so presses are caught in eventFilter.
        box->installEventFilter(this);
        picColor << box;

        auto *lab = new QLabel(QString::number(i + 1), fraColors);
        lab->setObjectName(QStringLiteral("labTool%1").arg(i));
        // QRect::right() is the last column inside the box, hence the + 1. The label grows past
        // its 195 twips when its number needs more room.
        lab->setGeometry(QRect(QPoint(box->geometry().right() + 1 + twipsX(10), box->y()),
            label.expandedTo(QSize(lab->sizeHint().width(), 0))));
        labTool << lab;
    }
}

void frmGraphic::load()
{
    m_selectedTool = 1;
    chkPenup->setChecked(true);
    // A new drawing reads the style from the settings again and drops the scale and extents of the
    // job shown before.
    m_drawing = ToolViewDrawing();
    pic->clear(m_drawing.style().background);
    buildSwatches();
    setWindowTitle(QStringLiteral("Job Viewer - ") + filename);
    m_loaded = true;
    if (filename.isEmpty()) {
        SetScale();
        return;
    }
    // A measuring drawing, the fit and the drawing shown, from one reading of the file. Each of
    // the two drawings reports its failure, as when the file was read twice.
    const Status drawn = paint(filename, true);
    if (!drawn) {
        m_prompts.message(drawn.error());
        m_prompts.message(drawn.error());
    }
}

void frmGraphic::DrawFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const Status drawn = paint(path, false);
    if (!drawn)
        m_prompts.message(drawn.error());
}

Status frmGraphic::paint(const QString &path, bool fitted)
{
    PlotStyle &style = m_drawing.style();
    // Taken from the controls at every drawing, so callers only change a control or m_selectedTool
    // and then redraw.
    style.showMoves = chkPenup->isChecked();
    style.showAllTools = chkShowAllTools->isChecked();
    style.selectedTool = m_selectedTool;
    Status drawn;
    {
        // The block ends the canvas, which works on pic's image, before pic is asked to repaint.
        BandedImageCanvas canvas(pic->image());
        const QSizeF size(pic->image().size());
        drawn = fitted ? m_drawing.drawFitted(path, canvas, size) : m_drawing.draw(path, canvas, size);
    }
    pic->update();
    return drawn;
}

void frmGraphic::SetScale()
{
    m_drawing.fit(QSizeF(pic->image().size()));
}

void frmGraphic::redraw()
{
    DrawFile(filename);
}

bool frmGraphic::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The watched object may not be a QFrame; the cast pointer is only compared with the list,
        // never followed. Index 0 stands for tool 1.
        const qsizetype i = picColor.indexOf(static_cast<QFrame *>(watched));
        if (i >= 0) {
            // The pick shows only while "Show All Tools" is clear; it does not clear it.
            m_selectedTool = qint16(i + 1);
            redraw();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmGraphic::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() <= 0 || height() <= 0 || isMinimized())
        return;
    // Without a screen this is an empty rectangle of width 0, so the tests below skip the centring
    // moves.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const int minimumWidth = twipsX(MinimumTwips);
    const int minimumHeight = twipsY(MinimumTwips);
    // One dimension is corrected per event. At 96 dpi, a 300 by 300 window first becomes 373 by
    // 300, then 373 by 373, and only then is laid out.
    if (width() < minimumWidth) {
        resize(minimumWidth, height());
        if (minimumWidth < screen.width())
            move(screen.x() + (screen.width() - frameGeometry().width()) / 2, y());
        return; // the layout follows the resize this causes
    }
    if (height() < minimumHeight) {
        resize(width(), minimumHeight);
        if (minimumHeight < screen.height())
            move(x(), screen.y() + (screen.height() - frameGeometry().height()) / 2);
        return;
    }
    layoutWindow();
}

void frmGraphic::layoutWindow()
{
    chkPenup->move(0, 0);
    const int top = chkPenup->height();
    const int panel = twipsX(700);
    fraColors->setGeometry(width() - panel, top, panel, height() - top);
    pic->setGeometry(0, top, width() - panel, height() - top);
    // Needs the height fraColors was given just above, to sit at its bottom edge.
    cmdEditTools->setGeometry(
        twipsX(80), fraColors->height() - cmdEditTools->height(), panel - twipsX(80), cmdEditTools->height());
    if (!m_loaded)
        return;
    // Comes after pic has its new geometry and before the drawing: the fit uses the image size and
    // the extents left by the last drawing, and DrawFile then draws with that scale.
    SetScale();
    DrawFile(filename);
}

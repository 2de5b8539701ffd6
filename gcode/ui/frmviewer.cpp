/*
 * Shows a job file as a drawing in a window of its own. The buttons, the check box, resizing and
 * the first show all go through redraw() to DrawViewerFile(), which reads the file again and draws
 * it into m_image. Painting is separate: the event filter on pic only copies m_image to the
 * screen. Zoom, pan and pen-up state live in m_drawing between redraws. filename should be set
 * before the first show, which puts it in the text field.
 */
#include "gcode/ui/frmviewer.h"

#include "core/prompts.h"
#include "core/ui/bandedimagecanvas.h"
#include "gcode/jobfile.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

frmViewer::frmViewer(Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QStringLiteral("Job Viewer"));
    txtFilename = new QLineEdit(this);
    txtFilename->setEnabled(false);
    cmdZoomIn = new QPushButton(QStringLiteral("Zoom In"), this);
    cmdZoomOut = new QPushButton(QStringLiteral("Zoom Out"), this);
    cmdLeft = new QPushButton(QStringLiteral("Left"), this);
    cmdRight = new QPushButton(QStringLiteral("Right"), this);
    chkPenup = new QCheckBox(QStringLiteral("Show PenUp Moves"), this);
    chkPenup->setChecked(true);
    pic = new QWidget(this);
    pic->setMinimumSize(1, 1);
    pic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // pic is a plain QWidget, so its paint and resize events are handled in eventFilter() instead
    // of a subclass.
    pic->installEventFilter(this);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    cmdZoomIn->setObjectName(QStringLiteral("cmdZoomIn"));
    cmdZoomOut->setObjectName(QStringLiteral("cmdZoomOut"));
    cmdLeft->setObjectName(QStringLiteral("cmdLeft"));
    cmdRight->setObjectName(QStringLiteral("cmdRight"));
    chkPenup->setObjectName(QStringLiteral("chkPenup"));
    pic->setObjectName(QStringLiteral("pic"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("File Name"), this));
    top->addWidget(txtFilename, 1);
    for (QPushButton *b : { cmdZoomIn, cmdZoomOut, cmdLeft, cmdRight })
        top->addWidget(b);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(chkPenup);
    column->addWidget(pic, 1);
    resize(640, 560);

    // Makes a slot from a member function of SimpleViewerDrawing: the change is applied to
    // m_drawing first, then the file is drawn with it.
    const auto act = [this](void (SimpleViewerDrawing::*change)()) {
        return [this, change] {
            (m_drawing.*change)();
            redraw();
        };
    };
    connect(cmdZoomIn, &QPushButton::clicked, this, act(&SimpleViewerDrawing::zoomIn));
    connect(cmdZoomOut, &QPushButton::clicked, this, act(&SimpleViewerDrawing::zoomOut));
    connect(cmdLeft, &QPushButton::clicked, this, act(&SimpleViewerDrawing::panLeft));
    connect(cmdRight, &QPushButton::clicked, this, act(&SimpleViewerDrawing::panRight));
    connect(chkPenup, &QCheckBox::clicked, this, [this] {
        m_drawing.showPenUp = chkPenup->isChecked();
        redraw();
    });
}

void frmViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show by the program sets up the view. Hiding and showing the window again
    // keeps its position, zoom and pan.
    if (event->spontaneous() || m_loaded)
        return;
    m_loaded = true;
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    m_drawing = SimpleViewerDrawing();
    // Has to follow the reset above, which would otherwise lose the state of the check box.
    m_drawing.showPenUp = chkPenup->isChecked();
    txtFilename->setText(filename);
    redraw();
}

void frmViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes before the first show is set up are ignored, so the file is not read too early.
    if (m_loaded)
        redraw();
}

bool frmViewer::eventFilter(QObject *watched, QEvent *event)
{
    // A widget may be painted only while its paint event is being delivered, which is the case
    // here. Returning true ends the event, so pic does no painting of its own.
    if (watched == pic && event->type() == QEvent::Paint) {
        QPainter painter(pic);
        painter.drawImage(0, 0, m_image);
        return true;
    }
    if (watched == pic && event->type() == QEvent::Resize && m_loaded)
        redraw();
    return QWidget::eventFilter(watched, event);
}

void frmViewer::redraw()
{
    DrawViewerFile(filename);
}

void frmViewer::DrawViewerFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // Keeps the image valid when the layout leaves pic no room: 0 by 0 becomes 1 by 1.
    const QSize size = pic->size().expandedTo(QSize(1, 1));
    // The image is replaced only when the size changes. New QImage pixels are uninitialised, hence
    // the fill.
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    const Result<QByteArray> bytes = JobFile::readAll(path);
    Status drawn;
    {
        // The inner scope ends the canvas's work on m_image before a repaint is requested or a
        // message shown.
        BandedImageCanvas canvas(m_image);
        if (bytes)
            drawn = m_drawing.draw(*bytes, canvas, size);
        else
            drawn = Status::failure(bytes.error());
    }
    pic->update();
    // Failures to read and to draw both arrive in drawn, so one message covers either.
    if (!drawn)
        m_prompts.show(drawn.error());
}

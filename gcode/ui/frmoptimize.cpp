#include "gcode/ui/frmoptimize.h"

#include "core/twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Places a control at its layout position given in twips.
void place(QWidget *w, int left, int top, int width, int height)
{
    const double dpi = w->logicalDpiX();
    w->setGeometry(Twips::toPixels(left, dpi), Twips::toPixels(top, dpi), Twips::toPixels(width, dpi),
        Twips::toPixels(height, dpi));
}

void fixClientSize(QWidget *w, int width, int height)
{
    const double dpi = w->logicalDpiX();
    w->setFixedSize(Twips::toPixels(width, dpi), Twips::toPixels(height, dpi));
}

// The label is wider than its box in some fonts; let it grow downwards instead of cutting.
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

frmOptimize::frmOptimize(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptimize"));
    setWindowTitle(QStringLiteral("Optimize Parameters"));
    Label1 = wrappedLabel(QStringLiteral("Filename: "), this);
    chkUseEndpoints = new QCheckBox(QStringLiteral("Use Endpoints"), this);
    cmdOptimize = new QPushButton(QStringLiteral("&Optimize"), this);
    optToolViewer = new QRadioButton(QStringLiteral("Use Tool Viewer"), this);
    optEditor = new QRadioButton(QStringLiteral("Use Graphic Editor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    chkUseEndpoints->setObjectName(QStringLiteral("chkUseEndpoints"));
    cmdOptimize->setObjectName(QStringLiteral("cmdOptimize"));
    optToolViewer->setObjectName(QStringLiteral("optToolViewer"));
    optEditor->setObjectName(QStringLiteral("optEditor"));
    optEditor->setChecked(true);
    cmdOptimize->setDefault(true);
    fixClientSize(this, 4590, 1065);
    place(Label1, 120, 60, 2895, 415);
    place(chkUseEndpoints, 3120, 120, 1395, 255);
    place(cmdOptimize, 3120, 480, 1395, 495);
    place(optToolViewer, 120, 480, 1575, 255);
    place(optEditor, 120, 720, 1695, 255);
    connect(cmdOptimize, &QPushButton::clicked, this, &frmOptimize::cmdOptimize_Click);
}

void frmOptimize::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        bOptimizeOk = false;
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

void frmOptimize::cmdOptimize_Click()
{
    // A greyed box counts as ticked.
    bUseEndpoints = chkUseEndpoints->checkState() != Qt::Unchecked;
    bOptimizeOk = true;
    bUseToolViewer = optToolViewer->isChecked();
    accept();
}

frmOptimizeSelect::frmOptimizeSelect(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptimizeSelect"));
    setWindowTitle(QStringLiteral("Optimize Select"));
    setModal(false);
    chkUseEndpoints = new QCheckBox(QStringLiteral("Use Endpoints"), this);
    cmdOptimize = new QPushButton(QStringLiteral("&Optimize"), this);
    Label1 = wrappedLabel(QStringLiteral("Warning: For Path Only! All other G-Code will be removed."), this);
    chkUseEndpoints->setObjectName(QStringLiteral("chkUseEndpoints"));
    cmdOptimize->setObjectName(QStringLiteral("cmdOptimize"));
    Label1->setObjectName(QStringLiteral("Label1"));
    fixClientSize(this, 2040, 1680);
    place(chkUseEndpoints, 60, 60, 1395, 255);
    place(cmdOptimize, 60, 420, 1935, 495);
    place(Label1, 120, 1020, 1815, 615);
    connect(cmdOptimize, &QPushButton::clicked, this, &frmOptimizeSelect::cmdOptimize_Click);
}

void frmOptimizeSelect::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        bSelectStartPoint = true;
        bOptimizeSelectOk = false;
    }
    QDialog::showEvent(event);
}

void frmOptimizeSelect::cmdOptimize_Click()
{
    bUseEndpoints = chkUseEndpoints->checkState() != Qt::Unchecked;
    bOptimizeSelectOk = true;
    accept();
}

void frmOptimizeSelect::takeStartPoint()
{
    if (!bSelectStartPoint)
        return;
    bUseEndpoints = chkUseEndpoints->checkState() != Qt::Unchecked;
    bOptimizeSelectOk = true;
    accept();
}

void frmOptimizeSelect::done(int result)
{
    const bool wasOpen = bSelectStartPoint;
    bSelectStartPoint = false;
    QDialog::done(result);
    if (wasOpen)
        emit ended();
}

/*
 * Runs two option dialogs that return their answers in public flags. Each clears its ok flag when
 * the program shows it and sets it just before accept(), so the close box leaves it false. The
 * second is modeless and therefore also keeps bSelectStartPoint true from being shown until
 * done(). Its button, takeStartPoint() and the close box all lead to done(), the one place where
 * the open state ends and the signal goes out.
 */
#include "gcode/ui/frmoptimize.h"

#include "core/ui/placement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The label is wider than its place in some fonts; let it grow downwards instead of cutting.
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
    // A wrapping label may ask for little width, and the fixed-size layout would follow it, so
    // this sets a floor for long file names.
    Label1->setMinimumWidth(260);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(chkUseEndpoints, 0, 1, Qt::AlignTop);
    grid->addWidget(optToolViewer, 1, 0);
    grid->addWidget(cmdOptimize, 1, 1, 2, 1);
    grid->addWidget(optEditor, 2, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOptimize, &QPushButton::clicked, this, &frmOptimize::cmdOptimize_Click);
}

void frmOptimize::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show made by the program starts a new question.
    if (!event->spontaneous())
        bOptimizeOk = false;
    QDialog::showEvent(event);
    Placement::centreOnShow(this, event);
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
    : QDialog(parent,
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptimizeSelect"));
    setWindowTitle(QStringLiteral("Optimize Select"));
    // The drawing must go on receiving clicks while this window is open.
    setModal(false);
    chkUseEndpoints = new QCheckBox(QStringLiteral("Use Endpoints"), this);
    cmdOptimize = new QPushButton(QStringLiteral("&Optimize"), this);
    Label1 = wrappedLabel(QStringLiteral("Warning: For Path Only! All other G-Code will be removed."), this);
    chkUseEndpoints->setObjectName(QStringLiteral("chkUseEndpoints"));
    cmdOptimize->setObjectName(QStringLiteral("cmdOptimize"));
    Label1->setObjectName(QStringLiteral("Label1"));
    // The fixed width makes the warning wrap, and the dialog then takes its height from the
    // wrapped text.
    Label1->setFixedWidth(180);
    cmdOptimize->setMinimumHeight(32);
    auto *column = new QVBoxLayout(this);
    column->addWidget(chkUseEndpoints);
    column->addWidget(cmdOptimize);
    column->addWidget(Label1);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOptimize, &QPushButton::clicked, this, &frmOptimizeSelect::cmdOptimize_Click);
}

void frmOptimizeSelect::showEvent(QShowEvent *event)
{
    // A restore from the window system must not discard an answer or reopen the selection, so the
    // flags change only on a show made by the program.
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
    // A click before the dialog is shown or after it has ended changes nothing. After a first
    // click done() has cleared the flag, so a second one stops here.
    if (!bSelectStartPoint)
        return;
    bUseEndpoints = chkUseEndpoints->checkState() != Qt::Unchecked;
    bOptimizeSelectOk = true;
    accept();
}

void frmOptimizeSelect::done(int result)
{
    // The old state is kept because the flag is cleared before the base call, so slots run by
    // QDialog::done() already see the selection as closed. If done() is called twice after one
    // show, the first call finds true and emits ended, the second finds false and stays silent.
    const bool wasOpen = bSelectStartPoint;
    bSelectStartPoint = false;
    QDialog::done(result);
    if (wasOpen)
        emit ended();
}

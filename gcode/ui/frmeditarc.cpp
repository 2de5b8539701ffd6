/*
 * Lets the operator change an arc's radius in a small dialog, with the computing left to the
 * ArcEdit member. The caller fills arc, sets setLine and calls ShowData before showing the dialog,
 * since the constructor leaves the radius box empty and a fixed text in labMin. Apply and OK both
 * go through applyRadius, which either hands the rewritten line to setLine or shows the refusal;
 * OK also closes the dialog when that succeeded.
 */
#include "gcode/ui/frmeditarc.h"

#include "core/prompts.h"
#include "core/textutil.h"
#include "core/ui/placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

frmEditArc::frmEditArc(Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmEditArc"));
    setWindowTitle(QStringLiteral("Edit Arc"));
    auto *label = new QLabel(QStringLiteral("Radius"), this);
    txtRadius = new QLineEdit(this);
    labMin = new QLabel(QStringLiteral("Min 1.000"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    txtRadius->setObjectName(QStringLiteral("txtRadius"));
    labMin->setObjectName(QStringLiteral("labMin"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(txtRadius, 0, 1);
    grid->addWidget(labMin, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdApply, &QPushButton::clicked, this, &frmEditArc::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditArc::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEditArc::ShowData()
{
    const QString units = modMain::GetUnitsFormat();
    // The outcome is held until both texts are set, so a failure's message appears over boxes
    // already filled from arc.
    const Status shown = arc.showData();
    txtRadius->setText(arc.radiusText(units));
    labMin->setText(arc.minText(units));
    if (!shown)
        m_prompts.show(shown.error());
}

bool frmEditArc::applyRadius()
{
    // The typed text goes to arc unparsed; applied.changed alone decides between the refusal and
    // the new line.
    const ArcEdit::Applied applied = arc.apply(txtRadius->text(), modMain::GetUnitsFormat());
    if (!applied.changed) {
        m_prompts.show(applied.message);
        // What was typed stays, selected, for the operator to mend.
        txtRadius->setFocus();
        txtRadius->selectAll();
        return false;
    }
    // Calling an empty std::function throws, so an unset setLine is passed over; the radius still
    // counts as applied and OK closes.
    if (setLine)
        setLine(applied.line);
    return true;
}

void frmEditArc::cmdApply_Click()
{
    applyRadius();
}

void frmEditArc::cmdOk_Click()
{
    // A refused radius keeps the dialog open: closing would drop what was typed unapplied.
    if (applyRadius())
        accept();
}

void frmEditArc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Placement::centreOnShow(this, event);
}

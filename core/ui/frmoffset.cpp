/*
 * Collects offsets as text and passes them on unconverted. The caller's OffsetType and
 * bMultiSelection are read when the dialog is shown, so they must be set before that; the object
 * offsets are read each time the check box is ticked. Load resets the fields and fits them to the
 * type, and OK copies the boxes to the result texts only after each box in use has passed the
 * number check.
 */
#include "core/ui/frmoffset.h"

#include "core/prompts.h"
#include "core/typednumber.h"
#include "core/ui/placement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

frmOffset::frmOffset(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOffset"));
    lblX = new QLabel(QStringLiteral("Enter X Offset"), this);
    lblY = new QLabel(QStringLiteral("Enter Y Offset"), this);
    lblDepth = new QLabel(QStringLiteral("Enter Depth Offset"), this);
    txtX = new QLineEdit(this);
    txtY = new QLineEdit(this);
    txtDepth = new QLineEdit(this);
    chkOffsetyByObject = new QCheckBox(QStringLiteral("Offset by object"), this);
    chkOffsetyByObject->setLayoutDirection(Qt::RightToLeft); // its label on the left
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOK->setDefault(true);

    lblX->setObjectName(QStringLiteral("lblX"));
    lblY->setObjectName(QStringLiteral("lblY"));
    lblDepth->setObjectName(QStringLiteral("lblDepth"));
    txtX->setObjectName(QStringLiteral("txtX"));
    txtY->setObjectName(QStringLiteral("txtY"));
    txtDepth->setObjectName(QStringLiteral("txtDepth"));
    chkOffsetyByObject->setObjectName(QStringLiteral("chkOffsetyByObject"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblX, 0, 0);
    grid->addWidget(txtX, 0, 1);
    grid->addWidget(lblY, 1, 0);
    grid->addWidget(txtY, 1, 1);
    grid->addWidget(lblDepth, 2, 0);
    grid->addWidget(txtDepth, 2, 1);
    grid->addWidget(chkOffsetyByObject, 3, 0, 1, 2, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Ties the window's size to the layout, so it shrinks or grows when Load hides or shows the
    // depth row and the check box.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkOffsetyByObject, &QCheckBox::toggled, this, &frmOffset::byObjectToggled);
    connect(cmdOK, &QPushButton::clicked, this, &frmOffset::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Load runs before the base class and the placement, so both deal with the window after its fields
// have been chosen. A spontaneous show, such as a restore, keeps what was typed.
void frmOffset::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        Load();
    QDialog::showEvent(event);
    Placement::centreOnShow(this, event);
}

// Every showing starts afresh, as if the dialog had just been loaded.
void frmOffset::Load()
{
    // Only okClicked sets this to true, so Cancel and the close box leave it false.
    bOffsetOk = false;
    // Unticking would otherwise run byObjectToggled. The texts and the enabled state are set here
    // directly instead; without setEnabled the X and Y boxes would stay locked after a showing
    // that ended with the box ticked.
    const QSignalBlocker block(chkOffsetyByObject);
    chkOffsetyByObject->setChecked(false);
    txtX->setText(QStringLiteral("0"));
    txtY->setText(QStringLiteral("0"));
    txtDepth->setText(QStringLiteral("0"));
    txtX->setEnabled(true);
    txtY->setEnabled(true);

    const bool textJob = OffsetType == 0;
    if (textJob)
        setWindowTitle(bMultiSelection ? QStringLiteral("Offset TJB Group") : QStringLiteral("Offset TJB File"));
    else if (OffsetType == 1)
        setWindowTitle(QStringLiteral("Offset Pallet File"));
    else
        setWindowTitle(QStringLiteral("Offset Job File"));
    lblDepth->setVisible(textJob);
    txtDepth->setVisible(textJob);
    // With OffsetType 2, for example, the title is "Offset Job File", the depth row is hidden and
    // this box is shown.
    chkOffsetyByObject->setVisible(OffsetType != 0 && OffsetType != 1);
    txtX->setFocus();
    txtX->selectAll();
}

// Typed values are not kept: 12.5 in X, then ticking and unticking, leaves "0". While ticked, the
// boxes are locked to the object's offsets.
void frmOffset::byObjectToggled(bool checked)
{
    txtX->setText(checked ? xObjectOffset : QStringLiteral("0"));
    txtY->setText(checked ? yObjectOffset : QStringLiteral("0"));
    txtX->setEnabled(!checked);
    txtY->setEnabled(!checked);
}

void frmOffset::okClicked()
{
    // A box holding no number is refused, the dialog staying open, rather than moving by 0.
    const struct
    {
        QLineEdit *box;
        const char *field;
    } boxes[] = { { txtX, "X Offset" }, { txtY, "Y Offset" }, { txtDepth, "Depth Offset" } };
    for (const auto &b : boxes) {
        // Only the depth box is ever hidden. It still holds the "0" from Load, so strOffsetDepth
        // becomes "0" for types other than text jobs.
        if (b.box->isHidden())
            continue;
        // Stops at the first refused box and selects its text for retyping. The result texts are
        // still untouched then, so they never mix old and new values.
        if (const Status s = TypedNumber::check(QLatin1String(b.field), b.box->text()); !s) {
            Prompts::current().message(s.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            b.box->setFocus(Qt::OtherFocusReason);
            b.box->selectAll();
            return;
        }
    }
    strOffsetX = txtX->text();
    strOffsetY = txtY->text();
    strOffsetDepth = txtDepth->text();
    bOffsetOk = true;
    accept();
}

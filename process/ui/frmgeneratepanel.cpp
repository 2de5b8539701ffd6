/*
 * Takes the numbers for a linear ramp or a piece of a sine curve on two tabs and has PanelEditing
 * turn them into panel levels. The dialog keeps no levels itself: apply() hands the owner's
 * generateLevels a callback, which runs inside the owner's document edit and is followed by a
 * redraw of its grid. The typed texts go over unparsed, and an error comes back as a Status to be
 * shown.
 */
#include "process/ui/frmgeneratepanel.h"

#include "core/prompts.h"
#include "core/ui/shell.h"
#include "process/panelediting.h"
#include "process/ui/frmpanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The owner is both the Qt parent and the target of apply(), held by reference, so it has to
// outlive the dialog.
frmGeneratePanel::frmGeneratePanel(frmPanel &owner)
    : QDialog(&owner)
    , m_owner(owner)
{
    setWindowTitle(QStringLiteral("Generate Panel"));
    auto *outer = new QVBoxLayout(this);
    TabStrip1 = new QTabWidget(this);
    auto *linear = new QWidget;
    auto *lf = new QFormLayout(linear);
    txtStartingPower = new QLineEdit(QStringLiteral("0"), linear);
    txtEndingPower = new QLineEdit(QStringLiteral("100"), linear);
    lf->addRow(QStringLiteral("Starting Power"), txtStartingPower);
    lf->addRow(QStringLiteral("Ending Power"), txtEndingPower);
    // The drawer is given only a canvas and a size, so the picture does not follow the numbers
    // typed above it.
    picLine = new CanvasPicture(&PanelEditing::DrawLinearPicture, linear);
    picLine->setObjectName(QStringLiteral("picLine"));
    picLine->setMinimumSize(240, 90);
    lf->addRow(picLine);
    auto *sine = new QWidget;
    auto *sf = new QFormLayout(sine);
    txtPower = new QLineEdit(QStringLiteral("100"), sine);
    txtStartingAngle = new QLineEdit(QStringLiteral("-90"), sine);
    txtEndingAngle = new QLineEdit(QStringLiteral("270"), sine);
    sf->addRow(QStringLiteral("Power"), txtPower);
    sf->addRow(QStringLiteral("Starting Angle"), txtStartingAngle);
    sf->addRow(QStringLiteral("Ending Angle"), txtEndingAngle);
    picSine = new CanvasPicture(&PanelEditing::DrawSinePicture, sine);
    picSine->setObjectName(QStringLiteral("picSine"));
    picSine->setMinimumSize(240, 90);
    sf->addRow(picSine);
    // The angle labels beneath the curve: the first at the left edge, the last at the right,
    // the others centred on their quarter.
    auto *angles = new QHBoxLayout;
    angles->setContentsMargins(0, 0, 0, 0);
    const QStringList names = { "0", " 90", "180", "270", "360" };
    for (int i = 0; i < names.size(); ++i) {
        // Five labels get four equal stretches between them and none outside, which keeps "0" and
        // "360" at the edges.
        if (i > 0)
            angles->addStretch(1);
        angles->addWidget(new QLabel(names[i], sine));
    }
    sf->addRow(angles);
    TabStrip1->addTab(linear, QStringLiteral("Linear"));
    TabStrip1->addTab(sine, QStringLiteral("Sine"));
    outer->addWidget(TabStrip1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Exit"), this);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdApply, &QPushButton::clicked, this, &frmGeneratePanel::apply);
    // Exit takes nothing back: each Apply has already written to the owner's record.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmGeneratePanel::apply()
{
    const bool mirror = m_owner.chkMirror->isChecked();
    // The visible tab picks the generator, and the other tab's boxes are ignored.
    const Status done = m_owner.generateLevels([&](PanelLevels &levels) {
        return TabStrip1->currentIndex() == 0
            ? PanelEditing::generateLinear(levels, txtStartingPower->text(), txtEndingPower->text(), mirror)
            : PanelEditing::generateSine(
                levels, txtPower->text(), txtStartingAngle->text(), txtEndingAngle->text(), mirror);
    });
    // The dialog stays open after an error, so the numbers can be corrected and applied again.
    if (!done)
        m_owner.shell().prompts().message(done.error());
}

/*
 * Collects the options of an import in a fixed-size dialog and hands them over in public fields
 * once the step count has been accepted. The constructor sets the starting choices and ties the
 * button to cmdImport_Click, which either reports a bad entry and leaves the dialog open, or fills
 * the fields and closes it. bImportOk stays false when the dialog is closed in another way, so a
 * caller has to test it before using settings.
 */
#include "gcode/ui/frmimport.h"

#include "core/prompts.h"
#include "core/settings.h"
#include "core/textutil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmImport::frmImport(Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Parameters"));
    Label1 = new QLabel(QStringLiteral("Filename: "), this);
    Label1->setWordWrap(true);
    labPlotterSteps = new QLabel(QStringLiteral("Plotter steps/")
            + modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in")),
        this);
    txtSteps = new QLineEdit(QStringLiteral("1000"), this);
    optToolViewer = new QRadioButton(QStringLiteral("Use Tool Viewer"), this);
    optEditor = new QRadioButton(QStringLiteral("Use Graphic Editor"), this);
    // Radio buttons with the same parent exclude each other, so checking this one keeps
    // optToolViewer off, and reading optToolViewer alone later is enough.
    optEditor->setChecked(true);
    chkX = new QCheckBox(QStringLiteral("Mirror X"), this);
    chkXtext = new QCheckBox(QStringLiteral("Mirror X Text"), this);
    chkY = new QCheckBox(QStringLiteral("Mirror Y"), this);
    chkYtext = new QCheckBox(QStringLiteral("Mirror Y Text"), this);
    chkImportAll = new QCheckBox(QStringLiteral("Import All Layers"), this);
    chkImportAll->setChecked(true);
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setDefault(true);
    // The box sits to the right of its caption.
    for (QCheckBox *c : { chkX, chkXtext, chkY, chkYtext, chkImportAll })
        c->setLayoutDirection(Qt::RightToLeft);
    const std::pair<QWidget *, const char *> names[] = { { Label1, "Label1" }, { labPlotterSteps, "labPlotterSteps" },
        { txtSteps, "txtSteps" }, { optToolViewer, "optToolViewer" }, { optEditor, "optEditor" }, { chkX, "chkX" },
        { chkXtext, "chkXtext" }, { chkY, "chkY" }, { chkYtext, "chkYtext" }, { chkImportAll, "chkImportAll" },
        { cmdImport, "cmdImport" } };
    for (const auto &[w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(optToolViewer, 1, 2);
    grid->addWidget(labPlotterSteps, 2, 0);
    grid->addWidget(txtSteps, 2, 1);
    grid->addWidget(optEditor, 2, 2);
    // The alignment keeps the box at its natural width. Stretched over the cell, a right-to-left
    // check box would move to the cell's far edge.
    grid->addWidget(chkX, 3, 0, Qt::AlignLeft);
    grid->addWidget(chkXtext, 3, 1, Qt::AlignLeft);
    grid->addWidget(chkY, 4, 0, Qt::AlignLeft);
    grid->addWidget(chkYtext, 4, 1, Qt::AlignLeft);
    grid->addWidget(cmdImport, 4, 2, 2, 1);
    grid->addWidget(chkImportAll, 5, 0, 1, 2, Qt::AlignLeft);
    // The dialog follows the layout's size hint, also when Label1 gets its text after
    // construction.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
}

void frmImport::cmdImport_Click()
{
    // The text is checked before a field is written, so a rejected entry leaves settings and both
    // flags as they were.
    const Result<int> steps = ImportPasses::stepsFromText(txtSteps->text());
    if (!steps) {
        m_prompts.show(steps.error());
        return;
    }
    settings.mirrorX = chkX->isChecked();
    settings.mirrorY = chkY->isChecked();
    settings.mirrorXText = chkXtext->isChecked();
    settings.mirrorYText = chkYtext->isChecked();
    settings.allLayers = chkImportAll->isChecked();
    settings.stepsPerUnit = *steps;
    settings.unitsFormat = modMain::GetUnitsFormat();
    bUseToolViewer = optToolViewer->isChecked();
    // Set before accept(), because exec() returns to the caller as a result of it.
    bImportOk = true;
    accept();
}

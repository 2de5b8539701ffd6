#include "process/ui/frmpallet.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/ui/frmoffset.h"
#include "core/ui/shell.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPallet::frmPallet(Shell &shell, QWidget *parent)
    : PointListWindow(
        shell, ConfigKinds::pallet(), PointDocuments::pallet(shell.prompts()), QStringLiteral("ShowPath"), parent)
{
    auto *types = new QHBoxLayout;
    optStandard = new QRadioButton(QStringLiteral("Standard"), this);
    optStandard->setObjectName(QStringLiteral("optStandard"));
    optCustom = new QRadioButton(QStringLiteral("Custom"), this);
    optCustom->setObjectName(QStringLiteral("optCustom"));
    types->addWidget(optStandard);
    types->addWidget(optCustom);
    types->addWidget(lblCustom);
    types->addStretch();
    body()->addLayout(types);

    fraStandard = new QGroupBox(QStringLiteral("Standard"), this);
    auto *standard = new QFormLayout(fraStandard);
    standard->addRow(QStringLiteral("Rows"), txtRows = box(fraStandard, "txtRows"));
    standard->addRow(QStringLiteral("Row Distance"), txtRowDist = box(fraStandard, "txtRowDist"));
    standard->addRow(QStringLiteral("Columns"), txtCols = box(fraStandard, "txtCols"));
    standard->addRow(QStringLiteral("Column Distance"), txtColDist = box(fraStandard, "txtColDist"));
    standard->addRow(QStringLiteral("X Origin Offset"), txtXOffset = box(fraStandard, "txtXOffset"));
    standard->addRow(QStringLiteral("Y Origin Offset"), txtYOffset = box(fraStandard, "txtYOffset"));
    standard->addRow(QStringLiteral("Skip Position Input"), txtSkipInput = box(fraStandard, "txtSkipInput"));
    standard->addRow(QStringLiteral("Skip Positions"), txtSkipPos = box(fraStandard, "txtSkipPos"));
    txtSkipPos->setToolTip(QStringLiteral("Skip Positions should be entered as 1,1;2,2;3,3"));
    standard->addRow(QStringLiteral("Current Row"), txtCurRow = box(fraStandard, "txtCurRow"));
    standard->addRow(QStringLiteral("Current Column"), txtCurCol = box(fraStandard, "txtCurCol"));
    body()->addWidget(fraStandard, 1);

    fraCustom = new QGroupBox(QStringLiteral("Custom"), this);
    auto *custom = new QVBoxLayout(fraCustom);
    custom->addWidget(pic, 1);
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(new QLabel(QStringLiteral("First Position"), fraCustom));
    customRow->addWidget(txtFirstPos = box(fraCustom, "txtFirstPos"));
    txtFirstPos->setReadOnly(true);
    customRow->addWidget(new QLabel(QStringLiteral("Current Position"), fraCustom));
    customRow->addWidget(txtCurrentPos = box(fraCustom, "txtCurrentPos"));
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    cmdOffsetPath = button(fraCustom, "cmdOffsetPath", "&Offset Path");
    custom->addLayout(buttonRow({ cmdImport, cmdManualPath, cmdOffsetPath, cmdUndo, cmdCancelPath }));
    body()->addWidget(fraCustom, 1);

    auto *fraCommands = new QGroupBox(QStringLiteral("Commands"), this);
    auto *commands = new QFormLayout(fraCommands);
    commands->addRow(QStringLiteral("Before Pallet"), txtBefore = box(fraCommands, "txtBefore"));
    commands->addRow(QStringLiteral("After Pallet"), txtAfter = box(fraCommands, "txtAfter"));
    commands->addRow(QStringLiteral("Before Position"), txtBeforePos = box(fraCommands, "txtBeforePos"));
    commands->addRow(QStringLiteral("After Position"), txtAfterPos = box(fraCommands, "txtAfterPos"));
    body()->addWidget(fraCommands);

    for (QLineEdit *b : findChildren<QLineEdit *>()) {
        if (b != txtFirstPos)
            connect(b, &QLineEdit::textChanged, this, [this] { collect(); });
    }
    for (QRadioButton *o : { optStandard, optCustom })
        connect(o, &QRadioButton::clicked, this, [this] {
            collect();
            typeLayout();
            drawfixture();
        });
    connect(cmdOffsetPath, &QPushButton::clicked, this, [this] { askOffset(); });
    m_lockedInPath << cmdOffsetPath << optStandard << optCustom;

    setWindowTitle(QStringLiteral("Pallet"));
    ManualPathMode(false);
    for (const auto &[field, box] :
        { std::pair { "Rows", txtRows }, { "Columns", txtCols }, { "Skip Position Input", txtSkipInput },
            { "Current Row", txtCurRow }, { "Current Column", txtCurCol }, { "Current Position", txtCurrentPos } })
        checkWholeBox(QLatin1String(field), box);
    for (const auto &[field, box] : { std::pair { "Row Distance", txtRowDist }, { "Column Distance", txtColDist },
             { "X Origin Offset", txtXOffset }, { "Y Origin Offset", txtYOffset } })
        checkNumberBox(QLatin1String(field), box);
    start();
}

void frmPallet::askOffset()
{
    frmOffset dialog(this);
    dialog.OffsetType = 1;
    dialog.exec();
    if (dialog.bOffsetOk)
        offsetPath(dialog.strOffsetX, dialog.strOffsetY);
}

void frmPallet::offsetPath(const QString &dx, const QString &dy)
{
    pallet().Points = PointPaths::offsetPoints(pallet().Points, dx, dy, modMain::GetUnitsFormat());
    // Moved positions are an edit to keep: closing asks before they are lost.
    edited();
    drawfixture();
}

void frmPallet::showContent()
{
    const PalletRecord &r = pallet();
    (r.Custom ? optCustom : optStandard)->setChecked(true);
    txtBefore->setText(r.BeforePallet);
    txtAfter->setText(r.AfterPallet);
    txtBeforePos->setText(r.BeforePosition);
    txtAfterPos->setText(r.AfterPosition);
    txtRows->setText(Numbers::general(int(r.Rows)));
    txtRowDist->setText(Numbers::general(r.RowDist));
    txtCols->setText(Numbers::general(int(r.Cols)));
    txtColDist->setText(Numbers::general(r.ColDist));
    txtXOffset->setText(Numbers::general(r.XOffset));
    txtYOffset->setText(Numbers::general(r.YOffset));
    txtSkipInput->setText(Numbers::general(int(r.SkipInput)));
    txtSkipPos->setText(r.SkipPositions);
    txtCurRow->setText(Numbers::general(int(r.CurRow)));
    txtCurCol->setText(Numbers::general(int(r.CurCol)));
    txtCurrentPos->setText(Numbers::general(int(r.CurrentPos)));
    txtFirstPos->clear();
    lblCustom->clear();
    typeLayout();
    drawfixture();
}

void frmPallet::collect()
{
    if (filling())
        return;
    PalletRecord &r = pallet();
    r.Custom = optCustom->isChecked();
    r.BeforePallet = txtBefore->text();
    r.AfterPallet = txtAfter->text();
    r.BeforePosition = txtBeforePos->text();
    r.AfterPosition = txtAfterPos->text();
    r.Rows = whole(txtRows);
    r.RowDist = number(txtRowDist);
    r.Cols = whole(txtCols);
    r.ColDist = number(txtColDist);
    r.XOffset = number(txtXOffset);
    r.YOffset = number(txtYOffset);
    r.SkipInput = whole(txtSkipInput);
    r.SkipPositions = txtSkipPos->text();
    r.CurRow = whole(txtCurRow);
    r.CurCol = whole(txtCurCol);
    r.CurrentPos = whole(txtCurrentPos);
    // Every field the operator changes is an edit to keep: closing asks before it is lost.
    edited();
}

void frmPallet::typeLayout()
{
    const bool custom = optCustom->isChecked();
    fraStandard->setVisible(!custom);
    fraCustom->setVisible(custom);
}

void frmPallet::drawfixture()
{
    if (!optCustom->isChecked())
        return;
    const PointPaths::DrawResult r = drawPoints();
    if (r.firstPosition)
        txtFirstPos->setText(*r.firstPosition);
}

#include "process/ui/frmpallet.h"

#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/ui/shell.h"
#include "process/ui/frmfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit *box(QWidget *parent, const char *name)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmPallet::frmPallet(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::pallet(), PointDocuments::pallet(shell.prompts()), parent)
{
    m_lineWidth = int(Numbers::leadingNumber(
        modMain::ReadSetting(SettingKeys::Settings, SettingKeys::LineWidth, SettingKeys::Default::LineWidth)));

    auto *types = new QHBoxLayout;
    optStandard = new QRadioButton(QStringLiteral("Standard"), this);
    optStandard->setObjectName(QStringLiteral("optStandard"));
    optCustom = new QRadioButton(QStringLiteral("Custom"), this);
    optCustom->setObjectName(QStringLiteral("optCustom"));
    lblCustom = new QLabel(this);
    lblCustom->setObjectName(QStringLiteral("lblCustom"));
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
    standard->addRow(QStringLiteral("Current Row"), txtCurRow = box(fraStandard, "txtCurRow"));
    standard->addRow(QStringLiteral("Current Column"), txtCurCol = box(fraStandard, "txtCurCol"));
    body()->addWidget(fraStandard, 1);

    fraCustom = new QGroupBox(QStringLiteral("Custom"), this);
    auto *custom = new QVBoxLayout(fraCustom);
    pic = new PointPicture(fraCustom);
    pic->setObjectName(QStringLiteral("pic"));
    custom->addWidget(pic, 1);
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(new QLabel(QStringLiteral("First Position"), fraCustom));
    customRow->addWidget(txtFirstPos = box(fraCustom, "txtFirstPos"));
    txtFirstPos->setReadOnly(true);
    customRow->addWidget(new QLabel(QStringLiteral("Current Position"), fraCustom));
    customRow->addWidget(txtCurrentPos = box(fraCustom, "txtCurrentPos"));
    chkShowPath = new QCheckBox(QStringLiteral("ShowPath"), fraCustom);
    chkShowPath->setObjectName(QStringLiteral("chkShowPath"));
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    auto *pathRow = new QHBoxLayout;
    cmdManualPath = button(fraCustom, "cmdManualPath", "&Manual Path");
    cmdOffsetPath = button(fraCustom, "cmdOffsetPath", "&Offset Path");
    cmdUndo = button(fraCustom, "cmdUndo", "&Undo Path");
    cmdCancelPath = button(fraCustom, "cmdCancelPath", "&Cancel Path");
    for (QPushButton *b : { cmdManualPath, cmdOffsetPath, cmdUndo, cmdCancelPath })
        pathRow->addWidget(b);
    pathRow->addStretch();
    custom->addLayout(pathRow);
    body()->addWidget(fraCustom, 1);

    auto *fraCommands = new QGroupBox(QStringLiteral("Commands"), this);
    auto *commands = new QFormLayout(fraCommands);
    commands->addRow(QStringLiteral("Before Pallet"), txtBefore = box(fraCommands, "txtBefore"));
    commands->addRow(QStringLiteral("After Pallet"), txtAfter = box(fraCommands, "txtAfter"));
    commands->addRow(QStringLiteral("Before Position"), txtBeforePos = box(fraCommands, "txtBeforePos"));
    commands->addRow(QStringLiteral("After Position"), txtAfterPos = box(fraCommands, "txtAfterPos"));
    body()->addWidget(fraCommands);

    for (QLineEdit *b : findChildren<QLineEdit *>()) {
        if (b == txtFirstPos)
            continue;
        connect(b, &QLineEdit::textEdited, this, [this] { edited(); });
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (!filling())
                collect();
        });
    }
    for (QRadioButton *o : { optStandard, optCustom })
        connect(o, &QRadioButton::clicked, this, [this] {
            collect();
            typeLayout();
            if (optCustom->isChecked())
                drawfixture();
        });
    connect(chkShowPath, &QCheckBox::clicked, this, [this] { drawfixture(); });
    pic->resized = [this] { drawfixture(); };
    // Outside the path mode a click picks nothing.
    pic->clicked = [this](QPointF at) {
        if (m_manual && m_path.click(at))
            drawfixture();
    };
    connect(cmdManualPath, &QPushButton::clicked, this, [this] {
        ManualPathMode(true);
        edited();
    });
    connect(cmdOffsetPath, &QPushButton::clicked, this, [this] {
        const auto dx = m_shell.prompts().input(
            QStringLiteral("X Offset"), QStringLiteral("Offset Pallet File"), QStringLiteral("0"));
        if (!dx)
            return;
        const auto dy = m_shell.prompts().input(
            QStringLiteral("Y Offset"), QStringLiteral("Offset Pallet File"), QStringLiteral("0"));
        if (!dy)
            return;
        offsetPath(*dx, *dy);
    });
    connect(cmdUndo, &QPushButton::clicked, this, [this] {
        if (m_path.undo())
            drawfixture();
    });
    connect(cmdCancelPath, &QPushButton::clicked, this, [this] { ManualPathMode(false); });
    for (QPushButton *b : { cmdSave, cmdSaveAs, cmdDownload })
        connect(b, &QPushButton::pressed, this, [this] { applyPathBeforeSave(); });
    connect(cmdUpload, &QPushButton::pressed, this, [this] { ManualPathMode(false); });
    connect(cmdCancel, &QPushButton::pressed, this, [this] { ManualPathMode(false); });

    setWindowTitle(QStringLiteral("Pallet"));
    ManualPathMode(false);
    start();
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
    if (r.Custom)
        drawfixture();
}

void frmPallet::collect()
{
    PalletRecord &r = pallet();
    auto whole = [](QLineEdit *b) {
        const auto v = Numbers::toInt16(b->text());
        return v ? *v : qint16(0);
    };
    auto number = [](QLineEdit *b) { return Numbers::leadingFloat(b->text()); };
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
    PointPaths::DrawOptions o;
    o.showPath = chkShowPath->isChecked();
    o.pickCross = false;
    o.lineWidth = m_lineWidth;
    o.path = m_manual ? &m_path : nullptr;
    const PointPaths::DrawResult r = pic->redraw(pallet().Points, o);
    lblCustom->setText(r.countLabel);
    if (r.firstPosition)
        txtFirstPos->setText(*r.firstPosition);
}

void frmPallet::ManualPathMode(bool enable)
{
    if (enable)
        m_path.begin(pallet().Points);
    m_manual = enable;
    cmdUndo->setVisible(enable);
    cmdCancelPath->setVisible(enable);
    for (QWidget *w :
        std::initializer_list<QWidget *> { cmbFile, chkShowPath, cmdManualPath, cmdOffsetPath, optStandard, optCustom })
        w->setEnabled(!enable);
    drawfixture();
}

void frmPallet::applyPathBeforeSave()
{
    if (!m_manual)
        return;
    pallet().Points = m_path.apply(modMain::GetUnitsFormat());
    ManualPathMode(false);
}

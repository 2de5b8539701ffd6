#include "process/ui/frmfixture.h"

#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "process/fixtureillustration.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmFixture::frmFixture(Shell &shell, QWidget *parent)
    : PointListWindow(
        shell, ConfigKinds::fixture(), PointDocuments::fixture(shell.prompts()), QStringLiteral("Show Path"), parent)
{
    m_picks = true;

    auto *types = new QHBoxLayout;
    const char *captions[] = { "Clone", "Rotary", "Index", "Custom", "Rotary-Clone" };
    // Groups of their own: radio buttons that share only a parent count the rotary options
    // inside the frames as theirs, and a second click would clear the chosen type.
    auto *typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optType[i]->setObjectName(QStringLiteral("optType%1").arg(i));
        typeGroup->addButton(optType[i], i);
        types->addWidget(optType[i]);
    }
    types->addWidget(lblCustom);
    types->addStretch();
    body()->addLayout(types);

    auto *fields = new QHBoxLayout;
    fraClone = new QGroupBox(QStringLiteral("Clone"), this);
    auto *clone = new QFormLayout(fraClone);
    clone->addRow(QStringLiteral("Rows"), txtRows = box(fraClone, "txtRows"));
    clone->addRow(QStringLiteral("Columns"), txtCols = box(fraClone, "txtCols"));
    clone->addRow(QStringLiteral("Row Distance"), txtRowDist = box(fraClone, "txtRowDist"));
    clone->addRow(QStringLiteral("Column Distance"), txtColDist = box(fraClone, "txtColDist"));
    fraRotary = new QGroupBox(QStringLiteral("Rotary"), this);
    auto *rotary = new QFormLayout(fraRotary);
    rotary->addRow(QStringLiteral("Diameter"), txtDiameter = box(fraRotary, "txtDiameter"));
    rotary->addRow(QStringLiteral("Length"), txtRotaryLength = box(fraRotary, "txtRotaryLength"));
    optRotaryX = new QRadioButton(QStringLiteral("Rotary && X"), fraRotary);
    optRotaryY = new QRadioButton(QStringLiteral("Rotary && Y"), fraRotary);
    auto *rotaryGroup = new QButtonGroup(this);
    rotaryGroup->addButton(optRotaryX);
    rotaryGroup->addButton(optRotaryY);
    rotary->addRow(optRotaryX);
    rotary->addRow(optRotaryY);
    fraIndex = new QGroupBox(QStringLiteral("Index"), this);
    auto *index = new QFormLayout(fraIndex);
    index->addRow(QStringLiteral("No Sides"), txtSides = box(fraIndex, "txtSides"));
    index->addRow(QStringLiteral("Flat Size"), txtFlat = box(fraIndex, "txtFlat"));
    index->addRow(QStringLiteral("Offset X"), txtOffsetX = box(fraIndex, "txtOffsetX"));
    index->addRow(QStringLiteral("Offset Y"), txtOffsetY = box(fraIndex, "txtOffsetY"));
    index->addRow(QStringLiteral("Length"), txtIndexLength = box(fraIndex, "txtIndexLength"));
    fields->addWidget(fraClone);
    fields->addWidget(fraRotary);
    fields->addWidget(fraIndex);

    auto *custom = new QVBoxLayout;
    custom->addWidget(pic, 1);
    labPos = new QLabel(this);
    labPos->setObjectName(QStringLiteral("labPos"));
    chkTemplate = new QCheckBox(QStringLiteral("Template"), this);
    chkTemplate->setObjectName(QStringLiteral("chkTemplate"));
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(labPos);
    customRow->addStretch();
    customRow->addWidget(chkTemplate);
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    cmdGenerate = button(this, "cmdGenerate", "&Generate");
    custom->addLayout(buttonRow({ cmdImport, cmdGenerate, cmdManualPath, cmdUndo, cmdCancelPath }));
    fields->addLayout(custom, 1);
    body()->addLayout(fields, 1);

    fraSkip = new QGroupBox(this);
    auto *skip = new QFormLayout(fraSkip);
    txtSkipPos = box(fraSkip, "txtSkipPos", 128);
    txtSkipPos->setToolTip(QStringLiteral("Skip Positions should be entered as 1,1;2,2;3,3"));
    skip->addRow(QStringLiteral("Skip Positions"), txtSkipPos);
    body()->addWidget(fraSkip);
    fraCommands = new QGroupBox(QStringLiteral("Commands"), this);
    auto *commands = new QFormLayout(fraCommands);
    commands->addRow(QStringLiteral("Start Fixture"), txtStartCommand = box(fraCommands, "txtStartCommand", 500));
    commands->addRow(QStringLiteral("End Fixture"), txtEndCommand = box(fraCommands, "txtEndCommand", 500));
    commands->addRow(QStringLiteral("Start Position"), txtStartPosition = box(fraCommands, "txtStartPosition", 500));
    commands->addRow(QStringLiteral("End Position"), txtEndPosition = box(fraCommands, "txtEndPosition", 500));
    body()->addWidget(fraCommands);

    for (QLineEdit *b : findChildren<QLineEdit *>())
        connect(b, &QLineEdit::textChanged, this, [this] { collect(); });
    for (int i = 0; i < 5; ++i)
        connect(optType[i], &QRadioButton::clicked, this, [this] {
            typeLayout();
            collect();
        });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> { optRotaryX, optRotaryY, chkTemplate })
        connect(b, &QAbstractButton::clicked, this, [this] { collect(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { askGenerate(); });
    m_lockedInPath << chkTemplate << cmdGenerate;
    for (QRadioButton *o : optType)
        m_lockedInPath << o;

    setWindowTitle(QStringLiteral("Fixture"));
    ManualPathMode(false);
    for (const auto &[field, box] : { std::pair { "Rows", txtRows }, { "Columns", txtCols }, { "No Sides", txtSides } })
        checkWholeBox(QLatin1String(field), box);
    for (const auto &[field, box] :
        { std::pair { "Row Distance", txtRowDist }, { "Column Distance", txtColDist }, { "Diameter", txtDiameter },
            { "Flat Size", txtFlat }, { "Offset X", txtOffsetX }, { "Offset Y", txtOffsetY } })
        checkNumberBox(QLatin1String(field), box);
    // Only the length of the type chosen is written.
    checkNumberBox(QStringLiteral("Length"), txtRotaryLength,
        [this] { return type() == FixtureRecord::Rotary || type() == FixtureRecord::RotaryClone; });
    checkNumberBox(QStringLiteral("Length"), txtIndexLength, [this] { return type() == FixtureRecord::Index; });
    start();
    openOn(modMain::ReadSetting(SettingKeys::Settings, QStringLiteral("Fixture")));
}

int frmFixture::type() const
{
    for (int i = 0; i < 5; ++i)
        if (optType[i]->isChecked())
            return i;
    return 0;
}

void frmFixture::askGenerate()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Generate Custom Fixture"));
    auto *form = new QFormLayout(&dialog);
    PointPaths::GridBoxes defaults;
    QLineEdit *boxes[6];
    const char *labels[] = { "Offset X", "Offset Y", "Rows", "Columns", "Row Distance", "Column Distance" };
    QString *values[] = { &defaults.offsetX, &defaults.offsetY, &defaults.rows, &defaults.cols, &defaults.rowDist,
        &defaults.colDist };
    for (int i = 0; i < 6; ++i)
        form->addRow(QString::fromLatin1(labels[i]), boxes[i] = new QLineEdit(*values[i], &dialog));
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("&Generate"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < 6; ++i)
        *values[i] = boxes[i]->text();
    generate(defaults);
}

void frmFixture::generate(const PointPaths::GridBoxes &boxes)
{
    const PointPaths::GridResult grid = PointPaths::generateGrid(boxes);
    if (!grid.error.isEmpty()) {
        m_shell.prompts().show(grid.error);
        return;
    }
    fixture().Points = grid.points;
    fixture().CustomCounter = 0;
    // A new list is a change to keep: closing asks before it is lost.
    edited();
    drawfixture();
}

void frmFixture::showContent()
{
    const FixtureRecord &r = fixture();
    const int t = r.FixtureType >= 0 && r.FixtureType <= 4 ? r.FixtureType : 0;
    optType[t]->setChecked(true);
    auto general = [](float v) { return Numbers::general(v); };
    txtRows->setText(Numbers::general(int(r.Rows)));
    txtCols->setText(Numbers::general(int(r.Cols)));
    txtRowDist->setText(general(r.RowDist));
    txtColDist->setText(general(r.ColDist));
    txtDiameter->setText(general(r.Diameter));
    txtSides->setText(Numbers::general(int(r.Sides)));
    txtFlat->setText(general(r.Flat));
    txtOffsetX->setText(general(r.OffsetX));
    txtOffsetY->setText(general(r.OffsetY));
    // "<NEW>" shows 1 in both length boxes; a file shows its Length in both.
    const QString length = document().isNew() ? QStringLiteral("1") : general(r.Length);
    txtRotaryLength->setText(length);
    txtIndexLength->setText(length);
    txtSkipPos->setText(r.SkipPositions);
    txtStartCommand->setText(r.StartFixture);
    txtEndCommand->setText(r.EndFixture);
    txtStartPosition->setText(r.StartPosition);
    txtEndPosition->setText(r.EndPosition);
    chkTemplate->setChecked(r.Template);
    (r.RotaryY ? optRotaryY : optRotaryX)->setChecked(true);
    if (document().isNew())
        optRotaryY->setChecked(true);
    m_selected = 0;
    lblCustom->clear();
    typeLayout();
}

void frmFixture::collect()
{
    if (filling())
        return;
    FixtureRecord &r = fixture();
    const int t = type();
    r.FixtureType = qint16(t);
    r.Rows = whole(txtRows);
    r.Cols = whole(txtCols);
    r.Sides = whole(txtSides);
    r.Diameter = number(txtDiameter);
    r.RowDist = number(txtRowDist);
    r.ColDist = number(txtColDist);
    r.Flat = number(txtFlat);
    r.OffsetX = number(txtOffsetX);
    r.OffsetY = number(txtOffsetY);
    r.Length = t == FixtureRecord::Rotary || t == FixtureRecord::RotaryClone ? number(txtRotaryLength)
        : t == FixtureRecord::Index                                          ? number(txtIndexLength)
                                                                             : 0.0f;
    r.SkipPositions = txtSkipPos->text();
    r.StartFixture = txtStartCommand->text();
    r.EndFixture = txtEndCommand->text();
    r.StartPosition = txtStartPosition->text();
    r.EndPosition = txtEndPosition->text();
    r.Template = chkTemplate->isChecked();
    r.RotaryY = optRotaryY->isChecked();
    // Every field the operator changes is an edit to keep: closing asks before it is lost.
    edited();
}

void frmFixture::typeLayout()
{
    const int t = type();
    const bool custom = t == FixtureRecord::Custom;
    fraClone->setVisible(t == FixtureRecord::Clone || t == FixtureRecord::RotaryClone);
    fraRotary->setVisible(t == FixtureRecord::Rotary || t == FixtureRecord::RotaryClone);
    optRotaryX->setVisible(t == FixtureRecord::RotaryClone);
    optRotaryY->setVisible(t == FixtureRecord::RotaryClone);
    fraIndex->setVisible(t == FixtureRecord::Index);
    fraSkip->setVisible(t == FixtureRecord::Clone || t == FixtureRecord::RotaryClone);
    for (QWidget *w :
        std::initializer_list<QWidget *> { chkTemplate, cmdImport, cmdGenerate, cmdManualPath, chkShowPath, labPos })
        w->setVisible(custom);
    if (custom) {
        pic->setMinimumSize(240, 180);
        pic->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // The type's illustration keeps its own size.
        pic->setFixedSize(Twips::toPixels(1215, logicalDpiX()), Twips::toPixels(1155, logicalDpiY()));
    }
    // Only Rotary-Clone turns with Y.
    if (t != FixtureRecord::RotaryClone)
        optRotaryX->setChecked(true);
    drawfixture();
}

void frmFixture::drawfixture()
{
    lblCustom->clear();
    if (type() != FixtureRecord::Custom) {
        QImage picture(pic->size(), QImage::Format_RGB32);
        ImageCanvas canvas(picture);
        FixtureIllustration::draw(canvas, type(), picture.width(), picture.height());
        pic->showPicture(picture);
        return;
    }
    const PointPaths::DrawResult r = drawPoints();
    labPos->setVisible(!manualPath());
    labPos->setText(r.pickedLabel);
}

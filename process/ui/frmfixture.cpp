/*
 * Edits a fixture: its type, the values that go with the type, and the points of a custom one.
 * Table fields report edits through FieldRows, while the type, the axis and the second length box
 * go through collect(), which writes the values that depend on the type; both ways do nothing
 * while filling() is true. typeLayout() shows the frames of the chosen type and ends in
 * drawfixture(), which draws an illustration or the points. showContent() goes the other way, from
 * the document to the controls, and finishes with the same layout step.
 */
#include "process/ui/frmfixture.h"

#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "process/fixtureillustration.h"
#include "process/ui/fieldrows.h"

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
    const FieldTable &table = FixtureFile::table();

    // The type is the table's first field, shown as five option buttons with the point count.
    auto *typeRow = new QWidget(this);
    auto *types = new QHBoxLayout(typeRow);
    types->setContentsMargins(0, 0, 0, 0);
    const char *captions[] = { "Clone", "Rotary", "Index", "Custom", "Rotary-Clone" };
    // Groups of their own: radio buttons that share only a parent count the rotary options
    // inside the frames as theirs, and a second click would clear the chosen type.
    auto *typeGroup = new QButtonGroup(this);
    // The button's position is the type number that type() returns and collect() stores, so the
    // captions must keep this order.
    for (int i = 0; i < 5; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(captions[i]), typeRow);
        optType[i]->setObjectName(QStringLiteral("optType%1").arg(i));
        typeGroup->addButton(optType[i], i);
        types->addWidget(optType[i]);
    }
    types->addWidget(lblCustom);
    types->addStretch();
    // The rotary axis: two option buttons in the rotary frame.
    auto *axisRow = new QWidget(this);
    auto *axis = new QVBoxLayout(axisRow);
    axis->setContentsMargins(0, 0, 0, 0);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    optRotaryX = new QRadioButton(QStringLiteral("Rotary && X"), axisRow);
    optRotaryY = new QRadioButton(QStringLiteral("Rotary && Y"), axisRow);
    auto *rotaryGroup = new QButtonGroup(this);
    rotaryGroup->addButton(optRotaryX);
    rotaryGroup->addButton(optRotaryY);
    axis->addWidget(optRotaryX);
    axis->addWidget(optRotaryY);
    const int axisField = table.indexOf(QStringLiteral("optRotaryY"));
    // Two table fields get containers of radio buttons in place of the usual control. FieldRows
    // does not listen to controls given to it, so the buttons are connected further down. The axis
    // is a single field, named after the Y button, although two buttons show it.
    m_rows = new FieldRows(table, this, [typeRow, axisRow, axisField](int index) -> QWidget * {
        return index == FixtureFile::TypeField ? typeRow : index == axisField ? axisRow : nullptr;
    });
    // The type row leaves its place in the rows to stand above the frames.
    body()->addWidget(m_rows->release(FixtureFile::TypeField));

    auto field = [this](const char *name) { return m_rows->control<QLineEdit>(name); };
    txtRows = field("txtRows");
    txtCols = field("txtCols");
    txtRowDist = field("txtRowDist");
    txtColDist = field("txtColDist");
    txtDiameter = field("txtDiameter");
    txtRotaryLength = field("txtRotaryLength");
    txtSides = field("txtSides");
    txtFlat = field("txtFlat");
    txtOffsetX = field("txtOffsetX");
    txtOffsetY = field("txtOffsetY");
    txtSkipPos = field("txtSkipPos");
    txtSkipPos->setMaxLength(128);
    txtSkipPos->setToolTip(QStringLiteral("Skip Positions should be entered as 1,1;2,2;3,3"));
    txtStartCommand = field("txtStartCommand");
    txtEndCommand = field("txtEndCommand");
    txtStartPosition = field("txtStartPosition");
    txtEndPosition = field("txtEndPosition");
    for (QLineEdit *command : { txtStartCommand, txtEndCommand, txtStartPosition, txtEndPosition })
        command->setMaxLength(500);
    chkTemplate = m_rows->control<QCheckBox>("chkTemplate");
    // Both length boxes show the one length; which of them is saved depends on the type.
    txtIndexLength = box(this, "txtIndexLength");
    m_rows->addRow(QStringLiteral("Index"), QStringLiteral("Length"), txtIndexLength);

    auto *fields = new QHBoxLayout;
    fraClone = m_rows->frame(QStringLiteral("Clone"));
    fraRotary = m_rows->frame(QStringLiteral("Rotary"));
    fraIndex = m_rows->frame(QStringLiteral("Index"));
    fields->addWidget(fraClone);
    fields->addWidget(fraRotary);
    fields->addWidget(fraIndex);

    auto *custom = new QVBoxLayout;
    custom->addWidget(pic, 1);
    labPos = new QLabel(this);
    labPos->setObjectName(QStringLiteral("labPos"));
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(labPos);
    customRow->addStretch();
    customRow->addWidget(m_rows->release(table.indexOf(QStringLiteral("chkTemplate"))));
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    cmdGenerate = button(this, "cmdGenerate", "&Generate");
    custom->addLayout(buttonRow({ cmdImport, cmdGenerate, cmdManualPath, cmdUndo, cmdCancelPath }));
    fields->addLayout(custom, 1);
    body()->addLayout(fields, 1);

    fraSkip = m_rows->frame(QStringLiteral("Skip"));
    // Only the visible title is cleared; frame() looks names up in its own map, not by title.
    fraSkip->setTitle(QString());
    body()->addWidget(fraSkip);
    fraCommands = m_rows->frame(QStringLiteral("Commands"));
    body()->addWidget(fraCommands);

    // Every field the operator changes is an edit to keep: closing asks before it is lost.
    m_rows->edited = [this](int index, const QString &typed) {
        if (filling())
            return;
        doc().edit([&](FieldsAndPoints &f) { f.values[index] = typed; });
        // Runs after the raw text is stored, so the type has the last word: a rotary length is
        // replaced by "0" under a type that has no length.
        collect();
    };
    // This box belongs to no table field, so the callback above never hears of it.
    connect(txtIndexLength, &QLineEdit::textChanged, this, [this] { collect(); });
    for (int i = 0; i < 5; ++i)
        connect(optType[i], &QRadioButton::clicked, this, [this] {
            // The layout comes first because it may move the axis back to X, and collect() must
            // store the axis as it then stands.
            typeLayout();
            collect();
        });
    for (QRadioButton *b : { optRotaryX, optRotaryY })
        connect(b, &QAbstractButton::clicked, this, [this] { collect(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { askGenerate(); });
    m_lockedInPath << chkTemplate << cmdGenerate;
    for (QRadioButton *o : optType)
        m_lockedInPath << o;

    setWindowTitle(QStringLiteral("Fixture"));
    ManualPathMode(false);
    start();
    openOn(modMain::ReadSetting(SettingKeys::Settings, QStringLiteral("Fixture")));
}

// With no button checked the answer is 0, Clone.
int frmFixture::type() const
{
    for (int i = 0; i < 5; ++i)
        if (optType[i]->isChecked())
            return i;
    return 0;
}

// Asks for the six grid numbers and keeps the dialog open until generate() accepts them or the
// operator cancels. The handlers refer to local variables, which is sound because exec() does not
// return before the dialog closes.
void frmFixture::askGenerate()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmGenerateCustom"));
    dialog.setWindowTitle(QStringLiteral("Generate Custom Fixture"));
    auto *form = new QFormLayout(&dialog);
    PointPaths::GridBoxes typed;
    QLineEdit *boxes[6];
    const char *labels[] = { "Offset X", "Offset Y", "Rows", "Columns", "Row Distance", "Column Distance" };
    const char *names[] = { "txtOffsetX", "txtOffsetY", "txtRows", "txtCols", "txtRowDist", "txtColDist" };
    // Points into typed, so copying the boxes' texts fills the struct handed to generate().
    // Labels, names and values must stay in the same order, which is also the numbering of the
    // refused box: 2 puts the cursor in Rows.
    QString *values[] = { &typed.offsetX, &typed.offsetY, &typed.rows, &typed.cols, &typed.rowDist, &typed.colDist };
    for (int i = 0; i < 6; ++i) {
        form->addRow(QString::fromLatin1(labels[i]), boxes[i] = new QLineEdit(*values[i], &dialog));
        boxes[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("&Generate"), QDialogButtonBox::AcceptRole)->setDefault(true);
    // The boxes are checked before the dialog closes: a refused one keeps what was typed, and
    // the operator mends it in the box the message names.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        for (int i = 0; i < 6; ++i)
            *values[i] = boxes[i]->text();
        int refused = -1;
        if (generate(typed, &refused)) {
            dialog.accept();
        } else if (refused >= 0 && refused < 6) {
            boxes[refused]->setFocus();
            boxes[refused]->selectAll();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Wide enough for its caption beside the title bar's buttons.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) * 2);
    dialog.exec();
}

// Builds the grid before touching the document, so a refusal shows its message and leaves the
// existing points alone. On success the new points replace the old ones rather than joining them,
// and CustomCounter goes back to "0". refusedBox may be null when the caller has no box to point
// at.
bool frmFixture::generate(const PointPaths::GridBoxes &boxes, int *refusedBox)
{
    const PointPaths::GridResult grid = PointPaths::generateGrid(boxes);
    if (!grid.error.isEmpty()) {
        m_shell.prompts().show(grid.error);
        if (refusedBox)
            *refusedBox = grid.box;
        return false;
    }
    doc().edit([&](FieldsAndPoints &f) {
        f.Points = grid.points;
        f.values[FixtureFile::table().indexOf(QStringLiteral("CustomCounter"))] = QStringLiteral("0");
    });
    drawfixture();
    return true;
}

void frmFixture::showContent()
{
    const QStringList &values = fixture().values;
    // Text that is no number reads as 0, and a number outside 0 to 4, such as 7, also selects
    // Clone.
    const int stored = values.value(FixtureFile::TypeField).toInt();
    optType[stored >= 0 && stored <= 4 ? stored : 0]->setChecked(true);
    // Must come before the lengths are set, since the length of an existing file is read back from
    // the rotary box filled here.
    m_rows->show(values);
    // "<NEW>" shows 1 in both length boxes; a file shows its Length in both.
    const QString length = document().isNew() ? QStringLiteral("1") : txtRotaryLength->text();
    txtRotaryLength->setText(length);
    txtIndexLength->setText(length);
    // Y is chosen for a new fixture or a stored "True". typeLayout() below still falls back to X
    // unless the type is Rotary-Clone.
    const bool turnsWithY
        = values.value(FixtureFile::table().indexOf(QStringLiteral("optRotaryY"))) == QLatin1String("True");
    (turnsWithY || document().isNew() ? optRotaryY : optRotaryX)->setChecked(true);
    m_selected = 0;
    lblCustom->clear();
    typeLayout();
}

// Writes the type, the length and the axis from the controls into the document. Both length boxes
// share one field: with "12" in the index box, Index stores "12", Rotary stores the rotary box's
// text instead, and Clone or Custom stores "0".
void frmFixture::collect()
{
    if (filling())
        return;
    const FieldTable &table = FixtureFile::table();
    const int t = type();
    doc().edit([&](FieldsAndPoints &f) {
        QStringList &values = f.values;
        values[FixtureFile::TypeField] = QString::number(t);
        // Only the length of the type chosen is written.
        values[table.indexOf(QStringLiteral("txtRotaryLength"))]
            = t == FixtureRecord::Rotary || t == FixtureRecord::RotaryClone ? txtRotaryLength->text()
            : t == FixtureRecord::Index                                     ? txtIndexLength->text()
                                                                            : QStringLiteral("0");
        // One true-or-false field stands for the pair of buttons; X is stored as false.
        values[table.indexOf(QStringLiteral("optRotaryY"))] = FieldText::fromBoolean(optRotaryY->isChecked());
    });
}

// Shows what the chosen type needs and hides the rest. Rotary-Clone combines the clone and rotary
// frames and is the only type with a choice of axis.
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
        // Lifts the limits that setFixedSize() left behind, so the point picture can grow with the
        // window again.
        pic->setMinimumSize(240, 180);
        pic->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // The type's illustration keeps its own size.
        pic->setFixedSize(Twips::toPixels(1215, logicalDpiX()), Twips::toPixels(1155, logicalDpiY()));
    }
    // Only Rotary-Clone turns with Y.
    if (t != FixtureRecord::RotaryClone)
        optRotaryX->setChecked(true);
    // Comes last because the illustration is drawn at the size the picture area has just been
    // given.
    drawfixture();
}

void frmFixture::drawfixture()
{
    lblCustom->clear();
    if (type() != FixtureRecord::Custom) {
        // The image matches the picture area's current size, and the drawing is scaled to that
        // width and height.
        QImage picture(pic->size(), QImage::Format_RGB32);
        ImageCanvas canvas(picture);
        FixtureIllustration::draw(canvas, type(), picture.width(), picture.height());
        pic->showPicture(picture);
        return;
    }
    const PointPaths::DrawResult r = drawPoints();
    // typeLayout() has already shown this label for a custom fixture; a path being entered by hand
    // hides it again.
    labPos->setVisible(!manualPath());
    labPos->setText(r.pickedLabel);
}

#include "process/ui/frmfixture.h"

#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/shell.h"
#include "gcode/drawingimport.h"
#include "gcode/ui/frmimport.h"
#include "process/pointimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PointPicture::PointPicture(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
}

PointPaths::DrawResult PointPicture::redraw(const QStringList &points, const PointPaths::DrawOptions &options)
{
    m_image = QImage();
    m_view.reset();
    PointPaths::DrawResult out;
    const auto area = PointPaths::drawArea(points, width(), height());
    if (area) {
        m_view = PointPaths::View { *area, double(width()), double(height()) };
        m_image = QImage(size(), QImage::Format_RGB32);
        ImageCanvas canvas(m_image);
        out = PointPaths::draw(canvas, points, *m_view, options);
    }
    update();
    return out;
}

void PointPicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter(this).drawImage(0, 0, m_image);
}

void PointPicture::mousePressEvent(QMouseEvent *event)
{
    // Without points there is no area: the click lies nowhere near a point.
    const QPointF units = m_view ? m_view->toUnits(event->position()) : QPointF(1e9, 1e9);
    if (clicked)
        clicked(units);
}

void PointPicture::resizeEvent(QResizeEvent *)
{
    if (resized)
        resized();
}

namespace {

QLineEdit *box(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmFixture::frmFixture(Shell &shell, QWidget *parent)
    : NamedFileWindow(shell, ConfigKinds::fixture(), PointDocuments::fixture(shell.prompts()), parent)
{
    m_lineWidth = int(Numbers::leadingNumber(
        modMain::ReadSetting(SettingKeys::Settings, SettingKeys::LineWidth, SettingKeys::Default::LineWidth)));

    auto *types = new QHBoxLayout;
    const char *captions[] = { "Clone", "Rotary", "Index", "Custom", "Rotary-Clone" };
    for (int i = 0; i < 5; ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optType[i]->setObjectName(QStringLiteral("optType%1").arg(i));
        types->addWidget(optType[i]);
    }
    lblCustom = new QLabel(this);
    lblCustom->setObjectName(QStringLiteral("lblCustom"));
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
    pic = new PointPicture(this);
    pic->setObjectName(QStringLiteral("pic"));
    custom->addWidget(pic, 1);
    labPos = new QLabel(this);
    labPos->setObjectName(QStringLiteral("labPos"));
    chkShowPath = new QCheckBox(QStringLiteral("Show Path"), this);
    chkShowPath->setObjectName(QStringLiteral("chkShowPath"));
    chkTemplate = new QCheckBox(QStringLiteral("Template"), this);
    chkTemplate->setObjectName(QStringLiteral("chkTemplate"));
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(labPos);
    customRow->addStretch();
    customRow->addWidget(chkTemplate);
    customRow->addWidget(chkShowPath);
    custom->addLayout(customRow);
    auto *pathRow = new QHBoxLayout;
    cmdImport = button(this, "cmdImport", "&Import");
    cmdGenerate = button(this, "cmdGenerate", "&Generate");
    cmdManualPath = button(this, "cmdManualPath", "&Manual Path");
    cmdUndo = button(this, "cmdUndo", "&Undo Path");
    cmdCancelPath = button(this, "cmdCancelPath", "&Cancel Path");
    for (QPushButton *b : { cmdImport, cmdGenerate, cmdManualPath, cmdUndo, cmdCancelPath })
        pathRow->addWidget(b);
    pathRow->addStretch();
    custom->addLayout(pathRow);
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

    // The boxes whose edits count as changes; the command texts of the fixture and the
    // length boxes are taken on save without asking on close.
    for (QLineEdit *b : { txtRows, txtCols, txtRowDist, txtColDist, txtDiameter, txtSides, txtFlat, txtOffsetX,
             txtOffsetY, txtSkipPos, txtStartPosition, txtEndPosition })
        connect(b, &QLineEdit::textEdited, this, [this] { edited(); });
    for (QLineEdit *b : findChildren<QLineEdit *>())
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (!filling())
                collect();
        });
    for (int i = 0; i < 5; ++i)
        connect(optType[i], &QRadioButton::clicked, this, [this] {
            typeLayout();
            collect();
        });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> { optRotaryX, optRotaryY, chkTemplate })
        connect(b, &QAbstractButton::clicked, this, [this] { collect(); });
    connect(chkShowPath, &QCheckBox::clicked, this, [this] { drawfixture(); });
    pic->resized = [this] { drawfixture(); };
    pic->clicked = [this](QPointF at) {
        if (m_manual) {
            if (m_path.click(at)) {
                m_selected = -1;
                drawfixture();
            }
            return;
        }
        m_selected = PointPaths::pickNearest(fixture().Points, at);
        drawfixture();
    };
    connect(cmdGenerate, &QPushButton::clicked, this, [this] {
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
    });
    connect(cmdImport, &QPushButton::clicked, this, [this] {
        Prompts::FileRequest request;
        request.filter = QStringLiteral("Import Files|*.plt;*.dxf|HPGL Files|*.plt|DXF Files|*.dxf|All Files|*.*");
        request.defaultExt = QStringLiteral("plt");
        request.owner = this;
        const QString path = m_shell.prompts().openFile(request);
        if (path.isEmpty())
            return;
        frmImport dialog(m_shell.prompts(), this);
        dialog.Label1->setText(QStringLiteral("Filename: ") + path);
        dialog.chkY->setChecked(true);
        dialog.chkYtext->setChecked(DrawingImport::typeOf(path) == QLatin1String("DXF"));
        for (QWidget *w : std::initializer_list<QWidget *> {
                 dialog.optToolViewer, dialog.optEditor, dialog.chkXtext, dialog.chkYtext, dialog.chkImportAll })
            w->hide();
        dialog.exec();
        if (!dialog.bImportOk)
            return;
        importFrom(path, dialog.settings);
    });
    connect(cmdManualPath, &QPushButton::clicked, this, [this] {
        ManualPathMode(true);
        edited();
    });
    connect(cmdUndo, &QPushButton::clicked, this, [this] {
        if (m_path.undo())
            drawfixture();
    });
    connect(cmdCancelPath, &QPushButton::clicked, this, [this] { ManualPathMode(false); });
    // Save, Save As and Download take the path in its clicked order; Upload drops it.
    for (QPushButton *b : { cmdSave, cmdSaveAs, cmdDownload })
        connect(b, &QPushButton::pressed, this, [this] { applyPathBeforeSave(); });
    connect(cmdUpload, &QPushButton::pressed, this, [this] { ManualPathMode(false); });
    connect(cmdCancel, &QPushButton::pressed, this, [this] { ManualPathMode(false); });

    setWindowTitle(QStringLiteral("Fixture"));
    ManualPathMode(false);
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

void frmFixture::importFrom(const QString &path, const ImportSettings &settings)
{
    m_shell.transferScreens().showWait(QStringLiteral("Importing ") + path + QStringLiteral("\r\n\r\nPlease Wait ..."));
    const auto points = PointImport::importPoints(path, settings);
    m_shell.transferScreens().closeWait();
    if (!points) {
        m_shell.prompts().show(points.error());
        if (points.error() != QLatin1String("Unknown File Format"))
            m_shell.prompts().show(QStringLiteral("Import Failed"));
        return;
    }
    fixture().Points = *points;
    // Imported points are an edit to keep: closing asks before they are lost.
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
    FixtureRecord &r = fixture();
    const int t = type();
    r.FixtureType = qint16(t);
    auto number = [](QLineEdit *b) { return Numbers::leadingFloat(b->text()); };
    auto whole = [](QLineEdit *b) {
        const auto v = Numbers::toInt16(b->text());
        return v ? *v : qint16(0);
    };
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
    for (QWidget *w : std::initializer_list<QWidget *> {
             chkTemplate, cmdImport, cmdGenerate, cmdManualPath, chkShowPath, pic, labPos })
        w->setVisible(custom);
    // Only Rotary-Clone turns with Y.
    if (t != FixtureRecord::RotaryClone)
        optRotaryX->setChecked(true);
    drawfixture();
}

void frmFixture::drawfixture()
{
    lblCustom->clear();
    if (type() != FixtureRecord::Custom)
        return;
    PointPaths::DrawOptions o;
    o.showPath = chkShowPath->isChecked();
    o.selected = m_selected;
    o.lineWidth = m_lineWidth;
    o.path = m_manual ? &m_path : nullptr;
    const PointPaths::DrawResult r = pic->redraw(fixture().Points, o);
    lblCustom->setText(r.countLabel);
    labPos->setVisible(!m_manual);
    labPos->setText(r.pickedLabel);
}

void frmFixture::ManualPathMode(bool enable)
{
    if (enable)
        m_path.begin(fixture().Points);
    m_manual = enable;
    cmdUndo->setVisible(enable);
    cmdCancelPath->setVisible(enable);
    for (QWidget *w :
        std::initializer_list<QWidget *> { cmbFile, chkTemplate, chkShowPath, cmdImport, cmdGenerate, cmdManualPath })
        w->setEnabled(!enable);
    for (QRadioButton *o : optType)
        o->setEnabled(!enable);
    drawfixture();
}

void frmFixture::applyPathBeforeSave()
{
    if (!m_manual)
        return;
    fixture().Points = m_path.apply(modMain::GetUnitsFormat());
    ManualPathMode(false);
}

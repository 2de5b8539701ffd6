/*
 * Builds the tool calibration page and shows the parts of it that fit the current choices. Plain
 * fields go straight through the binder, while the manual or automatic pair uses a custom binding
 * and reports clicks with edit(). chooseManual() decides whether the automatic part is visible,
 * and within it modeChosen() swaps the tool grid for the Skip Z box in XYZ mode. One
 * GridCellEditor serves the grid and leaves opening to gridClick(). The grid and its editor must
 * exist before the mode buttons are connected and bound, because modeChosen() uses both.
 */
#include "setup/ui/uccalibratetool.h"

#include "core/twips.h"
#include "core/ui/gridcelleditor.h"
#include "setup/setupeditor.h"
#include "setup/ui/formtext.h"
#include "setup/ui/setupbinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using SetupForms::S;

namespace {

const QString CalibratePrefix = QStringLiteral("ucCalibrateTool1.");
// Row 0 of the grid is the heading, so LastRow is also the number of tool rows. LastColumn counts
// from 0 and gives six columns; the headings, properties and widths arrays need one entry for
// each.
constexpr int LastRow = 32;
constexpr int LastColumn = 5;

} // namespace

ucCalibrateTool::ucCalibrateTool(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent)
    : QWidget(parent)
    , m_binder(binder)
{
    setObjectName(S("ucCalibrateTool1"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QGroupBox(S("Calibrate Tool"), this);
    frame->setObjectName(S("fraCalibrateTool"));
    page->addWidget(frame);
    auto *inside = new QVBoxLayout(frame);

    // The parts sit in bare widgets inside the one group box, with their own margins cleared so
    // that they line up. Having a widget of its own lets the automatic part be hidden as a whole.
    SetupFrame top(binder, new QWidget(frame));
    top.grid()->setContentsMargins(0, 0, 0, 0);
    top.check(0, 0, S("Enable Calibrate Tool"), S("chkEnableCalibrate"), CalibratePrefix + "g_chkEnableCalibrate");
    top.check(
        0, 1, S("Force Calibrate before Origin"), S("chkForceCalibrate"), CalibratePrefix + "g_chkForceCalibrate");
    optManual = new QRadioButton(S("Manual Calibrate"), top.widget());
    optManual->setObjectName(S("optManual"));
    optAuto = new QRadioButton(S("Auto Calibrate"), top.widget());
    optAuto->setObjectName(S("optAuto"));
    // Makes the two buttons exclude each other. The mode buttons further down have another parent,
    // fraAuto, and form a separate set, so picking a mode leaves this choice alone.
    auto *choice = new QButtonGroup(this);
    choice->addButton(optManual);
    choice->addButton(optAuto);
    top.grid()->addWidget(optManual, 1, 0, 1, 2);
    top.grid()->addWidget(optAuto, 1, 2, 1, 2);
    inside->addWidget(top.widget());

    SetupFrame manual(binder, new QWidget(frame));
    fraManual = manual.widget();
    fraManual->setObjectName(S("fraManual"));
    manual.grid()->setContentsMargins(0, 0, 0, 0);
    manual.field(0, 0, S("txtProbeThick"), CalibratePrefix + "g_txtProbeThick");
    manual.label(0, 2, units.dist, S("LabDist10"));
    manual.text(1, 0, S("Before Calibrate"), S("txtBeforeCalibrate"), CalibratePrefix + "g_txtBeforeCalibrate");
    manual.text(2, 0, S("After Calibrate"), S("txtAfterCalibrate"), CalibratePrefix + "g_txtAfterCalibrate");
    manual.field(3, 0, S("txtCalibrateInput"), CalibratePrefix + "g_txtCalibrateInput");
    manual
        .check(3, 2, S("Normal Alt Input"), S("chkNormalCalibrateInput"), CalibratePrefix + "g_chkNormalCalibrateInput")
        ->setLayoutDirection(Qt::RightToLeft);
    // Column 1 holds the text boxes, so the spare width goes to them.
    manual.grid()->setColumnStretch(1, 1);
    inside->addWidget(fraManual);

    // fraAuto does not exist yet, so the box starts under frame. Adding it to the automatic part's
    // grid below makes it a child of fraAuto, and it then disappears with that part.
    chkSkipZ = new QCheckBox(S("Skip Z"), frame);
    chkSkipZ->setObjectName(S("chkSkipZ"));
    binder.bind(chkSkipZ, CalibratePrefix + "g_chkSkipZ");

    SetupFrame automatic(binder, new QWidget(frame));
    fraAuto = automatic.widget();
    fraAuto->setObjectName(S("fraAuto"));
    automatic.grid()->setContentsMargins(0, 0, 0, 0);
    QList<QRadioButton *> modes;
    // In the order of the field's codes: 0 Z modifiers, 1 XYZ, 2 XY modifiers.
    const char *const modeNames[][2] = { { "optZModifiers", "Calibrate Z Modifiers" }, { "optXYZ", "Calibrate XYZ" },
        { "optXYZModifiers", "Calibrate XY Modifiers" } };
    // The order on screen differs from the codes: XYZ, code 1, is leftmost, Z modifiers, code 0,
    // starts at column 2 and XY modifiers, code 2, at column 4. The field stores the index in
    // modes, so a change of layout belongs here and not in modeNames.
    const int modeColumns[] = { 2, 0, 4 };
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(S(modeNames[i][1]), fraAuto);
        option->setObjectName(S(modeNames[i][0]));
        automatic.grid()->addWidget(option, 0, modeColumns[i], 1, 2);
        modes << option;
    }
    optXYZ = modes[1];
    automatic.field(1, 0, S("txtCalX"), CalibratePrefix + "g_txtCalX");
    automatic.label(1, 2, units.dist, S("labDist8"));
    automatic.field(2, 0, S("txtCalY"), CalibratePrefix + "g_txtCalY");
    automatic.label(2, 2, units.dist, S("labDist9"));
    // Pair 2 takes columns 4 and 5, which leaves column 6 for the unit.
    automatic.field(1, 2, S("txtSensorHeight"), CalibratePrefix + "g_txtSensorHeight");
    automatic.label(1, 6, units.dist, S("labDist12"));
    automatic.field(2, 2, S("txtSensorDist"), CalibratePrefix + "g_txtSensorDist");
    automatic.label(2, 6, units.dist, S("labDist13"));
    automatic.grid()->addWidget(chkSkipZ, 3, 0, 1, 2);
    automatic.check(3, 1, S("Confirm Position"), S("chkConfirmCalibrate"), CalibratePrefix + "g_chkConfirmCalibrate");
    chkCalTool1Zero = automatic.check(
        3, 2, S("Set Tool #1 Zero Height"), S("chkCalTool1Zero"), CalibratePrefix + "g_chkCalTool1Zero");
    chkCalTool1Zero->setLayoutDirection(Qt::RightToLeft);

    grid = new QTableWidget(LastRow + 1, LastColumn + 1, fraAuto);
    grid->setObjectName(S("grid"));
    // The built-in headers are hidden and the headings are ordinary cells in row 0, so the editor
    // is given one fixed row and gridClick() has to deal with row 0.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    const char *const headings[] = { "Tools", "Calib X", "Calib Y", "Z Height", "Before Calibrate", "After Calibrate" };
    const char *const properties[]
        = { "g_txtCalibrateTools", "g_txtToolX", "g_txtToolY", "g_txtToolHeight", "g_txtToolBefore", "g_txtToolAfter" };
    const int widths[] = { 800, 1000, 1000, 1000, 1650, 1650 };
    int total = 0;
    for (int c = 0; c <= LastColumn; ++c) {
        auto *heading = new QTableWidgetItem(S(headings[c]));
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setBackground(palette().button());
        grid->setItem(0, c, heading);
        // Widths are in twips, 1440 to the inch: 1000 twips is about 67 pixels at 96 dpi. The
        // minimum width below adds up the converted values, so it matches the real columns
        // whatever the rounding.
        const int w = Twips::toPixels(widths[c], logicalDpiX());
        grid->setColumnWidth(c, w);
        total += w;
        for (int r = 1; r <= LastRow; ++r) {
            // Field indexes start at 0 and tool rows at 1: row 5, column 3 is bound to
            // "ucCalibrateTool1.g_txtToolHeight(4)", and row 32 uses index 31.
            m_binder.bindCell(grid, r, c, CalibratePrefix + QStringLiteral("%1(%2)").arg(S(properties[c])).arg(r - 1));
            // Relies on bindCell() having put an item into the cell, since item() returns nullptr
            // for an empty one.
            grid->item(r, c)->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
    }
    grid->setMinimumSize(total + 20, 300);
    automatic.grid()->addWidget(grid, 4, 0, 1, 8);
    inside->addWidget(fraAuto, 1);

    GridCellEditor::Config config;
    config.fixedRows = 1;
    // Enter steps to the next cell and Up and Down to the next row, from the text box and
    // from the grid; Up from the first row reaches the heading, which closes the editor.
    config.enter = GridCellEditor::EnterMove::NextColumn;
    config.enterFromGrid = true;
    config.upIntoHeading = true;
    m_editor = new GridCellEditor(grid, config, this);
    m_editor->setCellEditor([](int, int) {
        GridCellEditor::Cell cell;
        cell.selectAll = true;
        return cell;
    });
    m_editor->setOpenHandler([this] { gridClick(); });
    m_editor->matchToGrid();
    // The text box is shared by the cells and is not bound to a field itself, so its length limit
    // is set here and is the same for each column.
    m_editor->textBox()->setMaxLength(38);

    // Neither calibration is chosen until a setup sets one; the field then reads 1.
    m_binder.bindCustom(CalibratePrefix + "g_chkAutoCal", [this] {
        // Zero means manual, any other value automatic. setChecked() does not emit clicked, so
        // showing the field does not write it back through the handlers below.
        if (m_binder.editor().record().number(CalibratePrefix + "g_chkAutoCal") == 0) {
            optManual->setChecked(true);
            chooseManual(true);
        } else if (m_created) {
            // While the constructor runs m_created is false, so a non-zero field leaves both
            // buttons unchecked; a later refresh with the same value selects automatic.
            optAuto->setChecked(true);
            chooseManual(false);
        }
    });
    connect(optManual, &QRadioButton::clicked, this, [this] {
        chooseManual(true);
        m_binder.edit(CalibratePrefix + "g_chkAutoCal", S("0"));
    });
    connect(optAuto, &QRadioButton::clicked, this, [this] {
        chooseManual(false);
        m_binder.edit(CalibratePrefix + "g_chkAutoCal", S("1"));
    });
    for (QRadioButton *option : modes)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // A change of mode switches one button off and another on, and only the one going on
            // counts, so modeChosen() runs once. toggled also fires when code checks a button, so
            // a refreshed field updates the page too.
            if (on)
                modeChosen();
        });
    m_binder.bind(modes, CalibratePrefix + "g_optCalibrate");
    // Binding may change no button and emit nothing, so the first state is set by hand. With no
    // mode checked, the grid shows and Skip Z is hidden.
    modeChosen();
    m_created = true;
}

// The manual part stays visible in both cases; only the automatic part comes and goes.
void ucCalibrateTool::chooseManual(bool manual)
{
    fraManual->show();
    fraAuto->setVisible(!manual);
}

void ucCalibrateTool::modeChosen()
{
    const bool xyz = optXYZ->isChecked();
    // In XYZ mode the grid goes and an open cell editor is closed with it, so no edit carries on
    // in a hidden cell. Skip Z takes over from the Tool #1 box.
    grid->setVisible(!xyz);
    if (xyz)
        m_editor->hide();
    chkCalTool1Zero->setVisible(!xyz);
    chkSkipZ->setVisible(xyz);
}

void ucCalibrateTool::gridClick()
{
    // The heading does not open the editor: an open one is closed and the current cell moves to
    // the first tool in the same column, so (0, 3) becomes (1, 3). The row count check keeps that
    // target inside the grid.
    if (grid->currentRow() == 0) {
        m_editor->hide();
        if (grid->rowCount() >= 2)
            grid->setCurrentCell(1, grid->currentColumn());
        return;
    }
    m_editor->open();
}

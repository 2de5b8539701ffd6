/*
 * Edits tables of named entries, one entry at a time, with a Spec deciding the list, buttons,
 * boxes and rules of each table. showContent() loads the document's rows into m_list; an edit
 * changes the selected record there, and storeEntries() then writes all the records back to the
 * document. After the selection or the set of entries changes, fillList() and showEntry() bring
 * the screen back in line with m_list. The cap and scale functions and the pump constructor call
 * start() once their window is complete.
 */
#include "process/ui/frmentrytable.h"

#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/shell.h"
#include "process/processdocuments.h"
#include "process/torquerule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// m_list is built from m_spec, not from the parameter, which has been moved from by then. This
// depends on m_spec being declared before m_list.
frmEntryTable::frmEntryTable(
    Shell &shell, const MachineFileKind &kind, std::unique_ptr<TableDocument> document, Spec spec, QWidget *parent)
    : MachineFileWindow(shell, kind, std::move(document), parent)
    , m_spec(std::move(spec))
    , m_list(m_spec.noun, m_spec.sorted)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromLatin1(m_spec.nameLabel), this));
    cmbEntries = new QComboBox(this);
    cmbEntries->setObjectName(QLatin1String(m_spec.list));
    cmbEntries->setMinimumContentsLength(20);
    top->addWidget(cmbEntries, 1);
    cmdAdd = new QPushButton(QString::fromLatin1(m_spec.addCaption), this);
    cmdAdd->setObjectName(QLatin1String(m_spec.add));
    cmdDelete = new QPushButton(QString::fromLatin1(m_spec.removeCaption), this);
    cmdDelete->setObjectName(QLatin1String(m_spec.remove));
    top->addWidget(cmdAdd);
    top->addWidget(cmdDelete);
    body()->addLayout(top);

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    int row = 0;
    grid->addWidget(new QLabel(QString::fromLatin1(m_spec.nameBoxLabel), frame), row, 0);
    txtName = new QLineEdit(frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    grid->addWidget(txtName, row++, 1, 1, 2);
    for (const Box &b : std::as_const(m_spec.boxes)) {
        grid->addWidget(new QLabel(QString::fromLatin1(b.label), frame), row, 0);
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QLatin1String(b.control));
        if (b.maxLength > 0)
            edit->setMaxLength(b.maxLength);
        grid->addWidget(edit, row, 1);
        // The slider takes the unit's column, so a unit given for value 0 is not shown beside it.
        if (m_spec.torqueSlider && b.value == 0) {
            sldTorque = new QSlider(Qt::Horizontal, frame);
            sldTorque->setObjectName(QStringLiteral("sldTorque"));
            sldTorque->setRange(0, 100);
            sldTorque->setSingleStep(1);
            sldTorque->setPageStep(10);
            grid->addWidget(sldTorque, row, 2);
        } else if (!b.unit.isEmpty()) {
            grid->addWidget(new QLabel(b.unit, frame), row, 2);
        }
        valueBoxes.append(edit);
        // The handler keeps the value's column, not the box's place on screen; the two differ in
        // the scale table.
        const int value = b.value;
        // textEdited comes only from the operator's typing, not from setText(). valueEdited() has
        // to run first, because it puts the text into the record that tableEdited() then stores.
        connect(edit, &QLineEdit::textEdited, this, [this, value](const QString &text) {
            valueEdited(value, text);
            tableEdited();
        });
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    body()->addWidget(frame, 1);

    connect(cmbEntries, &QComboBox::activated, this, [this](int index) {
        if (filling() || editor().bLoading)
            return;
        m_list.choose(index);
        showEntry();
    });
    // "<New>" has no record to rename; its name is read when Add is clicked. For an entry only the
    // shown item's text changes, without refilling the list at every keystroke.
    connect(txtName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_list.newSelected() || m_dontUpdate)
            return;
        m_list.rename(text);
        cmbEntries->setItemText(m_list.current(), text);
        tableEdited();
        fieldsChanged();
    });
    if (sldTorque) {
        // sliderMoved comes from dragging, not from setValue(), so the slider following the box
        // does not loop back here. setText() does not emit textEdited either, so the record is
        // written directly.
        connect(sldTorque, &QSlider::sliderMoved, this, [this](int position) {
            if (m_dontUpdate || m_list.newSelected())
                return;
            const QString text = QString::number(position);
            box(0)->setText(text);
            m_list.selectedRecord().values[0] = text;
            tableEdited();
        });
    }
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        EntryRow row;
        // A value without a box goes in as empty text, which keeps the later values in their
        // columns.
        for (int v = 0; v < m_spec.values; ++v)
            row.values << (box(v) ? box(v)->text() : QString());
        // A refused Add returns before anything is stored or redrawn, so the typed texts stay for
        // correction.
        if (const Status added = m_list.add(txtName->text(), row); !added) {
            m_shell.prompts().message(added.error());
            return;
        }
        storeEntries();
        fillList();
        showEntry();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        m_list.removeSelected();
        storeEntries();
        fillList();
        showEntry();
    });
}

// Finds a box by value column; the result is null when the table declares no box for it, which
// callers looping over the columns must check.
QLineEdit *frmEntryTable::box(int value) const
{
    for (int i = 0; i < m_spec.boxes.size(); ++i) {
        if (m_spec.boxes[i].value == value)
            return valueBoxes[i];
    }
    return nullptr;
}

void frmEntryTable::showContent()
{
    m_list.setRecords(EntryRowsOf::entries(doc().rows()));
    fillList();
    showEntry();
}

// Stores nothing while the window is being filled or while "<New>" is selected, since what stands
// in the boxes then belongs to no entry.
void frmEntryTable::tableEdited()
{
    if (!filling() && !m_dontUpdate && !m_list.newSelected())
        storeEntries();
}

void frmEntryTable::storeEntries()
{
    doc().setRows(EntryRowsOf::rows(m_list.records()));
}

void frmEntryTable::chooseEntry(const QString &name)
{
    if (m_list.chooseName(name)) {
        fillList();
        showEntry();
    }
}

// The position in the combo box doubles as the index given to m_list.choose() and returned by
// current(), so the items must be added in the order of items().
void frmEntryTable::fillList()
{
    const QSignalBlocker block(cmbEntries);
    cmbEntries->clear();
    for (const auto &item : m_list.items())
        cmbEntries->addItem(item.text, item.index);
    cmbEntries->setCurrentIndex(m_list.current());
}

void frmEntryTable::showEntry()
{
    if (m_list.newSelected()) {
        m_dontUpdate = true;
        txtName->clear();
        for (QLineEdit *b : std::as_const(valueBoxes))
            b->clear();
        if (sldTorque)
            sldTorque->setValue(0);
        m_dontUpdate = false;
    } else {
        // The reference is to the list's own record, so the padding lasts. A cap row with two
        // values gains three empty ones, which makes every index below m_spec.values valid here
        // and in valueEdited().
        EntryRow &row = m_list.selectedRecord();
        while (row.values.size() < m_spec.values)
            row.values << QString();
        txtName->setText(row.Name);
        for (int v = 0; v < m_spec.values; ++v) {
            if (QLineEdit *b = box(v)) {
                // setText() does not emit textEdited, so the rules are called by hand. A value
                // they change is corrected in the record; the document receives it at the next
                // storeEntries().
                b->setText(row.values[v]);
                // Showing an entry runs the change rules, so a stored torque above 100 becomes
                // "100" as soon as the entry is chosen.
                valueEdited(v, row.values[v]);
            }
        }
    }
    UpdateEntryControls();
    fieldsChanged();
}

// Applies the torque rule, if the table has it, and keeps the result in the selected record.
// Typing "150" turns box and record into "100" with the slider at 100; "42.5" stays as typed and
// puts the slider at 42.
void frmEntryTable::valueEdited(int value, const QString &text)
{
    QString stored = text;
    if (m_spec.torqueSlider && value == 0) {
        const TorqueRule rule = TorqueRule::apply(text);
        // Rewritten only when the rule changed the text, because setText() would move the cursor
        // to the end during ordinary typing.
        if (rule.text != text)
            box(0)->setText(rule.text);
        const QSignalBlocker block(sldTorque);
        sldTorque->setValue(rule.slider);
        stored = rule.text;
    }
    if (!m_dontUpdate && !m_list.newSelected())
        m_list.selectedRecord().values[value] = stored;
    fieldsChanged();
}

// Add works only on "<New>" and Delete only on an entry. Unusable value boxes also take the button
// colour, read from the window's palette so that it can be restored.
void frmEntryTable::UpdateEntryControls()
{
    const bool isNew = m_list.newSelected();
    cmdAdd->setEnabled(isNew);
    cmdDelete->setEnabled(!isNew);
    const bool usable = !isNew || m_spec.valuesWhileNew;
    for (QLineEdit *b : std::as_const(valueBoxes)) {
        b->setEnabled(usable);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, palette().color(usable ? QPalette::Base : QPalette::Button));
        b->setPalette(p);
    }
    if (sldTorque)
        sldTorque->setEnabled(usable);
}

namespace { } // namespace

frmEntryTable *newCapWindow(Shell &shell, QWidget *parent)
{
    // The setting only labels the boxes; no value is converted. With "mm", Height shows "mm" and
    // Pitch "mm / Rev".
    const QString units
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
    frmEntryTable::Spec spec;
    spec.noun = QStringLiteral("cap");
    spec.list = "cmbCaps";
    spec.add = "cmdAddCap";
    spec.addCaption = "&Add Cap";
    spec.remove = "cmdDeleteCap";
    spec.removeCaption = "&Delete Cap";
    spec.boxes = { { "txtTorque", "Torque", QString(), 0 }, { "txtHeight", "Height", units, 1 },
        { "txtPitch", "Pitch", units + QStringLiteral(" / Rev"), 2 }, { "txtTurns", "Turns", QString(), 3 },
        { "txtRpm", "RPM", QString(), 4 } };
    spec.values = 5;
    spec.torqueSlider = true;
    auto *w = new frmEntryTable(shell, ConfigKinds::caps(), ProcessDocuments::caps(shell.prompts()), spec, parent);
    w->start();
    return w;
}

frmEntryTable *newScaleWindow(Shell &shell, QWidget *parent)
{
    frmEntryTable::Spec spec;
    spec.noun = QStringLiteral("scale");
    spec.list = "cmbScale";
    spec.add = "cmdAddScale";
    spec.addCaption = "&Add Scale";
    spec.remove = "cmdDeleteScale";
    spec.removeCaption = "&Delete Scale";
    const QString g = QStringLiteral("g");
    // The boxes stand in screen order while the number after the unit gives the column: Container
    // is shown fourth but holds value 5, after Accept (3) and Reject (4). Those two take at most
    // 128 characters.
    spec.boxes = { { "txtLow", "Low", g, 0 }, { "txtWeight", "Ideal", g, 1 }, { "txtHigh", "High", g, 2 },
        { "txtContainer", "Container", QStringLiteral("g (subtracted at run time)"), 5 },
        { "txtAccept", "Accept", QString(), 3, 128 }, { "txtReject", "Reject", QString(), 4, 128 } };
    // One more than the highest column above; showEntry() pads and fills rows up to this count.
    spec.values = 6;
    auto *w = new frmEntryTable(shell, ConfigKinds::scales(), ProcessDocuments::scales(shell.prompts()), spec, parent);
    w->start();
    return w;
}

namespace {

// A function, because the base constructor needs the finished Spec before the body of frmPumps
// runs.
frmEntryTable::Spec pumpSpec()
{
    frmEntryTable::Spec spec;
    spec.noun = QStringLiteral("pump");
    spec.sorted = false;
    spec.list = "cmbPumps";
    spec.add = "cmdAddPump";
    spec.addCaption = "&Add Pump";
    spec.remove = "cmdDeletePump";
    spec.removeCaption = "&Delete Pump";
    spec.nameLabel = "Pump";
    spec.nameBoxLabel = "Pump Name";
    spec.boxes = { { "txtUnits", "Pump Units", QString(), 0 }, { "txtSteps", "Steps", QString(), 1 } };
    spec.values = 2;
    spec.valuesWhileNew = true;
    return spec;
}

} // namespace

frmPumps::frmPumps(Shell &shell, QWidget *parent)
    : frmEntryTable(shell, ConfigKinds::pumps(), ProcessDocuments::pumps(shell.prompts()), pumpSpec(), parent)
{
    // Made before start(), so that the line can be filled as soon as an entry is shown.
    lblDisp = new QLabel(this);
    lblDisp->setObjectName(QStringLiteral("lblDisp"));
    body()->addWidget(lblDisp);
    start();
}

// Units "cc" and steps "2500" give "1 cc = 2500 steps"; if either is empty the line is blank. Both
// texts go in with one arg() call, so a "%2" typed as a unit is not taken for a placeholder.
void frmPumps::fieldsChanged()
{
    if (!lblDisp)
        return;
    const QString units = box(0)->text();
    const QString steps = box(1)->text();
    lblDisp->setText(
        units.isEmpty() || steps.isEmpty() ? QString() : QStringLiteral("1 %1 = %2 steps").arg(units, steps));
}

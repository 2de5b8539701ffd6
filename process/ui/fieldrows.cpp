/*
 * Lays out captions and controls from a field table and reports edits by field index. The
 * constructor appends one entry per field to m_controls, m_own, m_captions and m_places, even for
 * a field without a control, so a table index is valid in all four. m_next holds the next free row
 * of a grid; the constructor and addRow() both advance it.
 */
#include "process/ui/fieldrows.h"

#include "core/ui/fieldwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

FieldRows::FieldRows(const FieldTable &table, QWidget *owner, const std::function<QWidget *(int)> &own)
    : QObject(owner)
    , m_table(table)
    , m_rows(new QGridLayout)
{
    for (int i = 0; i < table.size(); ++i) {
        const Field &field = table.at(i);
        if (field.control.isEmpty()) {
            // A value of the file that no window shows.
            m_controls << nullptr;
            // Counted as the window's own, so show() passes over the null control.
            m_own << true;
            m_captions << nullptr;
            m_places << Place { nullptr, -1, owner };
            continue;
        }
        QGridLayout *grid = m_rows;
        QWidget *parent = owner;
        if (!field.frame.isEmpty()) {
            // The first field naming a frame finds no grid and makes the box; later ones share it.
            grid = m_frameGrids.value(field.frame);
            if (!grid) {
                auto *box = new QGroupBox(field.frame, owner);
                grid = new QGridLayout(box);
                m_frames << box;
                m_frameGrids.insert(field.frame, grid);
            }
            parent = grid->parentWidget();
        }
        // The map starts an unknown grid at 0, so rows count up from 0 in each grid.
        const int row = m_next[grid]++;
        QWidget *control = own ? own(i) : nullptr;
        m_own << (control != nullptr);
        if (!control)
            control = FieldWidgets::create(field, parent);
        else
            control->setParent(parent);
        QLabel *caption = nullptr;
        // Spans the caption and control columns; column 2 stays free for addUnit().
        if (qobject_cast<QCheckBox *>(control) || field.label.isEmpty()) {
            grid->addWidget(control, row, 0, 1, 2, Qt::AlignLeft);
        } else {
            caption = new QLabel(field.label, parent);
            grid->addWidget(caption, row, 0);
            grid->addWidget(control, row, 1);
        }
        m_captions << caption;
        grid->setColumnStretch(1, 1);
        m_controls << control;
        m_places << Place { grid, row, parent };
        if (m_own.last())
            continue;
        // The callback is looked up at each change because the window sets it after construction.
        // These signals also fire when code changes a control, so the receiver must tell a fill
        // from an edit.
        auto changed = [this, i] {
            if (edited)
                edited(i, typed(i));
        };
        if (auto *box = qobject_cast<QLineEdit *>(control))
            connect(box, &QLineEdit::textChanged, this, changed);
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            connect(check, &QCheckBox::toggled, this, changed);
        else if (auto *list = qobject_cast<QComboBox *>(control))
            connect(list, &QComboBox::currentTextChanged, this, changed);
    }
    for (QGridLayout *grid : std::as_const(m_frameGrids))
        packFrame(grid);
}

// With three rows, rows 0 to 2 get stretch 0 and the empty row 3 takes the spare height. Clearing
// the earlier rows matters after addRow(), whose new row was the stretched one.
void FieldRows::packFrame(QGridLayout *grid)
{
    // A frame taller than its rows keeps them together at its top, as a form does.
    const int rows = m_next.value(grid);
    for (int r = 0; r < rows; ++r)
        grid->setRowStretch(r, 0);
    grid->setRowStretch(rows, 1);
}

FieldRows::~FieldRows()
{
    // A window whose rows all sit in frames never takes the frameless grid.
    if (m_rows && !m_rows->parent())
        delete m_rows.data();
}

// The field must have a control, since one without has no grid in its place.
QLabel *FieldRows::addUnit(int index, const QString &text)
{
    const Place &place = m_places.at(index);
    auto *label = new QLabel(text, place.parent);
    place.grid->addWidget(label, place.row, 2);
    return label;
}

// A stored list shorter than the table shows the missing values as empty text.
void FieldRows::show(const QStringList &stored)
{
    for (int i = 0; i < m_controls.size(); ++i) {
        if (!m_own.at(i))
            FieldWidgets::show(m_controls.at(i), m_table.at(i), stored.value(i));
    }
}

QString FieldRows::typed(int index) const
{
    return FieldWidgets::typed(m_controls.at(index), m_table.at(index));
}

QGroupBox *FieldRows::frame(const QString &name) const
{
    const QGridLayout *grid = m_frameGrids.value(name);
    return grid ? qobject_cast<QGroupBox *>(grid->parentWidget()) : nullptr;
}

// An unknown frame name adds nothing, and the control stays with the caller.
void FieldRows::addRow(const QString &frame, const QString &caption, QWidget *control)
{
    QGridLayout *grid = m_frameGrids.value(frame);
    if (!grid)
        return;
    const int row = m_next[grid]++;
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    grid->addWidget(control, row, 1);
    packFrame(grid);
}

// The control keeps its entry in m_controls, so show() and typed() still reach it. The caption
// pointer is cleared so that a second call cannot delete the label twice.
QWidget *FieldRows::release(int index)
{
    QWidget *control = m_controls.at(index);
    const Place &place = m_places.at(index);
    place.grid->removeWidget(control);
    if (QLabel *caption = m_captions.at(index)) {
        place.grid->removeWidget(caption);
        delete caption;
        m_captions[index] = nullptr;
    }
    return control;
}

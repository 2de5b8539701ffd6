/*
 * Ties the fields of the setup record to controls in both directions. Each bind stores a show
 * function that copies the record's value into the control, and connects the control's change
 * signal to edited, which offers the new value to the editor. While show functions run, a shared
 * counter makes edited ignore the signals they cause, so a refresh is not taken for typing.
 * SetupFrame sits on top: it creates the controls, places them in a grid layout and binds each
 * input to its key.
 */
#include "setup/ui/setupbinder.h"

#include "setup/setupeditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Raises the counter for as long as it lives. A count, not a flag, lets guards nest: when an inner
// one ends, 2 falls to 1 and edited still ignores signals.
class Refreshing
{
public:
    explicit Refreshing(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Refreshing() { --m_depth; }

private:
    int &m_depth;
};

} // namespace

SetupBinder::SetupBinder(SetupEditor &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{ }

// Binding a key again replaces its show function and control but keeps its place in m_order, so
// refresh runs each key once. The key must be a known field, which is asserted in debug builds
// only.
void SetupBinder::add(const QString &key, std::function<void()> show, QWidget *control, int row, int column)
{
    Q_ASSERT(SetupFile::fieldIndex(key) >= 0);
    if (!m_bindings.contains(key))
        m_order << key;
    m_bindings.insert(key, Binding { std::move(show), control, row, column });
    // The control takes the record's value at once, without that counting as an edit.
    Refreshing guard(m_refreshing);
    m_bindings[key].show();
}

void SetupBinder::edited(const QString &key, const QString &value)
{
    if (m_refreshing)
        return;
    // A value the field refuses is taken back in the control.
    if (!m_editor.setField(key, value)) {
        // Without the guard, writing the old value back would come in here again as a new edit. If
        // the record holds 12 and the field refuses 12x, the box returns to 12.
        Refreshing guard(m_refreshing);
        m_bindings[key].show();
    }
}

// Covers only the way from record to control: no change signal is connected here.
void SetupBinder::bindCustom(const QString &key, std::function<void()> show)
{
    add(key, std::move(show));
}

void SetupBinder::refresh()
{
    // One guard spans the whole loop, so a control that changes another while being shown causes
    // no edit either.
    Refreshing guard(m_refreshing);
    for (const QString &key : std::as_const(m_order))
        m_bindings[key].show();
}

// Null for an unknown key and for one bound without a widget, as check boxes, lists and radio
// groups are; focus then does nothing.
QWidget *SetupBinder::control(const QString &key) const
{
    const auto found = m_bindings.constFind(key);
    return found == m_bindings.constEnd() ? nullptr : found->control.data();
}

void SetupBinder::focus(const QString &key)
{
    const auto found = m_bindings.constFind(key);
    if (found == m_bindings.constEnd() || !found->control)
        return;
    // A row of 0 or more marks a binding to one cell, which is made current before the grid takes
    // the focus.
    if (auto *grid = qobject_cast<QTableWidget *>(found->control.data()); grid && found->row >= 0)
        grid->setCurrentCell(found->row, found->column);
    found->control->setFocus();
    if (auto *box = qobject_cast<QLineEdit *>(found->control.data()))
        box->selectAll();
}

void SetupBinder::bind(QLineEdit *box, const QString &key)
{
    const int index = SetupFile::fieldIndex(key);
    // Set before the signal is connected, so text cut by the new limit is not reported as an edit.
    // A maxLength of 0 leaves the box's own limit.
    if (index >= 0 && SetupFile::fields()[index].maxLength > 0)
        box->setMaxLength(SetupFile::fields()[index].maxLength);
    QPointer<QLineEdit> guarded(box);
    add(
        key,
        [this, guarded, key] {
            // setText moves the cursor to the end, so equal text is left alone and a refresh does
            // not disturb typing.
            if (guarded && guarded->text() != m_editor.record().text(key))
                guarded->setText(m_editor.record().text(key));
        },
        box);
    connect(box, &QLineEdit::textChanged, this, [this, key](const QString &t) { edited(key, t); });
}

void SetupBinder::bind(QCheckBox *box, const QString &key)
{
    box->setTristate(false);
    QPointer<QCheckBox> guarded(box);
    add(key, [this, guarded, key] {
        if (!guarded)
            return;
        // 1 is checked, 2 partially checked, and every other number shows as unchecked. The signal
        // below maps the states back to 1, 2 and 0.
        const int state = m_editor.record().number(key);
        guarded->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    });
    connect(box, &QCheckBox::stateChanged, this, [this, key](int state) {
        edited(key, QString::number(state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0));
    });
}

// The stored number is the item's index, so 2 selects the third item. A number outside the list
// leaves nothing selected, and the guard keeps that -1 out of the record.
void SetupBinder::bind(QComboBox *list, const QString &key)
{
    QPointer<QComboBox> guarded(list);
    add(key, [this, guarded, key] {
        if (guarded)
            guarded->setCurrentIndex(m_editor.record().number(key));
    });
    connect(list, &QComboBox::currentIndexChanged, this, [this, key](int i) { edited(key, QString::number(i)); });
}

void SetupBinder::bind(const QList<QRadioButton *> &group, const QString &key)
{
    auto *buttons = new QButtonGroup(this);
    for (int i = 0; i < group.size(); ++i)
        buttons->addButton(group[i], i);
    // A button's id is its position in the group, and that is the number stored.
    add(key, [this, buttons, key] {
        const int chosen = m_editor.record().number(key);
        if (QAbstractButton *b = buttons->button(chosen)) {
            b->setChecked(true);
            return;
        }
        // An exclusive group does not let its checked button be cleared, so the rule is lifted
        // while a number without a button clears them all.
        buttons->setExclusive(false);
        for (QAbstractButton *b : buttons->buttons())
            b->setChecked(false);
        buttons->setExclusive(true);
    });
    connect(buttons, &QButtonGroup::idToggled, this, [this, key](int id, bool on) {
        // Going from button 0 to 2 signals twice, 0 off and 2 on; only the second is an edit,
        // storing 2.
        if (on)
            edited(key, QString::number(id));
    });
}

void SetupBinder::bindCell(QTableWidget *grid, int row, int column, const QString &key)
{
    QPointer<QTableWidget> guarded(grid);
    add(
        key,
        [this, guarded, row, column, key] {
            if (!guarded)
                return;
            QTableWidgetItem *item = guarded->item(row, column);
            // An empty cell has no item until one is set. Setting it and its text both emit
            // itemChanged, which edited ignores during a show.
            if (!item) {
                item = new QTableWidgetItem;
                guarded->setItem(row, column, item);
            }
            if (item->text() != m_editor.record().text(key))
                item->setText(m_editor.record().text(key));
        },
        grid, row, column);
    // The signal covers the whole grid and each bound cell adds a connection: with 20 cells bound,
    // one change calls 20 handlers and the position test lets one through.
    connect(grid, &QTableWidget::itemChanged, this, [this, row, column, key](QTableWidgetItem *item) {
        if (item->row() == row && item->column() == column)
            edited(key, item->text());
    });
}

SetupFrame::SetupFrame(SetupBinder &binder, QWidget *parent, const QString &name, const QString &caption)
    : m_binder(binder)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    m_widget = box;
    m_grid = new QGridLayout(box);
    m_grid->setContentsMargins(6, 4, 6, 4);
    m_grid->setVerticalSpacing(2);
}

// Lays out a widget made elsewhere, which must not have a layout yet, or the new one is not
// installed.
SetupFrame::SetupFrame(SetupBinder &binder, QWidget *widget)
    : m_binder(binder)
    , m_widget(widget)
    , m_grid(new QGridLayout(widget))
{
    m_grid->setVerticalSpacing(2);
}

QLabel *SetupFrame::label(int row, int column, const QString &text, const QString &name)
{
    auto *l = new QLabel(text, m_widget);
    if (!name.isEmpty())
        l->setObjectName(name);
    m_grid->addWidget(l, row, column);
    return l;
}

// One col here is two layout columns, label then box: col 1 uses 2 and 3. label() itself takes
// plain layout columns.
QLineEdit *SetupFrame::text(int row, int col, const QString &label, const QString &name, const QString &key)
{
    if (!label.isEmpty())
        this->label(row, 2 * col, label);
    auto *box = new QLineEdit(m_widget);
    box->setObjectName(name);
    m_grid->addWidget(box, row, 2 * col + 1);
    m_binder.bind(box, key);
    return box;
}

QLineEdit *SetupFrame::field(int row, int col, const QString &name, const QString &key)
{
    // The caption comes from the field table, so the key must be a field that has a label.
    const int index = SetupFile::fieldIndex(key);
    Q_ASSERT(index >= 0 && !SetupFile::fields()[index].label.isEmpty());
    return text(row, col, index >= 0 ? SetupFile::fields()[index].label : QString(), name, key);
}

QCheckBox *SetupFrame::check(int row, int col, const QString &caption, const QString &name, const QString &key)
{
    auto *box = new QCheckBox(caption, m_widget);
    box->setObjectName(name);
    // The caption belongs to the box itself, so it spans both the label and the input column.
    m_grid->addWidget(box, row, 2 * col, 1, 2);
    m_binder.bind(box, key);
    return box;
}

QComboBox *SetupFrame::list(
    int row, int col, const QString &label, const QString &name, const QString &key, const QStringList &items)
{
    if (!label.isEmpty())
        this->label(row, 2 * col, label);
    auto *list = new QComboBox(m_widget);
    list->setObjectName(name);
    // Filled before binding: the first item added to an empty list makes index 0 current, which a
    // bound list would store over the record's value.
    list->addItems(items);
    list->setCurrentIndex(0);
    m_grid->addWidget(list, row, 2 * col + 1);
    m_binder.bind(list, key);
    return list;
}

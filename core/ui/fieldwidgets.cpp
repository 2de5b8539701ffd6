/*
 * Builds, fills and reads the control of one declared field. The field's kind decides the widget
 * class when the control is made; afterwards only the widget is passed around, and show and typed
 * find its class again by qobject_cast. The same Field has to go with the control each time,
 * because its kind and choices decide how the widget's state maps to stored text. Stored text goes
 * in through show, and typed hands back what the control holds without checking it.
 */
#include "core/ui/fieldwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Dynamic property that keeps a swatch's stored text, so that reading the control never has to
// work back from the style sheet.
const char *const kStored = "storedValue";

// Sets both halves of a swatch together: the property is what typed returns, the style sheet is
// only what the operator sees.
void paintSwatch(QPushButton *swatch, const QString &stored)
{
    swatch->setProperty(kStored, stored);
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black;").arg(FieldTable::colour(stored).name()));
}

} // namespace

namespace FieldWidgets {

QWidget *create(const Field &field, QWidget *parent)
{
    QWidget *control = nullptr;
    switch (field.kind) {
    case FieldKind::Check:
    case FieldKind::Switch:
        control = new QCheckBox(field.label, parent);
        break;
    case FieldKind::Choice:
        if (field.asButtons) {
            auto *frame = new QGroupBox(field.label, parent);
            auto *layout = new QVBoxLayout(frame);
            auto *group = new QButtonGroup(frame);
            // The button's id is its index in field.choices; show and typed both rely on that. A
            // missing label falls back to the stored text: choices "0", "1" with the single label
            // "Off" give buttons "Off" and "1".
            for (int i = 0; i < field.choices.size(); ++i) {
                auto *button = new QRadioButton(field.choiceLabels.value(i, field.choices.at(i)), frame);
                button->setObjectName(field.control + QString::number(i));
                group->addButton(button, i);
                layout->addWidget(button);
            }
            control = frame;
        } else {
            auto *list = new QComboBox(parent);
            for (int i = 0; i < field.choices.size(); ++i)
                list->addItem(field.choiceLabels.value(i, field.choices.at(i)), field.choices.at(i));
            control = list;
        }
        break;
    case FieldKind::Colour: {
        auto *swatch = new QPushButton(parent);
        swatch->setFixedSize(40, 20);
        swatch->setFlat(true);
        swatch->setAutoFillBackground(true);
        control = swatch;
        break;
    }
    default:
        if (field.offersList) {
            auto *list = new QComboBox(parent);
            list->setEditable(true);
            // Enter in the box must not add the typed text to the list as a new entry.
            list->setInsertPolicy(QComboBox::NoInsert);
            control = list;
        } else {
            auto *box = new QLineEdit(parent);
            // Without a positive limit the box keeps QLineEdit's own maximum.
            if (field.maxLength > 0)
                box->setMaxLength(field.maxLength);
            control = box;
        }
        break;
    }
    control->setObjectName(field.control);
    return control;
}

void show(QWidget *control, const Field &field, const QString &stored)
{
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // A Switch accepts "true" in any case; a Check is ticked by exactly "1", so any other text
        // shows as unticked.
        check->setChecked(field.kind == FieldKind::Switch
                ? stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                : stored == QLatin1String("1"));
    } else if (auto *swatch = qobject_cast<QPushButton *>(control)) {
        paintSwatch(swatch, stored);
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        // A stored value without a button of its own selects none.
        const QList<QRadioButton *> buttons = frame->findChildren<QRadioButton *>();
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared and put back before the new choice is set.
        QButtonGroup *group = buttons.isEmpty() ? nullptr : buttons.first()->group();
        if (group)
            group->setExclusive(false);
        for (int i = 0; i < buttons.size(); ++i)
            buttons.at(i)->setChecked(false);
        if (group)
            group->setExclusive(true);
        // Index and button id are the same number: with choices "A", "B", "C" a stored "B" gives 1
        // and checks button 1. An unknown value gives -1.
        const int chosen = int(field.choices.indexOf(stored));
        if (group && chosen >= 0 && group->button(chosen))
            group->button(chosen)->setChecked(true);
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        if (list->isEditable())
            list->setEditText(FieldTable::shown(field, stored));
        else
            list->setCurrentIndex(list->findData(stored));
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setText(FieldTable::shown(field, stored));
    }
}

// A control of none of these classes yields an empty text, the same as a choice with nothing
// selected.
QString typed(const QWidget *control, const Field &field)
{
    if (auto *check = qobject_cast<const QCheckBox *>(control)) {
        if (field.kind == FieldKind::Switch)
            return check->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (auto *swatch = qobject_cast<const QPushButton *>(control))
        return swatch->property(kStored).toString();
    if (auto *frame = qobject_cast<const QGroupBox *>(control)) {
        const QList<QRadioButton *> buttons = frame->findChildren<QRadioButton *>();
        for (QRadioButton *b : buttons) {
            // The id, not the position among the children, leads back to the stored text.
            if (b->isChecked() && b->group())
                return field.choices.value(b->group()->id(b));
        }
        return {};
    }
    if (auto *list = qobject_cast<const QComboBox *>(control))
        return list->isEditable() ? list->currentText() : list->currentData().toString();
    if (auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    return {};
}

} // namespace FieldWidgets

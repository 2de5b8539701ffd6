#pragma once

#include "core/fieldtable.h"

#include <QString>

class QWidget;

// The control of a declared field: a text box (with the field's length limit), an editable
// list for a text that offers a list, a check box, a list or a frame of option buttons for a
// choice, a colour swatch. Every control is named by the field's control name; the option
// buttons of a choice by that name and their index ("optComPort0").
namespace FieldWidgets {

QWidget *create(const Field &field, QWidget *parent);
// Shows a stored value in the control.
void show(QWidget *control, const Field &field, const QString &stored);
// What the control holds, as typed: the text, "1"/"0" or "True"/"False", the chosen stored
// text ("" when no option is chosen), the colour's number.
QString typed(const QWidget *control, const Field &field);

} // namespace FieldWidgets

#pragma once

#include "textjob/propertytable.h"

#include <QString>
#include <QStringList>

#include <optional>

class PropertySources;

// How each row of the property grid is edited, worked out without a window.

struct PropertyEditor
{
    PropertyEditorKind kind = PropertyEditorKind::Text;
    QStringList entries; // List only, in the order shown
    bool selectAll = false; // Text only: the box opens with its whole text selected
};

// The editor of the row of that label, with the list's entries read afresh from the folder
// and the cap and scale tables (file rows list the files' names before their first ".",
// upper-cased).
PropertyEditor PropertyEditorFor(const QString &label, const PropertySources &sources);

// The rows whose number the F1 to F5 keys step.
bool IsSteppableProperty(const QString &label);

// The text box's text after a step: its leading number (0 when none) plus the step, in the
// units pattern; nullopt when the row takes no step.
std::optional<QString> NudgedValue(const QString &label, const QString &text, double step, const QString &unitsFormat);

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

// The editor of the row, with the list's entries read afresh from the folder and the cap and
// scale tables (file rows list the files' names before their first ".", upper-cased).
PropertyEditor PropertyEditorFor(const PropertySpec &property, const PropertySources &sources);

// The text box's text after a step: its leading number (0 when none) plus the step, in the
// units pattern; nullopt when the row takes no step (the rows the F1 to F5 keys step are
// declared steppable).
std::optional<QString> NudgedValue(
    const PropertySpec &property, const QString &text, double step, const QString &unitsFormat);

#pragma once

#include "core/filekind.h"

#include <QtGlobal>

#include <optional>

// Which editor opens the file an object of a text job names: graphics, images, closed and
// park paths name G-code jobs; panels, fills, pressures and Data Matrix objects their own
// files; caps and scales an entry of the controller's cap or scale table. Text, serial, date
// code, move, variable, start position and raster objects open nothing.
struct ObjectEditorTarget
{
    FileKind kind;
    // The Text names an entry of the kind's table, not a file of its own.
    bool tableEntry = false;
};

std::optional<ObjectEditorTarget> ObjectEditorFor(qint32 type);

#pragma once

#include "core/filekind.h"

#include <QString>

#include <functional>

class EditorRegistry;
class QAction;
class QWidget;
class Shell;

// An editor declared once: the file kind the registry opens it for, the menu item that shows
// it, and its window on a file. The configuration kinds and the other editors (tool table, G-code
// job, Data Matrix, font, raster) are declared in this shape, and each registry entry comes from
// its row.
struct EditorRow
{
    // The editor's window on path, "" for a new file; nullptr when none stays open (a modal
    // window has closed again, or nothing opened).
    using Open = std::function<QWidget *(Shell &shell, const QString &path)>;

    FileKind kind;
    QAction *item;
    Open open;
};

// The row's registry entry: its window on the path the registry is given, "<NEW>" given as "".
void registerEditorRow(EditorRegistry &editors, const EditorRow &row);

/*
 * Turns an editor's row into a registry entry, translating the registry's new-file name into the
 * empty path.
 */
#include "mainwindow/ui/editorrow.h"

#include "core/document.h"
#include "core/ui/editorregistry.h"

void registerEditorRow(EditorRegistry &editors, const EditorRow &row)
{
    editors.registerEditor(row.kind, [open = row.open](Shell &shell, const QString &path) {
        return open(shell, path == Document::newName() ? QString() : path);
    });
}

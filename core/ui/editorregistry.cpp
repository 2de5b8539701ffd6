/*
 * Hands a file to the opener registered for its kind; without one the operator gets a message and
 * the caller nullptr.
 */
#include "core/ui/editorregistry.h"

#include "core/prompts.h"
#include "core/ui/shell.h"

QWidget *EditorRegistry::open(Shell &shell, FileKind kind, const QString &path) const
{
    const auto it = m_openers.find(kind);
    if (it == m_openers.end()) {
        shell.prompts().show(QStringLiteral("The editor of %1 files is not available yet.")
                                 .arg(FileKinds::info(kind).extension.toUpper()));
        return nullptr;
    }
    return it->second(shell, path);
}

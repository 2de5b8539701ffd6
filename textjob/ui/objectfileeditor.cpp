/*
 * Turns the job's selected line into an editor window: the object's type decides the kind of
 * editor, and its text is the name to open.
 */
#include "textjob/ui/objectfileeditor.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/ui/editorregistry.h"
#include "core/ui/shell.h"
#include "textjob/objecteditors.h"
#include "textjob/textjob.h"

QWidget *OpenObjectFileEditor(Shell &shell, const TextJob &job)
{
    const int line = job.selection().GetSelectedLine();
    if (line < 0 || line >= job.iJobLineCount())
        return nullptr;
    const JobObject object = job.GetJobObject(line);
    const std::optional<ObjectEditorTarget> target = ObjectEditorFor(object.Type);
    if (!target)
        return nullptr;

    QString name = object.Text;
    // Table entries are looked up by their editor in the controller's table; files are ours
    // to find first.
    if (!target->tableEntry && !name.isEmpty()) {
        // Tested before FileExists(), so a text that is more than a plain name is never looked up
        // on disk.
        if (!InstallFolder::isPlainName(name)) {
            shell.prompts().message(QStringLiteral("%1 is not a plain file name; it is not opened.").arg(name),
                Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return nullptr;
        }
        if (!modMain::FileExists(name)) {
            shell.prompts().message(QStringLiteral("%1 was not found; the editor opens a new file.").arg(name),
                Prompts::Buttons::Ok, Prompts::Icon::Information);
            // The missing name is dropped here; the editor receives the new-file name in its
            // place.
            name = TextJob::newName();
        }
    }
    // An empty text opens a new file or entry without a message. A table entry's name is passed on
    // unchecked.
    if (name.isEmpty())
        name = TextJob::newName();
    return shell.editors().open(shell, target->kind, name);
}

#pragma once

#include <QString>
#include <QStringList>

// The only way the program asks the operator for a local file. Every dialog goes through
// Prompts::current(), and after every one, whatever its outcome, the installation folder is
// the current folder again: code elsewhere opens files by bare names and relies on that.
namespace modMain {

// The chosen path, or "" on Cancel. bPreview puts the job preview pane into the dialog and
// bStartInPreview has it switched on when the dialog opens. sDefaultExt (for example "job")
// is added to a typed name without one. sFilter: "Job Files|*.job|All Files|*.*".
// Title "Open File"; the file must exist.
QString OpenFileDialog(bool bPreview, const QString &sDefaultName, const QString &sDefaultExt, const QString &sFilter,
    bool bStartInPreview);
// As OpenFileDialog; title "Save File As". Replacing an existing file is asked first.
QString SaveFileDialog(bool bPreview, const QString &sDefaultName, const QString &sDefaultExt, const QString &sFilter,
    bool bStartInPreview);
// The common body of the two.
QString ShowFileDialog(bool bSave, bool bPreview, const QString &sDefaultName, const QString &sDefaultExt,
    const QString &sFilter, const QString &sTitle, bool bStartInPreview);

// Title "Download File(s)", no preview. Returns the raw selection text (see
// MultiSelectionText), or "" on Cancel, when sDir and sFiles are left as they were.
// Otherwise sDir is the folder of the chosen files and sFiles their names without folder,
// in the dialog's order.
QString MultiOpenDialog(const QString &sDefaultExt, const QString &sFilter, QString &sDir, QStringList &sFiles);

// The raw text of a multiple selection: one file gives its full path followed by two NULs;
// several give their folder, then each name, every piece followed by a NUL, and one more NUL.
QString MultiSelectionText(const QStringList &paths);

// Splits the raw text of a multiple selection. The first piece goes to sDir and every further
// piece is appended to sFiles, raising iFileCount. A single piece (one chosen file) becomes
// sFiles[0] with iFileCount 1, and sDir is left alone.
void ParseMultiFileName(const QString &raw, QString &sDir, QStringList &sFiles, int &iFileCount);

// Developer mode as start-up decided it; set once before the first dialog.
void SetDialogDeveloperMode(bool on);
bool DialogDeveloperMode();

// The per-user store's key of the folder where program files (".exe") are looked for in
// developer mode.
inline constexpr char DeveloperFolderKey[] = "Settings/DeveloperFolder";
// That folder, or "" when it is not set.
QString DeveloperFolder();

// The folder a dialog shows first: in developer mode, for the default extension "exe" in any
// case and a developer folder that is set, that folder; otherwise the installation folder.
QString DialogInitialFolder(bool developer, const QString &defaultExt, const QString &developerFolder);

} // namespace modMain

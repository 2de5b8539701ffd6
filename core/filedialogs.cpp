/*
 * Turns each request for a local file into a Prompts::FileRequest, runs it through
 * Prompts::current() and resets the current folder before returning. The open and save calls meet
 * in ShowFileDialog, while MultiOpenDialog encodes its selection as NUL-separated text and parses
 * that text back into a folder and names. Both routes start from baseRequest, which reads the
 * shared developer flag for every dialog, so the flag has to be set before the first one.
 */
#include "core/filedialogs.h"

#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/textutil.h"

#include <QChar>
#include <QDir>
#include <QSettings>

namespace modMain {

namespace {

bool g_developer = false;

// Whatever the dialog did to the process, bare names resolve in the installation folder again.
void restoreCurrentFolder()
{
    QDir::setCurrent(InstallFolder::path());
}

// Fills in what single and multiple dialogs have in common. The file name and both preview fields
// keep their defaults here; ShowFileDialog sets them afterwards.
Prompts::FileRequest baseRequest(const QString &title, const QString &sDefaultExt, const QString &sFilter)
{
    Prompts::FileRequest r;
    r.title = title;
    r.filter = sFilter;
    r.filterIndex = 1;
    // The stored folder is read only in developer mode. Otherwise an empty text is passed, which
    // DialogInitialFolder never gets to because it tests the mode first.
    r.folder = DialogInitialFolder(g_developer, sDefaultExt, g_developer ? DeveloperFolder() : QString());
    r.defaultExt = sDefaultExt;
    return r;
}

} // namespace

void SetDialogDeveloperMode(bool on)
{
    g_developer = on;
}

bool DialogDeveloperMode()
{
    return g_developer;
}

QString DeveloperFolder()
{
    // The store is opened on each call, so a changed folder counts from the next dialog on. A
    // missing key yields an invalid value whose text is "", which means not set.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(SettingKeys::User::Organisation),
        QLatin1String(SettingKeys::User::Application));
    return store.value(QLatin1String(DeveloperFolderKey)).toString();
}

QString DialogInitialFolder(bool developer, const QString &defaultExt, const QString &developerFolder)
{
    if (developer && defaultExt.compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0 && !developerFolder.isEmpty())
        return developerFolder;
    return InstallFolder::path();
}

QString ShowFileDialog(bool bSave, bool bPreview, const QString &sDefaultName, const QString &sDefaultExt,
    const QString &sFilter, const QString &sTitle, bool bStartInPreview)
{
    Prompts::FileRequest r = baseRequest(sTitle, sDefaultExt, sFilter);
    r.fileName = sDefaultName;
    r.preview = bPreview;
    r.startInPreview = bStartInPreview;
    // The result is held back so that the folder is restored on Cancel as well as after a choice.
    const QString result = bSave ? Prompts::current().saveFile(r) : Prompts::current().openFile(r);
    restoreCurrentFolder();
    return result;
}

QString OpenFileDialog(bool bPreview, const QString &sDefaultName, const QString &sDefaultExt, const QString &sFilter,
    bool bStartInPreview)
{
    return ShowFileDialog(
        false, bPreview, sDefaultName, sDefaultExt, sFilter, QStringLiteral("Open File"), bStartInPreview);
}

QString SaveFileDialog(bool bPreview, const QString &sDefaultName, const QString &sDefaultExt, const QString &sFilter,
    bool bStartInPreview)
{
    return ShowFileDialog(
        true, bPreview, sDefaultName, sDefaultExt, sFilter, QStringLiteral("Save File As"), bStartInPreview);
}

QString MultiOpenDialog(const QString &sDefaultExt, const QString &sFilter, QString &sDir, QStringList &sFiles)
{
    const Prompts::FileRequest r = baseRequest(QStringLiteral("Download File(s)"), sDefaultExt, sFilter);
    const QString raw = MultiSelectionText(Prompts::current().openFiles(r));
    if (!raw.isEmpty()) {
        // ParseMultiFileName counts upward from the value it is given, so this has to start at 0.
        int iFileCount = 0;
        ParseMultiFileName(raw, sDir, sFiles, iFileCount);
        // A count of 1 means that sFiles[0] still holds the full path and sDir was not written, so
        // the path is split here. With several files the parser has already separated them.
        if (iFileCount == 1) {
            const QString path = sFiles[0];
            sDir = FolderPart(path);
            sFiles[0] = FileNamePart(path);
        }
    }
    restoreCurrentFolder();
    return raw;
}

QString MultiSelectionText(const QStringList &paths)
{
    const QChar nul(0);
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return paths[0] + nul + nul;
    // The dialog lists one folder; a name typed with a folder of its own keeps it relative to that.
    const QString folder = FolderPart(paths[0]);
    // For a file outside the first one's folder, relativeFilePath climbs out of it: from "/a", the
    // file "/b/x.job" becomes "../b/x.job".
    const QDir dir(folder);
    QString out = folder + nul;
    for (const QString &p : paths)
        out += (FolderPart(p) == folder ? FileNamePart(p) : dir.relativeFilePath(p)) + nul;
    // The last name already ends in a NUL; this second one makes the double NUL at which
    // ParseMultiFileName stops.
    return out + nul;
}

void ParseMultiFileName(const QString &raw, QString &sDir, QStringList &sFiles, int &iFileCount)
{
    if (raw.isEmpty())
        return;
    const QChar nul(0);
    // Cutting at the double NUL keeps split from producing empty pieces at the end. Text without
    // one is taken whole.
    const qsizetype end = raw.indexOf(QString(2, nul));
    const QStringList pieces = (end < 0 ? raw : raw.left(end)).split(nul);
    if (pieces.size() == 1) {
        sFiles = QStringList { pieces[0] };
        iFileCount = 1;
        return;
    }
    sDir = pieces[0];
    // Counting from 0, piece 1 lands in sFiles[0], piece 2 in sFiles[1]. A caller starting at 2
    // keeps its first two entries and gets the new names after them.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        ++iFileCount;
        while (sFiles.size() < iFileCount)
            sFiles.append(QString());
        sFiles[iFileCount - 1] = pieces[i];
    }
    // Drops entries beyond the count, such as those left from a longer earlier selection.
    sFiles.resize(iFileCount);
}

} // namespace modMain

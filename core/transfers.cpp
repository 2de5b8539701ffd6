/*
 * Moves files between local folders and the controller, and decides which names may land where. A
 * picked fetch runs from UploadFiles through fetchIntoInstallFolder to fetchInto, which vets each
 * name before fetchKeepingLocal stores the reply in a scratch file and then writes the target.
 * UploadNamedFile takes a shorter path: the link writes straight to the chosen file. Failed names
 * travel back up as a list, from which the counts and closing messages are made. The link and the
 * screens are held by reference, so both must outlive the ControllerTransfers object.
 */
#include "core/transfers.h"

#include "core/clock.h"
#include "core/filedialogs.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    // canonicalFilePath resolves links and gives "" for a path that does not exist. Without the
    // empty test below, two missing folders would count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// Fetches into a scratch file first: an empty reply is the controller's answer for a file it
// does not hold, and it never replaces the local file of that name.
bool fetchKeepingLocal(
    ControllerLink &link, const QString &command, const QString &name, const QString &target, bool exact)
{
    Temp::ensure();
    const QString scratch = QDir(InstallFolder::tempPath()).filePath(QStringLiteral("fetch.part"));
    // Every fetch uses this one scratch name, so fetches must not overlap, and a leftover from an
    // earlier one must go first or it could be read as this reply.
    QFile::remove(scratch);
    if (!(exact ? link.UploadFileExact(command, scratch) : link.UploadFile(command, scratch)))
        return false;
    const Result<QByteArray> bytes = ReadWholeFile(scratch);
    // The bytes are in memory now, so the scratch file can go before the outcome is judged. The
    // target is written only in the last branch below, once the read has succeeded and the reply
    // is known to hold something.
    QFile::remove(scratch);
    QString why;
    if (!bytes)
        why = bytes.error();
    else if (bytes->isEmpty())
        why = name + QStringLiteral(" was not found on the controller.");
    else if (const Status written = WriteWholeFile(target, *bytes); !written)
        why = written.error() + QStringLiteral(": ") + target;
    if (why.isEmpty())
        return true;
    Prompts::current().show(QStringLiteral("UploadFile-") + why);
    return false;
}

} // namespace

namespace TransferNames {

bool isProgramFile(const QString &name)
{
    static const QStringList kinds { QStringLiteral("COM"), QStringLiteral("EXE"), QStringLiteral("SYS"),
        QStringLiteral("BIN") };
    // Extension cuts at the first dot, so "A.COM" is a program file but "A.B.COM", whose extension
    // is "B.COM", is not.
    return kinds.contains(modMain::Extension(name).toUpper());
}

bool skippedByBackup(const QString &name)
{
    return isProgramFile(name) && name.toUpper() != QLatin1String("CONFIG.SYS");
}

bool offeredForDeletion(const QString &name)
{
    static const QStringList kinds { QStringLiteral("TJB"), QStringLiteral("JOB"), QStringLiteral("FIX"),
        QStringLiteral("PAL"), QStringLiteral("PAN"), QStringLiteral("TGT"), QStringLiteral("DM"),
        QStringLiteral("PRE") };
    // Upper case is made once for both tests, so "detail.txt" and "part.job" are offered while
    // "NOTES.TXT" is not.
    const QString upper = name.toUpper();
    return upper == QLatin1String("DETAIL.TXT") || kinds.contains(modMain::Extension(upper));
}

namespace {

// Names the program itself lives under in its installation folder.
bool reservedInInstallFolder(const QString &name)
{
    static const QStringList programs { QStringLiteral("Torvane"), QStringLiteral("TorvaneDS"),
        QStringLiteral("Orlidex"), QStringLiteral("Gemlar"), QStringLiteral("Fenwold"), QStringLiteral("ControllerSim"),
        QStringLiteral("linkctl") };
    static const QStringList folders { QStringLiteral("Temp"), QStringLiteral("Backup"),
        QStringLiteral("Diagnostics") };
    // The settings file's current name is taken from its path; "Torvane.ini" is refused as well,
    // whatever that name is.
    const QString settingsName = QFileInfo(InstallFolder::settingsPath()).fileName();
    if (name.compare(settingsName, Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Torvane.ini"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &p : programs) {
        if (name.compare(p, Qt::CaseInsensitive) == 0
            || name.compare(p + QLatin1String(".EXE"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // These names are refused even while no such folder exists yet.
    for (const QString &f : folders) {
        if (name.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Names not on the lists are judged by what already stands there. isLocalProgram comes last
    // because it has to open the file.
    const QFileInfo existing(InstallFolder::filePath(name));
    return existing.exists() && (existing.isDir() || existing.isSymLink() || isLocalProgram(existing.filePath()));
}

} // namespace

bool usableLocalName(const QString &name, const QString &folder, QString *why)
{
    // This test must come first: the next one builds a path from the name, which must not lead out
    // of the folder.
    if (!InstallFolder::isPlainName(name)) {
        if (why)
            *why = QStringLiteral("Refused controller file name \"%1\": not a plain file name").arg(name);
        return false;
    }
    // The program's own names matter only in its own folder; elsewhere a controller file may be
    // called "Temp".
    if (sameFolder(folder, InstallFolder::path()) && reservedInInstallFolder(name)) {
        if (why)
            *why = QStringLiteral("Refused controller file name \"%1\": it names one of the program's own files")
                       .arg(name);
        return false;
    }
    return true;
}

Result<QStringList> readListing(const QString &path)
{
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<QStringList>::failure(bytes.error(), bytes.kind());
    QStringList names;
    // Lines are not trimmed, so a line holding just a blank is kept as a name.
    for (const QString &line : SplitTextLines(*bytes)) {
        if (!line.isEmpty())
            names << line;
    }
    return names;
}

QString incompleteText(const QString &what, int failed, int total)
{
    return QStringLiteral("%1 incomplete: %2 of %3 files failed").arg(what).arg(failed).arg(total);
}

QString incompleteText(const QString &what, const QStringList &failed, int total)
{
    // Two failures out of five give "Upload incomplete: 2 of 5 files failed", an empty line, then
    // "A.JOB, B.JOB".
    return incompleteText(what, int(failed.size()), total) + QStringLiteral("\r\n\r\n")
        + failed.join(QStringLiteral(", "));
}

bool isLocalProgram(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be opened counts as no program.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape. A file shorter than four bytes cannot match the first test but can still
    // match "#!".
    return head
        == QByteArray("\x7f"
                      "ELF",
            4)
        || head.startsWith("#!");
}

} // namespace TransferNames

namespace {

QString localIn(const QString &folder, const QString &name)
{
    // QDir::filePath returns an absolute name unchanged, so folder applies to relative names only.
    return QDir(folder).filePath(name);
}

} // namespace

ControllerTransfers::ControllerTransfers(ControllerLink &link, TransferScreens &screens)
    : m_link(link)
    , m_screens(screens)
{ }

void ControllerTransfers::DownloadSelectedFiles(
    const QString &defaultExt, const QString &filter, const QString &controllerName, bool bytes)
{
    QString folder;
    QStringList names;
    // A cancelled dialog ends the command without a message.
    if (modMain::MultiOpenDialog(defaultExt, filter, folder, names).isEmpty() || names.isEmpty())
        return;
    // When controllerName is given and several files are chosen, each is sent under that same name
    // in turn.
    for (const QString &name : std::as_const(names)) {
        // A name the dialog gives with a folder of its own still goes under its bare name.
        const QString target = controllerName.isEmpty() ? modMain::FileNamePart(name) : controllerName;
        m_screens.showWait(QStringLiteral("Downloading ") + name);
        const QString path = localIn(InstallFolder::normalise(folder), name);
        const bool sent = bytes ? m_link.DownloadBinaryFile(QStringLiteral("ZX9100DLBIN ") + target, path)
                                : m_link.DownloadFile(QStringLiteral("ZX9100DFILE ") + target, path);
        // The link has reported the failure and closed the wait window.
        if (!sent)
            return;
    }
    m_screens.closeWait();
    Prompts::current().show(QStringLiteral("Download Complete"));
}

QStringList ControllerTransfers::fetchInto(const QString &folder, const QStringList &names, const Fetch &how)
{
    // Settled once for the whole run; it decides both how targets are found and whether a failed
    // fetch may delete one.
    const bool installFolder = sameFolder(folder, InstallFolder::path());
    QStringList failed;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        QString why;
        if (!TransferNames::usableLocalName(name, folder, &why)) {
            // The wait window is closed for the message and shown again by the next name that
            // passes. A refused name never reaches the link, so it cannot end the run.
            m_screens.closeWait();
            Prompts::current().show(why);
            failed << name;
            continue;
        }
        m_screens.showWait(how.waitText + name);
        // Controller names are upper case; a file in the installation folder may not be, and
        // is replaced.
        const QString target = installFolder ? InstallFolder::filePath(name) : localIn(folder, name);
        const QString command = QStringLiteral("ZX9100FILE ") + name;
        const bool fetched = fetchKeepingLocal(m_link, command, name, target, how.exact);
        // fetchKeepingLocal leaves the old local file alone; with removeFailed it is deleted here,
        // after an empty reply too, so that an old copy is not taken for a fresh one.
        if (!fetched) {
            failed << name;
            // The installation folder's own files are the operator's work, never a stale copy.
            if (how.removeFailed && !installFolder)
                QFile::remove(target);
            // An abort ends the run just as a silent controller does. If the second of five names
            // fails this way, i is 1 and mid(2) adds the remaining three, making four failures.
            // Other failures let the loop go on.
            if (!m_link.controllerHeard() || m_link.abort()) {
                failed << names.mid(i + 1);
                break;
            }
        }
        if (how.pauseMs > 0)
            Clock::current().pause(how.pauseMs);
    }
    return failed;
}

QStringList ControllerTransfers::fetchIntoInstallFolder(const QStringList &names)
{
    // The default Fetch means no pause, no removal and no exact bytes.
    return fetchInto(InstallFolder::path(), names, {});
}

int ControllerTransfers::UploadFiles(const QString &pattern)
{
    Temp::ensure();
    // The listing has to be fetched before the picker opens, since the picker shows the latest
    // one. A failed listing and a cancelled pick both return 0.
    if (!m_link.UploadFile(QStringLiteral("ZX9100FILES ") + pattern, ControllerLink::ControllerFileList()))
        return 0;
    const QStringList picked = m_screens.pickControllerFiles({});
    if (picked.isEmpty())
        return 0;
    const QStringList failed = fetchIntoInstallFolder(picked);
    // fetchInto leaves the wait window open after its last file, so it is closed here before the
    // closing message.
    m_screens.closeWait();
    Prompts::current().show(failed.isEmpty()
            ? QStringLiteral("Upload Complete")
            : TransferNames::incompleteText(QStringLiteral("Upload"), failed, int(picked.size())));
    // Five picked and two failed gives 3; names given up after a break are in failed and so are
    // not counted as arrived.
    return int(picked.size() - failed.size());
}

void ControllerTransfers::UploadNamedFile(
    const QString &defaultExt, const QString &filter, const QString &controllerName)
{
    const QString path = modMain::SaveFileDialog(false, QString(), defaultExt, filter, false);
    if (path.isEmpty())
        return;
    m_screens.showWait(QStringLiteral("Uploading ") + path);
    const bool fetched = m_link.UploadFile(QStringLiteral("ZX9100FILE ") + controllerName, path);
    // Closed on both outcomes, before any closing message.
    m_screens.closeWait();
    // A failure has been reported by the link; success is not claimed after one.
    if (fetched)
        Prompts::current().show(QStringLiteral("Upload Complete"));
}

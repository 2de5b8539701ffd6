/*
 * Copies files between the controller and this computer and deletes them on the controller, one
 * menu command per method. Backup, upload and delete begin with listAll(), because the names they
 * work on come from the listing it fetches. Restore reads a local folder instead, and download
 * leaves the choice of files to ControllerTransfers. The link does the transfers, the screens show
 * progress and the picker, and results are told through Prompts. An empty choice of folder or
 * files ends a command without a message.
 */
#include "mainwindow/backup.h"

#include "core/filekind.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "mainwindow/hostaddress.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

// Keeps references to the link and the screens, so both must outlive this object.
ControllerBackup::ControllerBackup(ControllerLink &link, TransferScreens &screens, bool developer)
    : m_link(link)
    , m_screens(screens)
    , m_developer(developer)
{ }

QString ControllerBackup::defaultBackupFolder()
{
    return QDir(InstallFolder::path()).filePath(QStringLiteral("Backup"));
}

// Creates the default folder before asking, so the dialog has an existing place to open in.
QString ControllerBackup::chooseFolder(const QString &caption)
{
    const QString initial = defaultBackupFolder();
    QDir().mkpath(initial);
    Prompts::FileRequest request;
    request.title = caption;
    request.folder = initial;
    const QString chosen = Prompts::current().folder(request);
    // Sets the working directory back to the installation folder after a cancelled dialog too, so
    // relative paths do not depend on where the operator browsed.
    QDir::setCurrent(InstallFolder::path());
    return chosen;
}

// Asks the controller for all its names and stores them in the shared listing file, replacing the
// previous listing. Callers must stop on false, since the file may then not match the controller.
bool ControllerBackup::listAll()
{
    Temp::ensure();
    return m_link.UploadFile(QStringLiteral("ZX9100FILES *.*"), ControllerLink::ControllerFileList());
}

// Each way out after the wait window opens closes it first, so that no message appears behind it.
void ControllerBackup::backupController()
{
    const QString folder = chooseFolder(QStringLiteral("Select folder for backup"));
    if (folder.isEmpty())
        return;
    m_screens.showWait(QStringLiteral("Backing up files"));
    if (!listAll()) {
        // The link has shown why; nothing was copied, so nothing is claimed.
        m_screens.closeWait();
        return;
    }
    const Result<QStringList> listing = TransferNames::readListing(ControllerLink::ControllerFileList());
    if (!listing) {
        m_screens.closeWait();
        Prompts::current().show(QStringLiteral("Backup-") + listing.error());
        return;
    }
    const QStringList &names = *listing;
    // Names are put in upper case before the program file test, and the files are fetched under
    // that spelling.
    QStringList kept;
    for (const QString &listed : std::as_const(names)) {
        const QString name = listed.toUpper();
        if (!TransferNames::skippedByBackup(name))
            kept << name;
    }
    ControllerTransfers::Fetch how;
    how.waitText = QStringLiteral("Backing up ");
    // Gives the controller a moment between files; window events wait meanwhile.
    how.pauseMs = 500;
    // A copy in the backup folder is always this backup's copy, never a stale or partial one.
    how.removeFailed = true;
    // A backup holds each file as the controller keeps it, rasters byte for byte.
    how.exact = true;
    const QStringList failed = ControllerTransfers(m_link, m_screens).fetchInto(folder, kept, how);
    m_screens.closeWait();
    // The total counts the files that were to be copied, not the whole listing: with 40 names
    // listed and 4 of them skipped, failures are reported out of 36.
    Prompts::current().show(failed.isEmpty()
            ? QStringLiteral("Backup Complete")
            : TransferNames::incompleteText(QStringLiteral("Backup"), failed, int(kept.size())));
}

// Works through the folder in name order and does not enter subfolders. Skipped files are gathered
// and named at the end, so the operator can see what the controller did not get.
void ControllerBackup::restoreController()
{
    const QString folder = chooseFolder(QStringLiteral("Select folder for restore"));
    if (folder.isEmpty())
        return;
    m_screens.showWait(QStringLiteral("Restoring files"));
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QStringList skipped;
    for (const QFileInfo &file : files) {
        // The upper-case name is what the controller gets and what the kind is looked up by.
        // Reading uses file.filePath(), which keeps the local spelling and so also works where
        // case matters.
        const QString name = file.fileName().toUpper();
        // Programs of this machine carry no extension; they are known by their header.
        if (TransferNames::skippedByBackup(name) || TransferNames::isLocalProgram(file.filePath())) {
            skipped << name;
            continue;
        }
        m_screens.showWait(QStringLiteral("Restoring ") + name);
        // Binary kinds travel as their own Download sends them: a byte stream with its sum.
        const std::optional<FileKind> kind = FileKinds::fromPath(name);
        // The condition groups as (kind && binary), so a name of no known kind goes by
        // DownloadFile() and the empty optional is never read.
        const bool sent = kind && FileKinds::info(*kind).binary
            ? m_link.DownloadBinaryFile(QStringLiteral("ZX9100DLBIN ") + name, file.filePath())
            : m_link.DownloadFile(QStringLiteral("ZX9100DFILE ") + name, file.filePath());
        if (!sent)
            return;
    }
    m_screens.closeWait();
    QString text = QStringLiteral("Restore Complete");
    if (!skipped.isEmpty())
        text += QStringLiteral("\r\n\r\nNot sent (program files): ") + skipped.join(QStringLiteral(", "));
    Prompts::current().show(text);
}

// Picked files go straight into the installation folder, without a question about where to put
// them.
void ControllerBackup::uploadFiles()
{
    if (!listAll())
        return;
    TransferScreens::Picker picker;
    // Narrower than the backup's filter: only COM and EXE are held back, in any letter case, so
    // other program files can still be fetched here.
    picker.offer = [](const QString &name) {
        const QString kind = modMain::Extension(name).toUpper();
        return kind != QLatin1String("COM") && kind != QLatin1String("EXE");
    };
    const QStringList picked = m_screens.pickControllerFiles(picker);
    if (picked.isEmpty())
        return;
    ControllerTransfers transfers(m_link, m_screens);
    const QStringList failed = transfers.fetchIntoInstallFolder(picked);
    m_screens.closeWait();
    Prompts::current().show(failed.isEmpty()
            ? QStringLiteral("Upload Complete")
            : TransferNames::incompleteText(QStringLiteral("Upload"), failed, int(picked.size())));
}

void ControllerBackup::downloadFiles()
{
    ControllerTransfers transfers(m_link, m_screens);
    transfers.DownloadSelectedFiles(
        QString(), QStringLiteral("All Files|*.JOB;*.TJB;*.PAN;*.TOL;*.SET;*.FIX;*.CSV;*.TGT;*.DM"), QString(), false);
}

// Deletes one file at a time and goes on after a failure, so one refused file does not keep the
// rest from being deleted.
void ControllerBackup::deleteFiles()
{
    if (!listAll())
        return;
    TransferScreens::Picker picker;
    picker.caption = QStringLiteral("Select File to Delete");
    picker.confirmText = QStringLiteral("&Delete");
    // Copied so that the filter holds its own value and does not need this object.
    const bool developer = m_developer;
    picker.offer = [developer](const QString &name) { return developer || TransferNames::offeredForDeletion(name); };
    // A habitual Enter on the opened listing deletes nothing, and what was picked is named
    // before it goes: a deleted controller file cannot be fetched back.
    picker.preselect = false;
    const QStringList picked = m_screens.pickControllerFiles(picker);
    // The question is asked only when something was picked, so confirmDelete() can count on at
    // least one name.
    if (picked.isEmpty() || !confirmDelete(picked))
        return;
    int failed = 0;
    for (const QString &name : picked) {
        m_screens.showWait(QStringLiteral("Deleting ") + name);
        if (!m_link.DownloadString(QStringLiteral("ZX9100DELETE ") + name))
            ++failed;
    }
    m_screens.closeWait();
    // With 5 files picked and 2 refused, the text is made from 2 and 5; the other 3 are already
    // gone.
    Prompts::current().show(failed == 0
            ? QStringLiteral("Delete Complete")
            : TransferNames::incompleteText(QStringLiteral("Delete"), failed, int(picked.size())));
}

// One name is put into the question itself; several are counted and then listed one to a line, so
// three names give "Delete these 3 files" and three lines below it.
bool ControllerBackup::confirmDelete(const QStringList &names)
{
    const QString text = names.size() == 1 ? QStringLiteral("Delete %1 from the controller?").arg(names.first())
                                           : QStringLiteral("Delete these %1 files from the controller?\r\n\r\n%2")
                                                 .arg(names.size())
                                                 .arg(names.join(QStringLiteral("\r\n")));
    // Anything but an explicit Yes counts as a refusal.
    return Prompts::current().message(text, Prompts::Buttons::YesNo, Prompts::Icon::Question,
               QStringLiteral("Delete Controller File"), Prompts::Answer::No, Prompts::Answer::No)
        == Prompts::Answer::Yes;
}

// Checks the address before building the link, so a mistyped setting is reported as such and not
// as a missing ftp program.
void ControllerBackup::openFtp()
{
    const ControllerLink::Choice choice = ControllerLink::transportChoice();
    if (!choice.network) {
        Prompts::current().show(QStringLiteral("This function is only available for network connected machines"));
        return;
    }
    const QString address = choice.address.trimmed();
    // The test and the link use the trimmed address, while the message quotes the setting as
    // stored, so stray blanks can be seen.
    if (!isHostAddress(address)) {
        Prompts::current().show(QStringLiteral("Open FTP-The controller's address \"%1\" is no host name or IP address")
                                    .arg(choice.address));
        return;
    }
    QHostAddress ip;
    // A host name makes setAddress() fail, which leaves v6 false and the name unchanged. An IPv6
    // address needs square brackets, because its colons would otherwise be read as the start of a
    // port number.
    const bool v6 = ip.setAddress(address) && ip.protocol() == QAbstractSocket::IPv6Protocol;
    const QUrl url(QStringLiteral("ftp://") + (v6 ? QLatin1Char('[') + address + QLatin1Char(']') : address));
    if (!m_screens.openUrl(url))
        Prompts::current().show(QStringLiteral("Open FTP-Cannot open ") + url.toString()
            + QStringLiteral(": no program on this computer handles ftp addresses"));
}

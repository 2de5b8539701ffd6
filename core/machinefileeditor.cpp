/*
 * Moves one controller file between the controller, a local copy and the document, and keeps the
 * caption in step. A fetch goes from the link to the local copy and from there into the document;
 * a send goes the other way. Both are bracketed by beginTransfer and endTransfer, which share
 * m_busy, so a second transfer is refused while one runs. m_readFailed remembers that the last
 * read broke off, and the methods that replace a file ask about it through confirmOverwrite before
 * they write.
 */
#include "core/machinefileeditor.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/textfile.h"
#include "core/transfergate.h"
#include "core/transfers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The kind, document, link, screens and prompts are held by reference and must outlive the editor.
MachineFileEditor::MachineFileEditor(
    const MachineFileKind &kind, Document &document, ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_kind(kind)
    , m_document(document)
    , m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
    // A window that fetches on opening names the controller's copy from the start.
    , m_caption(kind.captionNamesSource && kind.uploadsOnOpen
                  && kind.defaultCaption == MachineFileKind::DefaultCaption::AfterUpload
              ? kind.title + QStringLiteral(" - Default")
              : kind.title)
{ }

void MachineFileEditor::dropLocalCopy()
{
    if (!m_kind.keepsLocalCopy)
        QFile::remove(localCopyPath());
}

QString MachineFileEditor::localCopyPath() const
{
    return InstallFolder::filePath(m_kind.localCopy);
}

Status MachineFileEditor::readFrom(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        // Loading the new name empties the document. An empty table is not a half-read one, so the
        // mark is cleared and a later save asks nothing.
        m_document.load(Document::newName());
        m_readFailed = false;
        return {};
    }
    const Status status = m_document.load(path);
    m_readFailed = !status;
    return status;
}

Status MachineFileEditor::open()
{
    // Set before the upload, which reads it to decide whether to announce completion, and cleared
    // once the window's first content is in place.
    bLoading = true;
    Status status;
    if (m_kind.uploadsOnOpen) {
        if (m_kind.captionNamesSource)
            m_caption = m_kind.title + QStringLiteral(" - Default");
        // Only a link failure empties the table below. A file that arrived but did not read whole
        // keeps the entries before the fault, with m_readFailed set.
        status = UploadMachineFile();
        // What an earlier fetch left in the scratch copy is not the controller's table.
        if (!status && status.kind() == ErrorKind::Link) {
            m_document.load(Document::newName());
            m_readFailed = false;
        }
    } else {
        status = readFrom(localCopyPath());
    }
    bLoading = false;
    return status;
}

bool MachineFileEditor::beginTransfer()
{
    return TransferGate::begin(m_busy, busyChanged, m_prompts);
}

void MachineFileEditor::endTransfer()
{
    TransferGate::end(m_busy, busyChanged);
}

Status MachineFileEditor::UploadMachineFile()
{
    // Every return after this point must call endTransfer first, or the editor would stay busy and
    // refuse later transfers.
    if (!beginTransfer())
        return Status::failure(QStringLiteral("A transfer is already running."), ErrorKind::Refused);
    QDir().mkpath(QFileInfo(localCopyPath()).absolutePath());
    // The link's write keeps the permissions of the file it replaces: a copy that will hold
    // the password is made owner-only before any byte of it arrives.
    if (m_kind.ownerOnly) {
        if (Status restricted = TextFile::writeBytesOwnerOnly(localCopyPath(), {}); !restricted) {
            m_prompts.message(QStringLiteral("Upload-") + restricted.error());
            // The wait window is not up yet, so there is none to close on this path.
            endTransfer();
            return restricted;
        }
    }
    m_screens.showWait(m_kind.waitText);
    // The link replaces the local copy only when the whole reply arrived, and has reported
    // a failure and closed the wait window itself.
    if (!m_link.UploadFile(m_kind.uploadCommand, localCopyPath())) {
        dropLocalCopy();
        if (m_kind.defaultCaption == MachineFileKind::DefaultCaption::AfterFailedUpload)
            m_caption = m_kind.title + QStringLiteral(" - Default");
        endTransfer();
        return Status::failure(QStringLiteral("The upload failed."), ErrorKind::Link);
    }
    // The document must be filled before dropLocalCopy, which may delete the file it is read from.
    const Status read = readFrom(localCopyPath());
    dropLocalCopy();
    m_screens.closeWait();
    // A table that did not read whole is shown as far as it went, but is no completed upload.
    if (read && !bLoading) {
        // Brings the caption back from the path of a local file opened or saved earlier, as the
        // content is now the controller's.
        if (m_kind.captionNamesSource && m_kind.defaultCaption == MachineFileKind::DefaultCaption::AfterUpload)
            m_caption = m_kind.title + QStringLiteral(" - Default");
        m_prompts.show(QStringLiteral("Upload Complete"));
    }
    endTransfer();
    return read;
}

// Gives success when the content may be written. A Yes also clears the mark, so the question does
// not come again until another read fails.
Status MachineFileEditor::confirmOverwrite()
{
    if (!m_readFailed)
        return {};
    const auto answer = m_prompts.message(
        QStringLiteral("The table was not read whole: only the entries before the fault are shown.\r\n\r\n"
                       "Save it anyway and replace the file with what is shown?"),
        Prompts::Buttons::YesNo, Prompts::Icon::Warning, {}, Prompts::Answer::No, Prompts::Answer::No);
    if (answer != Prompts::Answer::Yes)
        return Status::failure(QStringLiteral("Not saved over a table that failed to read."), ErrorKind::Cancelled);
    m_readFailed = false;
    return {};
}

Status MachineFileEditor::DownloadMachineFile()
{
    if (!beginTransfer())
        return Status::failure(QStringLiteral("A transfer is already running."), ErrorKind::Refused);
    // Ends the transfer on every return below, including a refused confirmation and a failed
    // write. It runs last, so the editor is still busy while "Download Complete" is shown.
    struct End
    {
        MachineFileEditor &e;
        ~End() { e.endTransfer(); }
    } end { *this };
    // Both questions come before the local copy is touched, so a No leaves that file as it was.
    if (confirmDownload) {
        if (Status go = confirmDownload(); !go)
            return go;
    }
    if (Status go = confirmOverwrite(); !go)
        return go;
    QDir().mkpath(QFileInfo(localCopyPath()).absolutePath());
    if (Status written = m_document.writeCopy(localCopyPath()); !written) {
        dropLocalCopy();
        return written;
    }
    // The result is kept in a variable so that the copy is dropped whether or not the send worked.
    // After a failed send the document is not marked unchanged.
    const bool sent = m_link.DownloadFile(m_kind.downloadCommand, localCopyPath());
    dropLocalCopy();
    if (!sent)
        return Status::failure(QStringLiteral("The download failed."), ErrorKind::Link);
    // The local copy and the controller hold what is shown.
    m_document.setUnchanged();
    m_prompts.show(QStringLiteral("Download Complete"));
    return {};
}

Status MachineFileEditor::openLocalCopy()
{
    const Prompts::FileRequest request = m_kind.fileRequest(m_kind.openTitle);
    const QString path = m_prompts.openFile(request);
    // Sets the current folder back to the installation folder whatever the dialog did to it. It
    // stands before the test for an empty path so that a cancelled dialog is covered too.
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No file was chosen."), ErrorKind::Cancelled);
    // A file the operator names that is not there is said so, unlike the missing local copy.
    const Status status = m_document.load(InstallFolder::normalise(path));
    m_readFailed = !status;
    // The caption names the picked file even when it did not read whole, since what is shown came
    // from it.
    if (m_kind.captionNamesSource)
        m_caption = m_kind.title + QStringLiteral(" - ") + path;
    return status;
}

// Runs in a fixed order: the question about a half-read table, the dialog, checkBeforeSave, then
// the write. A failure at any of these returns before the document is marked unchanged and before
// the caption changes.
Status MachineFileEditor::saveLocalCopy()
{
    if (Status go = confirmOverwrite(); !go)
        return go;
    const Prompts::FileRequest request = m_kind.fileRequest(m_kind.saveTitle);
    QString path = m_prompts.saveFile(request);
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No name was given."), ErrorKind::Cancelled);
    if (checkBeforeSave) {
        if (Status go = checkBeforeSave(); !go)
            return go;
    }
    // Separators come first, so that fileName() below sees the last part alone: in "old.d\tools"
    // the dot belongs to the folder and must not count as an extension.
    path = InstallFolder::normalise(path);
    // With a default extension of "tbl", "tools" becomes "tools.tbl", while "tools.v2" has a dot
    // and stays as typed.
    if (!m_kind.defaultExt.isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + m_kind.defaultExt;
    if (Status written = m_document.writeCopy(path); !written)
        return written;
    m_document.setUnchanged();
    if (m_kind.captionNamesSource)
        m_caption = m_kind.title + QStringLiteral(" - ") + path;
    return {};
}

// Works as saveLocalCopy does but without a dialog: the path is fixed, no extension is added and
// the caption stays.
Status MachineFileEditor::saveToLocalCopy()
{
    if (Status go = confirmOverwrite(); !go)
        return go;
    if (checkBeforeSave) {
        if (Status go = checkBeforeSave(); !go)
            return go;
    }
    if (Status written = m_document.writeCopy(localCopyPath()); !written)
        return written;
    // Reached after a successful write only, so a failed save still counts as unsaved changes.
    m_document.setUnchanged();
    return {};
}

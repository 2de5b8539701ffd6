/*
 * Moves one file between the controller, a local copy on disk and an editor's record, which is
 * reached only through the read and write callbacks. A fetch goes from link to local copy to read,
 * and a send goes from write to local copy to link; open() and save() use a path picked in a
 * dialog instead. Set read and write before running a step that uses them, since they are called
 * unchecked, while changed and checkBeforeSave may stay empty.
 */
#include "core/machinefilesteps.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transfers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The arguments are held by reference, so all four must outlive this object.
MachineFileSteps::MachineFileSteps(
    const MachineFileKind &kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_kind(kind)
    , m_prompts(prompts)
    , m_link(link)
    , m_screens(screens)
    // A window that fetches on opening names the controller's copy from the start.
    , m_caption(kind.captionNamesSource && kind.defaultCaption == MachineFileKind::DefaultCaption::AfterUpload
              ? kind.title + QStringLiteral(" - Default")
              : kind.title)
{ }

QString MachineFileSteps::localCopyPath() const
{
    return InstallFolder::filePath(m_kind.localCopy);
}

void MachineFileSteps::changedNow()
{
    if (changed)
        changed();
}

void MachineFileSteps::dropLocalCopy()
{
    // Removing a file that does not exist only returns false, so this may also follow a fetch that
    // left no copy.
    if (!m_kind.keepsLocalCopy)
        QFile::remove(localCopyPath());
}

Status MachineFileSteps::upload(bool quiet)
{
    const QString defaultCaption = m_kind.title + QStringLiteral(" - Default");
    m_screens.showWait(m_kind.waitText);
    const QString path = localCopyPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!m_link.UploadFile(m_kind.uploadCommand, path)) {
        dropLocalCopy();
        m_screens.closeWait();
        if (m_kind.defaultCaption == MachineFileKind::DefaultCaption::AfterFailedUpload)
            m_caption = defaultCaption;
        return Status::failure(QStringLiteral("The upload failed."), ErrorKind::Link);
    }
    // The result is kept until the copy is dropped and the wait screen closed, so both happen
    // whether or not the read succeeded.
    const bool whole = read(path);
    dropLocalCopy();
    m_screens.closeWait();
    if (!whole)
        return Status::failure(QStringLiteral("The upload was not read whole."), ErrorKind::Format);
    // A quiet fetch neither touches the caption nor calls changed.
    if (!quiet) {
        if (m_kind.defaultCaption == MachineFileKind::DefaultCaption::AfterUpload)
            m_caption = defaultCaption;
        changedNow();
        m_prompts.message(QStringLiteral("Upload Complete"));
    }
    return {};
}

bool MachineFileSteps::download()
{
    const QString path = localCopyPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!write(path)) {
        dropLocalCopy();
        return false;
    }
    // The writer may have made the record what the file holds.
    changedNow();
    const bool sent = m_link.DownloadFile(m_kind.downloadCommand, path);
    dropLocalCopy();
    if (!sent)
        return false;
    m_prompts.message(QStringLiteral("Download Complete"));
    return true;
}

void MachineFileSteps::open()
{
    const QString path = m_prompts.openFile(m_kind.fileRequest(m_kind.openTitle));
    // Done before the cancel check, so a cancelled dialog also leaves the process in the install
    // folder.
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    read(path);
    m_caption = m_kind.title + QStringLiteral(" - ") + path;
    changedNow();
}

void MachineFileSteps::save()
{
    const QString path = m_prompts.saveFile(m_kind.fileRequest(m_kind.saveTitle));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    if (checkBeforeSave && !checkBeforeSave())
        return;
    write(path);
    m_caption = m_kind.title + QStringLiteral(" - ") + path;
    changedNow();
}

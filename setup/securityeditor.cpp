/*
 * Edits the controller's security record as one document that is loaded, saved, fetched and sent
 * through the machine-file editor. Two hooks set in the constructor tie the editor back to this
 * class: one asks the operator before a send, the other prepares the record before a save. After
 * an operation that may have altered the record, changed() lets the owner refresh its controls.
 * Read failures have the password masked before their text leaves the reader.
 */
#include "setup/securityeditor.h"

#include "core/installfolder.h"
#include "core/prompts.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A description that might quote the file's first line must not carry the password out.
QString withoutPassword(QString text, const QString &password)
{
    // Replacing an empty string would insert the asterisks between all the characters of the text,
    // so an empty password is skipped.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("********"));
    return text;
}

DocumentKind securityDocument()
{
    DocumentKind kind = ConfigKinds::security().documentKind();
    kind.loadFailed = QStringLiteral("LoadFile-%2");
    kind.saveFailed = QStringLiteral("SaveFile-%2");
    return kind;
}

Loaded<SecurityRecord> readSecurity(const QByteArray &bytes)
{
    Loaded<SecurityRecord> loaded = SecurityFile::read(bytes);
    // The password is taken from the value that came with the failure, as that is what the
    // description may quote. The error kind is kept, because Upload and Open decide by it.
    if (!loaded.ok())
        loaded.status
            = Status::failure(withoutPassword(loaded.status.error(), loaded.value.Password), loaded.status.kind());
    return loaded;
}

} // namespace

SecurityEditor::SecurityEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_prompts(prompts)
    , m_document(
          prompts, securityDocument(), SecurityRecord(),
          [](const QByteArray &bytes, const SecurityRecord &) { return readSecurity(bytes); },
          [](const SecurityRecord &record) { return SecurityFile::write(record); })
    , m_editor(ConfigKinds::security(), m_document, link, screens, prompts)
{
    // Both hooks capture this, so the editor has to stay at the same address for as long as
    // m_editor can call them.
    m_editor.confirmDownload = [this] { return confirmDownload(); };
    m_editor.checkBeforeSave = [this] {
        // SaveFile and confirmDownload make the same edit for a copy and for a send; another way
        // of writing the record out would need it too.
        m_document.edit([](SecurityRecord &r) { r.KeyAllowed[SecurityRecord::AlwaysKey] = true; });
        return Status();
    };
}

QString SecurityEditor::scratchPath()
{
    return InstallFolder::filePath(ConfigKinds::security().localCopy);
}

QString SecurityEditor::emptyPasswordText()
{
    return QStringLiteral("WARNING --- YOUR PASSWORD IS EMPTY!!!") + CrLf + CrLf
        + QStringLiteral("THIS SECURITY FILE LOOKS CORRUPTED OR EMPTY!!!") + CrLf + CrLf
        + QStringLiteral(" Press Ok to continue or Cancel to abort.") + CrLf;
}

QString SecurityEditor::overwriteText()
{
    return QStringLiteral("Download will overwrite the security configuration of") + QStringLiteral(" your machine.")
        + CrLf + CrLf + QStringLiteral(" Press Ok to download or Cancel to abort.") + CrLf;
}

void SecurityEditor::changed()
{
    // The callback is optional.
    if (m_changed)
        m_changed();
}

Status SecurityEditor::LoadFile(const QString &path)
{
    const Status status = m_document.load(path);
    // Runs after a failed load too, so the controls show whatever the document holds now.
    changed();
    return status;
}

Status SecurityEditor::SaveFile(const QString &path)
{
    m_document.edit([](SecurityRecord &r) { r.KeyAllowed[SecurityRecord::AlwaysKey] = true; });
    return m_document.writeCopy(path);
}

Status SecurityEditor::Upload(bool formLoading)
{
    // Set only for the length of this call, so a later fetch started by the operator runs with it
    // false.
    m_editor.bLoading = formLoading;
    const Status status = m_editor.UploadMachineFile();
    m_editor.bLoading = false;
    // A fetch that read nothing leaves the controls as the operator left them.
    if (status || status.kind() == ErrorKind::Format)
        changed();
    return status;
}

Status SecurityEditor::confirmDownload()
{
    const auto cancelled = [] { return Status::failure(QStringLiteral("Not sent."), ErrorKind::Cancelled); };
    // An empty password adds a question before the usual one: Ok here still leads to the overwrite
    // warning, and both must be answered Ok. Cancel is the default in each, and any answer other
    // than Ok ends as Cancelled.
    if (record().Password.isEmpty()
        && m_prompts.message(emptyPasswordText(), Prompts::Buttons::OkCancel, Prompts::Icon::Critical,
               QStringLiteral("WARNING !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
            != Prompts::Answer::Ok)
        return cancelled();
    if (m_prompts.message(overwriteText(), Prompts::Buttons::OkCancel, Prompts::Icon::None,
            QStringLiteral("Warning !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
        != Prompts::Answer::Ok)
        return cancelled();
    // Made only after the questions, so a cancelled send leaves the record unedited.
    m_document.edit([](SecurityRecord &r) { r.KeyAllowed[SecurityRecord::AlwaysKey] = true; });
    return {};
}

Status SecurityEditor::Download()
{
    // The copy goes once the send is over, sent or not.
    return m_editor.DownloadMachineFile();
}

Status SecurityEditor::Open()
{
    const Status status = m_editor.openLocalCopy();
    // Skips the refresh only when the operator cancelled; any other failure still refreshes the
    // controls.
    if (status.kind() != ErrorKind::Cancelled || status)
        changed();
    return status;
}

Status SecurityEditor::Save()
{
    const Status status = m_editor.saveLocalCopy();
    // The hook before the save may have switched AlwaysKey on, so the controls are refreshed even
    // if the save failed.
    changed();
    return status;
}

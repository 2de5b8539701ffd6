/*
 * Keeps a list of file names, the selected entry and the document's content in step. A new
 * selection goes through cmbFile_click(), which loads the document unless bLoading is set, so a
 * caller can hold loading back while the list is rebuilt. Saves end in afterSave(), which lists
 * the folder again and reads the saved file back. Both transfers run between beginTransfer() and
 * endTransfer(), which share m_busy.
 */
#include "core/namedfileeditor.h"

#include "core/configlists.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/transfergate.h"
#include "core/transfers.h"

#include <QDir>

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

NamedFileEditor::NamedFileEditor(
    const NamedFileKind &kind, Document &document, ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_kind(kind)
    , m_document(document)
    , m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
    , m_entries { Document::newName() }
    , m_selected(Document::newName())
{ }

void NamedFileEditor::open()
{
    // Held back so that the new-file content loads once, by the call below, and not in the refresh
    // as well.
    bLoading = true;
    RefreshFileList(QString());
    bLoading = false;
    cmbFile_click();
}

void NamedFileEditor::RefreshFileList(QString preselect)
{
    // The selection falls back to "<NEW>" first, and stays there when nothing matches. With
    // bLoading clear, a match therefore loads twice: the new-file content, then the file.
    m_entries = QStringList { Document::newName() };
    m_selected = Document::newName();
    cmbFile_click();
    const QStringList names = ConfigLists::localFiles(InstallFolder::path(), m_kind.listPattern);
    m_entries += names;
    if (preselect.isEmpty())
        return;
    // The exact spelling first, so that of two names differing in case the one asked for wins.
    QString match;
    for (const QString &name : names) {
        if (name == preselect)
            match = name;
    }
    for (const QString &name : names) {
        if (match.isEmpty() && name.toUpper() == preselect.toUpper())
            match = name;
    }
    // Entry 0 is "<NEW>", so the search for the sorted place starts at 1: B put into "<NEW>", A, C
    // lands at index 2.
    if (match.isEmpty() && m_kind.listsOtherNames && preselect != Document::newName()) {
        qsizetype at = 1;
        while (at < m_entries.size() && m_entries.at(at).compare(preselect, Qt::CaseInsensitive) <= 0)
            ++at;
        m_entries.insert(at, preselect);
        match = preselect;
    }
    if (!match.isEmpty()) {
        m_selected = match;
        cmbFile_click();
    }
}

bool NamedFileEditor::select(const QString &name)
{
    QString match;
    for (const QString &entry : std::as_const(m_entries)) {
        if (entry == name)
            match = entry;
    }
    for (const QString &entry : std::as_const(m_entries)) {
        if (match.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            match = entry;
    }
    if (match.isEmpty())
        return false;
    // The list's spelling is taken, not the caller's. Nothing here asks about edits, so
    // PromptSaveChanges() has to come first where they matter.
    m_selected = match;
    cmbFile_click();
    return true;
}

void NamedFileEditor::cmbFile_click()
{
    if (bLoading)
        return;
    m_document.load(m_selected);
}

QString NamedFileEditor::AskSaveName()
{
    return m_document.askSaveName();
}

bool NamedFileEditor::PromptSaveChanges()
{
    return MayDiscardEdits(m_prompts, m_document.changed(), m_kind.saveQuestion(), [this] { return Save().ok(); });
}

Status NamedFileEditor::afterSave(const Status &saved)
{
    if (!saved)
        return saved;
    const bool wasLoading = bLoading;
    // The saved file is read back even when a caller had loading held back; the caller's setting
    // returns afterwards.
    bLoading = false;
    // Taken before the refresh, whose first step loads "<NEW>" into the document.
    const QString name = m_document.name();
    RefreshFileList(name);
    bLoading = wasLoading;
    return saved;
}

Status NamedFileEditor::checkContent()
{
    // The check is a second base beside Document, so it is found by a cast across the object; null
    // means that the document has none.
    const auto *checked = dynamic_cast<const CheckedContent *>(&m_document);
    if (!checked)
        return {};
    const Status status = checked->checkContent();
    if (!status)
        m_prompts.message(status.error(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
    return status;
}

Status NamedFileEditor::Save()
{
    if (Status held = checkContent(); !held)
        return held;
    // A document still new under a selected name takes that name, so that it is saved there.
    if (m_selected != Document::newName() && m_document.isNew())
        m_document.setName(m_selected);
    return afterSave(m_document.save());
}

Status NamedFileEditor::SaveAs()
{
    if (Status held = checkContent(); !held)
        return held;
    return afterSave(m_document.saveAs());
}

bool NamedFileEditor::beginTransfer()
{
    return TransferGate::begin(m_busy, busyChanged, m_prompts);
}

void NamedFileEditor::endTransfer()
{
    TransferGate::end(m_busy, busyChanged);
}

Status NamedFileEditor::DownloadConfigFile()
{
    if (!beginTransfer())
        return Status::failure(QStringLiteral("A transfer is already running."), ErrorKind::Refused);
    Status status = Save();
    // A successful save has moved the selection to the saved file; "<NEW>" here means that there
    // is no listed name to send.
    if (status && m_selected == Document::newName())
        status = Status::failure(QStringLiteral("Nothing was saved to send."), ErrorKind::Cancelled);
    if (status) {
        const QString name = m_selected;
        if (m_kind.waitOnDownload)
            m_screens.showWait(QStringLiteral("Downloading ") + name);
        const bool sent = m_link.DownloadFile(QStringLiteral("ZX9100DFILE ") + name, Document::pathOf(name));
        m_screens.closeWait();
        if (sent)
            m_prompts.show(QStringLiteral("Download Complete"));
        else
            status = Status::failure(QStringLiteral("The download failed."), ErrorKind::Link);
    }
    endTransfer();
    return status;
}

Status NamedFileEditor::UploadConfigFiles()
{
    if (!beginTransfer())
        return Status::failure(QStringLiteral("A transfer is already running."), ErrorKind::Refused);
    // Ends the transfer on every return below. It runs after the closing message, so busy() stays
    // true while that message is shown.
    struct End
    {
        NamedFileEditor &e;
        ~End() { e.endTransfer(); }
    } end { *this };

    // The fetched file takes the shown one's place.
    if (!PromptSaveChanges())
        return Status::failure(QStringLiteral("The edits were kept."), ErrorKind::Cancelled);
    Temp::ensure();
    if (!m_link.UploadFile(
            QStringLiteral("ZX9100FILES ") + m_kind.controllerPattern, ControllerLink::ControllerFileList()))
        return Status::failure(QStringLiteral("The listing failed."), ErrorKind::Link);
    const QStringList picked = m_screens.pickControllerFiles({});
    if (picked.isEmpty())
        return Status::failure(QStringLiteral("Nothing was picked."), ErrorKind::Cancelled);

    // The link replaces a local file only when the whole reply arrived.
    const QStringList failed = ControllerTransfers(m_link, m_screens).fetchIntoInstallFolder(picked);
    // The last picked name that arrived is the one to show: of A, B and C with C failed, that is
    // B.
    QString last;
    for (const QString &name : picked)
        if (!name.isEmpty() && !failed.contains(name))
            last = name;
    m_screens.closeWait();

    // Without this the refresh would load "<NEW>" over the shown content, even when nothing had
    // arrived.
    bLoading = true;
    if (last.isEmpty()) {
        // Nothing arrived: the list is read again, the shown content and its edits stay.
        const QString shown = m_selected;
        RefreshFileList(shown);
        bLoading = false;
    } else {
        RefreshFileList(last);
        bLoading = false;
        cmbFile_click();
    }

    if (failed.isEmpty()) {
        m_prompts.show(QStringLiteral("Upload Complete"));
        return {};
    }
    const QString text = TransferNames::incompleteText(QStringLiteral("Upload"), int(failed.size()), int(picked.size()))
        + CrLf + CrLf + failed.join(CrLf);
    m_prompts.message(text, Prompts::Buttons::Ok, Prompts::Icon::Warning);
    return Status::failure(text, ErrorKind::Link);
}

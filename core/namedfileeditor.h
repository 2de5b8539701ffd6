#pragma once

#include "core/configkinds.h"
#include "core/document.h"
#include "core/result.h"

#include <QString>
#include <QStringList>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// A document that says, before any name is asked for it, whether its content may be written.
class CheckedContent
{
public:
    virtual ~CheckedContent() = default;
    // The writer's refusal (a value its file cannot hold, naming the field), or success.
    virtual Status checkContent() const = 0;
};

// The document D checked by its own writer: what Save would refuse is refused before the
// save dialog, so that a name is never asked for content that cannot be written.
template <typename D> class Checked : public D, public CheckedContent
{
public:
    using D::D;
    Status checkContent() const override { return Status::of(this->writeContent()); }
};

// The steps of an editor of files kept under many names (fills, targets, pressure profiles),
// over its document: the name list with "<NEW>", the selection, Save and Save As, the save
// question, Download of the selected file and Upload of files the operator picks from the
// controller's listing. The window shows entries() and selected() and the document's
// content after each step, and disables its transfer buttons while busy().
class NamedFileEditor
{
public:
    NamedFileEditor(const NamedFileKind &kind, Document &document, ControllerLink &link, TransferScreens &screens,
        Prompts &prompts);

    const NamedFileKind &kind() const { return m_kind; }
    Document &document() { return m_document; }

    // The name list: "<NEW>" and the kind's files in the installation folder, sorted.
    const QStringList &entries() const { return m_entries; }
    // The selected entry: "<NEW>" or a name as the folder spells it.
    const QString &selected() const { return m_selected; }

    // While set, a selection only selects; callers outside set it while they choose a name.
    bool bLoading = false;

    // Runs with a step's outcome when it begins and ends a transfer.
    std::function<void(bool busy)> busyChanged;
    bool busy() const { return m_busy; }

    // The window's opening: the list with "<NEW>" selected and the new-file content.
    void open();
    // Rebuilds the list and selects preselect (compared without regard to case) when it is
    // listed, or is added to it by a kind that lists other names; "<NEW>" otherwise. Each
    // selection loads unless bLoading is set.
    void RefreshFileList(QString preselect);
    // Selects a listed entry (without regard to case) and loads it; a name not listed leaves
    // the selection as it is and says so (false).
    bool select(const QString &name);
    // The selection handler: loads the selected entry unless bLoading is set.
    void cmbFile_click();

    // The save dialog's bare name, or "" when cancelled.
    QString AskSaveName();
    // Before the shown file is replaced or closed: with edits, the kind's save question with
    // Yes, No and Cancel (MayDiscardEdits). Yes saves (asking a name for "<NEW>"). True to go
    // on; false keeps the edits (Cancel, a cancelled name, a failed save).
    bool PromptSaveChanges();
    // Writes under the selected name ("<NEW>" asks one) and lists the folder again with the
    // saved file selected and read back. The content is checked first (CheckedContent): a
    // refusal is shown before any name is asked. A refusal, a cancelled name or a failed
    // write changes nothing: the fields and the changed flag stay.
    Status Save();
    Status SaveAs();
    // Saves, then sends the saved file under its name; stops when nothing was saved.
    Status DownloadConfigFile();
    // Fetches the files the operator picks from the controller's listing into the installation
    // folder and shows the last one fetched. "Upload Complete" only when every fetch
    // succeeded; otherwise which ones failed. Names that are not plain file names are refused.
    // Edits are asked about first; when nothing arrived the shown content stays.
    Status UploadConfigFiles();

private:
    Status afterSave(const Status &saved);
    // The document's own check, shown when it refuses; success for documents without one.
    Status checkContent();
    bool beginTransfer();
    void endTransfer();

    const NamedFileKind &m_kind;
    Document &m_document;
    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
    QStringList m_entries;
    QString m_selected;
    bool m_busy = false;
};

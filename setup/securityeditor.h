#pragma once

#include "core/machinefileeditor.h"
#include "core/recorddocument.h"
#include "core/result.h"
#include "setup/securityfile.h"

#include <QString>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The access-rights editor without its window: the record the controls show, held by the
// document shape, and the steps of its buttons on the machine-file editor. The password goes
// only into files, each owner-only; the scratch copy is removed once a transfer is over, and
// no message ever holds the password.
class SecurityEditor
{
public:
    static constexpr const char *UploadCommand = "ZX9100FILE DEFAULT.SEC";
    static constexpr const char *DownloadCommand = "ZX9100DFILE DEFAULT.SEC";

    SecurityEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    QString caption() const { return m_editor.caption(); }
    MachineFileEditor &machineFile() { return m_editor; }
    const SecurityRecord &record() const { return m_document.record(); }
    // The operator's edits of the record, through the document (a change when it differs).
    template <typename F> decltype(auto) edit(F &&change) { return m_document.edit(std::forward<F>(change)); }
    Document &document() { return m_document; }
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // While the window loads (formLoading) there is no "Upload Complete" and no caption change.
    Status Upload(bool formLoading = false);
    // Asks about an empty password, then for the overwrite; Cancel at either sends nothing.
    Status Download();
    Status Open();
    Status Save();

    // Read or write a security file, reporting "LoadFile-" or "SaveFile-" on a failure.
    Status LoadFile(const QString &path);
    Status SaveFile(const QString &path);

    static QString scratchPath();
    static QString emptyPasswordText();
    static QString overwriteText();

private:
    void changed();
    Status confirmDownload();

    Prompts &m_prompts;
    RecordDocument<SecurityRecord> m_document;
    MachineFileEditor m_editor;
    std::function<void()> m_changed;
};

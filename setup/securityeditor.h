#pragma once

#include "core/machinefilesteps.h"
#include "setup/securityfile.h"

#include <QString>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The access-rights editor without its window: the record the controls show and the steps of
// its buttons. The password goes only into files, each owner-only; the scratch copy is
// removed once a transfer is over, and no message ever holds the password.
class SecurityEditor
{
public:
    static constexpr const char *UploadCommand = "ZX9100FILE DEFAULT.SEC";
    static constexpr const char *DownloadCommand = "ZX9100DFILE DEFAULT.SEC";

    SecurityEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    QString caption() const { return m_steps.caption(); }
    SecurityRecord &record() { return m_record; }
    const SecurityRecord &record() const { return m_record; }
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    bool Upload(bool formLoading = false);
    // Asks about an empty password, then for the overwrite; Cancel at either sends nothing.
    bool Download();
    void Open();
    void Save();

    bool LoadFile(const QString &path);
    bool SaveFile(const QString &path);

    static QString scratchPath();
    static QString emptyPasswordText();
    static QString overwriteText();

private:
    void changed();

    Prompts &m_prompts;
    MachineFileSteps m_steps;
    SecurityRecord m_record;
    std::function<void()> m_changed;
};

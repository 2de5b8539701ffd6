#include "setup/securityeditor.h"

#include "core/installfolder.h"
#include "core/prompts.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A description that might quote the file's first line must not carry the password out.
QString withoutPassword(QString text, const QString &password)
{
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("********"));
    return text;
}

} // namespace

SecurityEditor::SecurityEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_prompts(prompts)
    , m_steps(ConfigKinds::security(), prompts, link, screens)
{
    m_steps.read = [this](const QString &path) { return LoadFile(path); };
    m_steps.write = [this](const QString &path) { return SaveFile(path); };
    m_steps.changed = [this] { changed(); };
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
    if (m_changed)
        m_changed();
}

bool SecurityEditor::LoadFile(const QString &path)
{
    const Loaded<SecurityRecord> loaded = SecurityFile::LoadFile(path);
    m_record = loaded.value;
    changed();
    if (!loaded.ok()) {
        m_prompts.message(QStringLiteral("LoadFile-") + withoutPassword(loaded.status.error(), m_record.Password));
        return false;
    }
    return true;
}

bool SecurityEditor::SaveFile(const QString &path)
{
    m_record.KeyAllowed[SecurityRecord::AlwaysKey] = true;
    if (const Status s = SecurityFile::SaveFile(path, m_record); !s) {
        m_prompts.message(QStringLiteral("SaveFile-") + withoutPassword(s.error(), m_record.Password));
        return false;
    }
    return true;
}

bool SecurityEditor::Upload(bool formLoading)
{
    return bool(m_steps.upload(formLoading));
}

bool SecurityEditor::Download()
{
    if (m_record.Password.isEmpty()
        && m_prompts.message(emptyPasswordText(), Prompts::Buttons::OkCancel, Prompts::Icon::Critical,
               QStringLiteral("WARNING !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
            != Prompts::Answer::Ok)
        return false;
    if (m_prompts.message(overwriteText(), Prompts::Buttons::OkCancel, Prompts::Icon::None,
            QStringLiteral("Warning !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
        != Prompts::Answer::Ok)
        return false;
    // The copy goes once the send is over, sent or not.
    return m_steps.download();
}

void SecurityEditor::Open()
{
    m_steps.open();
}

void SecurityEditor::Save()
{
    m_steps.save();
}

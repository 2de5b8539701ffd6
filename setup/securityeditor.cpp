#include "setup/securityeditor.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transfers.h"

#include <QDir>
#include <QFile>

namespace {

const QString CrLf = QStringLiteral("\r\n");

Prompts::FileRequest securityDialog(const QString &title)
{
    Prompts::FileRequest request;
    request.title = title;
    request.filter = QString::fromLatin1(SecurityEditor::DialogFilter);
    request.folder = InstallFolder::path();
    request.defaultExt = QStringLiteral("sec");
    return request;
}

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
    , m_link(link)
    , m_screens(screens)
    , m_caption(QString::fromLatin1(DefaultCaption))
{ }

QString SecurityEditor::scratchPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.sec"));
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
    m_screens.showWait(QStringLiteral("Uploading Security"));
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    const bool fetched = m_link.UploadFile(QString::fromLatin1(UploadCommand), path);
    if (!fetched) {
        QFile::remove(path);
        m_screens.closeWait();
        return false;
    }
    const bool read = LoadFile(path);
    QFile::remove(path);
    m_screens.closeWait();
    if (!read)
        return false;
    if (!formLoading) {
        m_caption = QString::fromLatin1(DefaultCaption);
        changed();
        m_prompts.message(QStringLiteral("Upload Complete"));
    }
    return true;
}

bool SecurityEditor::Download()
{
    if (m_record.Password.isEmpty()
        && m_prompts.message(
               emptyPasswordText(), Prompts::Buttons::OkCancel, Prompts::Icon::Critical, QStringLiteral("WARNING !!!"))
            != Prompts::Answer::Ok)
        return false;
    if (m_prompts.message(
            overwriteText(), Prompts::Buttons::OkCancel, Prompts::Icon::None, QStringLiteral("Warning !!!"))
        != Prompts::Answer::Ok)
        return false;
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    if (!SaveFile(path)) {
        QFile::remove(path);
        return false;
    }
    changed();
    const bool sent = m_link.DownloadFile(QString::fromLatin1(DownloadCommand), path);
    QFile::remove(path);
    if (!sent)
        return false;
    m_prompts.message(QStringLiteral("Download Complete"));
    return true;
}

void SecurityEditor::Open()
{
    const QString path = m_prompts.openFile(securityDialog(QStringLiteral("Open Security File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    LoadFile(path);
    m_caption = QStringLiteral("Security - ") + path;
    changed();
}

void SecurityEditor::Save()
{
    const QString path = m_prompts.saveFile(securityDialog(QStringLiteral("Save Security File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    SaveFile(path);
    m_caption = QStringLiteral("Security - ") + path;
    changed();
}

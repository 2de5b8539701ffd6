#include "setup/scheduleeditor.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transfers.h"

#include <QDir>
#include <QFile>

ScheduleEditor::ScheduleEditor(Kind kind, Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_kind(kind)
    , m_prompts(prompts)
    , m_link(link)
    , m_screens(screens)
    , m_caption(title())
{ }

QString ScheduleEditor::title() const
{
    return m_kind == Kind::Events ? QStringLiteral("Periodic Events") : QStringLiteral("Shifts");
}

int ScheduleEditor::columns() const
{
    return m_kind == Kind::Events ? EventRecord::Columns : ShiftFile::Columns;
}

QStringList ScheduleEditor::headings() const
{
    if (m_kind == Kind::Events)
        return { QStringLiteral("File Spec"), QStringLiteral("Job") };
    return { QStringLiteral("From Time"), QStringLiteral("To Time"), QStringLiteral("Output") };
}

QString ScheduleEditor::scratchPath() const
{
    return QDir(InstallFolder::tempPath())
        .filePath(m_kind == Kind::Events ? QStringLiteral("temp.evt") : QStringLiteral("temp.sft"));
}

QString ScheduleEditor::uploadCommand() const
{
    return m_kind == Kind::Events ? QStringLiteral("ZX9100FILE DEFAULT.EVT") : QStringLiteral("ZX9100FILE DEFAULT.SFT");
}

QString ScheduleEditor::downloadCommand() const
{
    return m_kind == Kind::Events ? QStringLiteral("ZX9100DFILE DEFAULT.EVT")
                                  : QStringLiteral("ZX9100DFILE DEFAULT.SFT");
}

bool ScheduleEditor::ReadFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_kind == Kind::Events) {
        const Loaded<EventRecord> loaded = EventFile::ReadEventFile(path, m_record);
        m_record = loaded.value;
        if (!loaded.ok() && loaded.status.kind() != ErrorKind::NotFound) {
            // The description never quotes the file's lines, so the password stays out of it.
            m_prompts.message(loaded.status.error());
            return false;
        }
        return loaded.ok();
    }
    const Loaded<ScheduleRows> loaded = ShiftFile::ReadShiftFile(path);
    if (!loaded.ok()) {
        if (loaded.status.kind() != ErrorKind::NotFound)
            m_prompts.message(loaded.status.error());
        return false;
    }
    m_record.Rows = loaded.value;
    return true;
}

bool ScheduleEditor::WriteFile(const QString &path)
{
    const Status s = m_kind == Kind::Events ? EventFile::WriteEventFile(path, m_record)
                                            : ShiftFile::WriteShiftFile(path, m_record.Rows);
    if (!s) {
        m_prompts.message(s.error());
        return false;
    }
    return true;
}

bool ScheduleEditor::Upload()
{
    m_screens.showWait(
        m_kind == Kind::Events ? QStringLiteral("Uploading Events") : QStringLiteral("Uploading Shifts"));
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    if (!m_link.UploadFile(uploadCommand(), path)) {
        QFile::remove(path);
        m_screens.closeWait();
        m_caption = title() + QStringLiteral(" - Default");
        return false;
    }
    const bool read = ReadFile(path);
    QFile::remove(path);
    m_screens.closeWait();
    // A copy that could not be read is no completed upload.
    if (!read)
        return false;
    m_prompts.message(QStringLiteral("Upload Complete"));
    return true;
}

bool ScheduleEditor::Download()
{
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    // A copy that could not be written is not sent: the controller would get an older one.
    if (!WriteFile(path)) {
        QFile::remove(path);
        return false;
    }
    const bool sent = m_link.DownloadFile(downloadCommand(), path);
    QFile::remove(path);
    if (!sent)
        return false;
    m_prompts.message(QStringLiteral("Download Complete"));
    return true;
}

namespace {

Prompts::FileRequest dialog(ScheduleEditor::Kind kind, const QString &title)
{
    Prompts::FileRequest request;
    request.title = title;
    const bool events = kind == ScheduleEditor::Kind::Events;
    request.filter = events ? QStringLiteral("Event Files|*.evt|All Files|*.*")
                            : QStringLiteral("Shift Files|*.sft|All Files|*.*");
    request.folder = InstallFolder::path();
    request.defaultExt = events ? QStringLiteral("evt") : QStringLiteral("sft");
    return request;
}

} // namespace

void ScheduleEditor::Open()
{
    const QString path = m_prompts.openFile(dialog(m_kind, QStringLiteral("Open File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    ReadFile(path);
    m_caption = title() + QStringLiteral(" - ") + path;
}

void ScheduleEditor::Save()
{
    const QString path = m_prompts.saveFile(dialog(m_kind, QStringLiteral("Save File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    WriteFile(path);
    m_caption = title() + QStringLiteral(" - ") + path;
}

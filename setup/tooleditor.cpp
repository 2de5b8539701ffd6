#include "setup/tooleditor.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transfers.h"

#include <QDir>

ToolTable &sharedToolTable()
{
    static ToolTable table;
    return table;
}

ToolEditor::ToolEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens, ToolTable &table)
    : m_prompts(prompts)
    , m_link(link)
    , m_screens(screens)
    , m_table(table)
    , m_caption(QString::fromLatin1(DefaultCaption))
{
    ToolTableToGrid();
}

QString ToolEditor::scratchPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.tol"));
}

void ToolEditor::changed()
{
    if (m_changed)
        m_changed();
}

void ToolEditor::ToolTableToGrid()
{
    m_grid.clear();
    m_grid << ToolFile::gridHeadings();
    for (int i = 0; i < ToolFile::Tools; ++i)
        m_grid << ToolFile::toGridRow(i + 1, m_table[i]);
    changed();
}

Status ToolEditor::GridToToolTable()
{
    const Result<ToolTable> copied = ToolFile::fromGrid(toolRows());
    if (!copied)
        return Status::failure(copied.error(), copied.kind());
    m_table = *copied;
    return {};
}

void ToolEditor::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row >= Rows || column < 1 || column >= Columns || column == ToolFile::PassColumn)
        return;
    QStringList &cells = m_grid[row];
    cells[column] = text;
    cells[ToolFile::PassColumn] = QString::number(ToolFile::PassCount(cells[6], cells[8]));
}

bool ToolEditor::LoadToolFile(const QString &path)
{
    const Loaded<ToolTable> loaded = ToolFile::LoadToolFile(path, m_table);
    m_table = loaded.value;
    if (!loaded.ok()) {
        m_prompts.message(QStringLiteral("LoadToolFile-") + loaded.status.error());
        return false;
    }
    return true;
}

bool ToolEditor::SaveToolFile(const QString &path)
{
    if (const Status s = ToolFile::SaveToolFile(path, m_table); !s) {
        m_prompts.message(QStringLiteral("SaveToolFile-") + s.error());
        return false;
    }
    return true;
}

bool ToolEditor::Upload(bool formLoading)
{
    m_screens.showWait(QStringLiteral("Uploading Tools"));
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    if (!m_link.UploadFile(QString::fromLatin1(UploadCommand), path)) {
        m_screens.closeWait();
        ToolTableToGrid();
        return false;
    }
    const bool read = LoadToolFile(path);
    ToolTableToGrid();
    m_screens.closeWait();
    // A short controller copy has been reported by the read; it is still what the controller
    // sent, shown as far as it went, but no completed upload.
    if (!read)
        return false;
    if (!formLoading) {
        m_caption = QString::fromLatin1(DefaultCaption);
        changed();
        m_prompts.message(QStringLiteral("Upload Complete"));
    }
    return true;
}

bool ToolEditor::Download()
{
    if (const Status s = GridToToolTable(); !s) {
        m_prompts.message(QStringLiteral("Download-") + s.error());
        return false;
    }
    QDir().mkpath(InstallFolder::tempPath());
    const QString path = scratchPath();
    // A scratch copy that could not be written must not be sent.
    if (!SaveToolFile(path))
        return false;
    ToolTableToGrid(); // the empty A/F Out cells now read "0", as the file holds
    if (!m_link.DownloadFile(QString::fromLatin1(DownloadCommand), path))
        return false;
    m_prompts.message(QStringLiteral("Download Complete"));
    return true;
}

namespace {

Prompts::FileRequest toolDialog(const QString &title)
{
    Prompts::FileRequest request;
    request.title = title;
    request.filter = QString::fromLatin1(ToolEditor::DialogFilter);
    request.folder = InstallFolder::path();
    request.defaultExt = QStringLiteral("tol");
    return request;
}

} // namespace

void ToolEditor::Open()
{
    const QString path = m_prompts.openFile(toolDialog(QStringLiteral("Open Tool File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    LoadToolFile(path);
    m_caption = QStringLiteral("Tool Setup - ") + path;
    ToolTableToGrid();
}

void ToolEditor::Save()
{
    const QString path = m_prompts.saveFile(toolDialog(QStringLiteral("Save Tool File")));
    QDir::setCurrent(InstallFolder::path());
    if (path.isEmpty())
        return;
    if (const Status s = GridToToolTable(); !s) {
        m_prompts.message(QStringLiteral("SaveToolFile-") + s.error());
        return;
    }
    SaveToolFile(path);
    m_caption = QStringLiteral("Tool Setup - ") + path;
    ToolTableToGrid();
}

ToolEditor::Cell ToolEditor::landing(Cell c)
{
    if (c.column == ToolFile::PassColumn)
        c.column = ToolFile::PassColumn + 1;
    if (c.column <= 0)
        c.column = 1;
    if (c.row <= 0)
        c.row = 1;
    return c;
}

std::optional<ToolEditor::Cell> ToolEditor::move(Key key, Cell from)
{
    Cell to = from;
    switch (key) {
    case Key::Enter:
        if (from.column < Columns - 1)
            to.column = from.column + 1;
        else if (from.row < Rows - 1)
            to = { from.row + 1, 1 };
        else
            return std::nullopt;
        break;
    case Key::Up:
        if (from.row <= 1)
            return std::nullopt;
        to.row = from.row - 1;
        break;
    case Key::Down:
        if (from.row >= Rows - 1)
            return std::nullopt;
        to.row = from.row + 1;
        break;
    }
    return landing(to);
}

/*
 * Holds a table's rows and funnels each edit through a mutator that ignores positions outside the
 * rows. contentChanged() is called only after m_rows has its new state, so a listener that reads
 * rows() sees the result of the edit. Resetting and loading set the rows without making that call
 * here.
 */
#include "core/tabledocument.h"

TableDocument::TableDocument(Prompts &prompts, DocumentKind kind, const ColumnTable &table)
    : Document(prompts, std::move(kind))
    , m_table(table)
{ }

void TableDocument::setRows(TableRows rows)
{
    for (QStringList &row : rows)
        row = m_table.fitted(row);
    // Compared after fitting, so input that fits to the rows already held reports no change.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    contentChanged();
}

void TableDocument::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_table.columnCount())
        return;
    const QString value = FieldTable::take(m_table.column(column), text).valueOr(text);
    if (m_rows[row][column] == value)
        return;
    // The column is indexed directly, so any new way of adding rows must keep them as wide as the
    // table.
    m_rows[row][column] = value;
    contentChanged();
}

void TableDocument::insertRow(int at, const QStringList &row)
{
    if (at < 0 || at > rowCount())
        return;
    m_rows.insert(at, m_table.fitted(row));
    contentChanged();
}

void TableDocument::removeRow(int at)
{
    if (at < 0 || at >= rowCount())
        return;
    m_rows.removeAt(at);
    contentChanged();
}

void TableDocument::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    m_rows.move(from, to);
    contentChanged();
}

void TableDocument::resetContent()
{
    m_rows.clear();
    m_readFailed = false;
}

Status TableDocument::readContent(const QByteArray &bytes)
{
    Loaded<TableRows> read = m_table.read(bytes);
    m_rows = std::move(read.value);
    m_readFailed = !read.ok();
    return read.status;
}

Result<QByteArray> TableDocument::writeContent() const
{
    return m_table.write(m_rows);
}

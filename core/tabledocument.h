#pragma once

#include "core/columntable.h"
#include "core/document.h"

#include <QStringList>

// The document of a column table: its rows of stored texts, read and written through the
// table's declaration. The rows change only through the mutators below, each of which reports
// a change (the changed flag and the subscribers) when it changed something, so that a grid,
// a model or a window never marks the document changed itself.
class TableDocument : public Document
{
public:
    TableDocument(Prompts &prompts, DocumentKind kind, const ColumnTable &table);

    const ColumnTable &table() const { return m_table; }
    const TableRows &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    QString cell(int row, int column) const { return m_rows.value(row).value(column); }
    // Whether the latest load stopped on a line it could not read (the rows before it are held).
    bool readFailed() const { return m_readFailed; }

    // Every row replaced, each fitted to the table (ColumnTable::fitted).
    void setRows(TableRows rows);
    // One cell as typed (a text column cuts it to its length); nothing outside the rows.
    void setCell(int row, int column, const QString &text);
    // A row inserted before at (at the end when at is the row count); an empty row() inserts
    // what an empty line reads as.
    void insertRow(int at, const QStringList &row = {});
    void removeRow(int at);
    // The row at from moved to stand at to (both row positions of the table as it is).
    void moveRow(int from, int to);

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;

private:
    const ColumnTable &m_table;
    TableRows m_rows;
    bool m_readFailed = false;
};

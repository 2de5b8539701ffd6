// The grid cell editor's row steps, as the production windows use them: the new-entry row
// that grows the grid, Insert Row, Delete Row, Clear Values, and cut, copy and paste of a block
// of cells as text.
#include "core/ui/gridcelleditor.h"

#include "core/textutil.h"
#include "core/ui/celllengthlimit.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>

// Inserting at index rowCount() puts the row behind the last one. It comes without defaults or
// number: the callers fill the row that stops being the new-entry row and then call renumber().
void GridCellEditor::appendRow()
{
    model()->insertRows(rowCount(), 1);
}

// With one heading row and four rows in all, rows 1 and 2 get "1" and "2", and row 3 gets "*", or
// "3" without a new-entry row. Column 0 is overwritten, so a grid without a heading column is left
// alone.
void GridCellEditor::renumber()
{
    if (!m_config.numberRows || m_config.fixedColumns < 1)
        return;
    const int last = rowCount() - 1;
    for (int row = m_config.fixedRows; row <= last; ++row)
        setCellText(row, 0,
            row == last && m_config.newEntryRow ? QStringLiteral("*") : QString::number(row - m_config.fixedRows + 1));
}

// Appending is what turns the current row into data: it is then no longer the last row, so further
// typing in it does not grow the grid again.
void GridCellEditor::growIfUsed()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (!m_config.newEntryRow || row < m_config.fixedRows || row != rowCount() - 1 || !editable(row, column)
        || cellText(row, column).isEmpty())
        return;
    appendRow();
    if (m_defaults)
        m_defaults(row, column);
    renumber();
    emit rowsChanged();
}

void GridCellEditor::refreshEditors()
{
    const QString text = cellText(currentRow(), currentColumn());
    // Both marks stay up only while the text is loaded, so the load is not taken for typing;
    // growIfUsed() runs after they are down.
    ++m_loading;
    m_limit->loading = true;
    if (m_openKind == Kind::Text)
        m_text->setText(text);
    else if (m_openKind == Kind::EditableList)
        m_list->setEditText(text);
    m_limit->loading = false;
    --m_loading;
    growIfUsed();
}

QRect GridCellEditor::block() const
{
    const int row = currentRow();
    const int column = currentColumn();
    const QRect current(column, row, 1, 1);
    // The selection may come as overlapping pieces of one rectangle.
    QRect all;
    for (const QItemSelectionRange &range : m_grid->selectionModel()->selection())
        all |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    // A selection that does not include the current cell is ignored. Without a current cell the
    // result has negative edges, which copyCells() and paste() test for.
    return all.contains(column, row) ? all : current;
}

void GridCellEditor::insertRow()
{
    int row = currentRow();
    int column = currentColumn();
    if (row < 0 || column < 0)
        return;
    // Never before a heading row: the window finds its columns by their titles.
    row = qMax(row, m_config.fixedRows);
    column = qMax(column, m_config.fixedColumns);
    if (row > rowCount())
        return;
    // Inserting can itself shift the current cell, so the mark covers both steps and the open
    // editor stays.
    ++m_ownMove;
    model()->insertRows(row, 1);
    setCurrent(row, column);
    --m_ownMove;
    if (m_defaults)
        m_defaults(row, -1);
    renumber();
    reposition();
    refreshEditors();
    emit rowsChanged();
}

void GridCellEditor::deleteRow()
{
    const int row = currentRow();
    const int column = currentColumn();
    // One past the last data row. With one heading row, three data rows and a new-entry row this
    // is 4, so rows 1 to 3 can be deleted; after deleting row 3 it is 3, and row 2 becomes
    // current.
    const int dataEnd = rowCount() - (m_config.newEntryRow ? 1 : 0);
    if (row < m_config.fixedRows || row >= dataEnd)
        return;
    ++m_ownMove;
    model()->removeRows(row, 1);
    const int newDataEnd = rowCount() - (m_config.newEntryRow ? 1 : 0);
    if (row >= newDataEnd) {
        // The last data row went: the new last data row, or the heading row, is current.
        setCurrent(qMax(0, newDataEnd - 1), column);
        --m_ownMove;
        requestOpen();
    } else {
        // The following row has moved up to the same index, so the editor stays open and is
        // reloaded below.
        setCurrent(row, column);
        --m_ownMove;
    }
    renumber();
    if (newDataEnd > m_config.fixedRows) {
        reposition();
        refreshEditors();
    }
    emit rowsChanged();
}

void GridCellEditor::clearValues()
{
    hide();
    if (m_rebuild)
        m_rebuild();
}

QString GridCellEditor::copyCells(bool cut)
{
    const QRect b = block();
    QString text;
    if (b.top() >= 0 && b.left() >= 0) {
        for (int row = b.top(); row <= b.bottom(); ++row) {
            for (int column = b.left(); column <= b.right(); ++column) {
                if (column > b.left())
                    text += QLatin1Char('\t');
                text += cellText(row, column);
                // The text is taken before the cell is emptied, and heading cells are copied but
                // keep their text.
                if (cut && editable(row, column))
                    setCellText(row, column, QString());
            }
            text += QLatin1String("\r\n");
        }
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    refreshEditors();
    if (cut)
        emit rowsChanged();
    return text;
}

void GridCellEditor::paste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !mime->hasText())
        return;
    // Only the block's top left corner matters: the pasted text may reach beyond the block.
    const QRect b = block();
    if (b.top() < 0 || b.left() < 0)
        return;
    // Never into the headings.
    int row = qMax(b.top(), m_config.fixedRows);
    const int startColumn = qMax(b.left(), m_config.fixedColumns);
    const QStringList lines = modMain::SplitToArray(mime->text(), QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        // Checked for each line: the appended row is the next line's new-entry row, so two lines
        // pasted there append two rows. Defaults go in first, so the pasted cells overwrite them.
        if (m_config.newEntryRow && m_config.pasteGrows && row == rowCount() - 1) {
            appendRow();
            if (m_defaults)
                m_defaults(row, currentColumn());
        }
        if (row >= rowCount())
            break;
        const QStringList cells = modMain::SplitToArray(line, QStringLiteral("\t"));
        for (int i = 0; i < cells.size() && startColumn + i < columnCount(); ++i)
            setCellText(row, startColumn + i, cells[i]);
        ++row;
    }
    renumber();
    // This can still append a row when pasteGrows is off, if the current cell lies in the
    // new-entry row and is now filled.
    refreshEditors();
    emit rowsChanged();
}

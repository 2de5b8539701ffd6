/*
 * Shows a document's rows to item views from a copy, m_shown, which is refreshed when the document
 * reports a change. Edits go to the document, not to the copy; they reach the views through
 * documentChanged(), which compares the two lists and announces the difference. The copy is needed
 * because the document has already changed by then, while Qt wants the old row count to hold until
 * the begin call has been made.
 */
#include "core/tablemodel.h"

#include "core/tabledocument.h"

#include <QPointer>

#include <algorithm>

namespace {

// A cell of this flat table (a view asks about the invalid index too, and is told nothing).
bool inside(const QModelIndex &index, int rows, int columns)
{
    return index.isValid() && !index.parent().isValid() && index.row() < rows && index.column() < columns;
}

} // namespace

TableModel::TableModel(TableDocument &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_shown(document.rows())
{
    // The document keeps its listeners; one that outlives the model does nothing.
    m_document.subscribe([model = QPointer<TableModel>(this)] {
        if (model)
            model->documentChanged();
    });
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_document.table().columnCount();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!inside(index, rowCount(), columnCount()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() gives an empty text when the row does not reach the column.
    return m_shown.at(index.row()).value(index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? QVariant(m_document.table().heading(section)) : QVariant();
    return section + 1;
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!inside(index, rowCount(), columnCount()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !inside(index, rowCount(), columnCount()))
        return false;
    // True means the edit was handed on, even when the document finds the cell unchanged and
    // reports nothing.
    m_document.setCell(index.row(), index.column(), value.toString());
    return true;
}

bool TableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    for (int i = 0; i < count; ++i)
        m_document.insertRow(row + i);
    return true;
}

bool TableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    // The position stays the same because each removal moves the next row up to it.
    for (int i = 0; i < count; ++i)
        m_document.removeRow(row);
    return true;
}

void TableModel::documentChanged()
{
    const TableRows &now = m_document.rows();
    if (now == m_shown)
        return;
    // The rows before and after what changed stay as they are; the middle of the old rows
    // became the middle of the new ones: cells that changed in place, then rows added or
    // removed at its end.
    const int before = int(m_shown.size()), after = int(now.size());
    // Old rows A B C and new rows A X Y C give head 1, tail 1, an old middle of 1 and a new middle
    // of 2: row 2 is announced as inserted and row 1 as changed.
    int head = 0;
    while (head < std::min(before, after) && m_shown.at(head) == now.at(head))
        ++head;
    int tail = 0;
    // Taking head off the limit keeps a row from counting in both runs: for A A becoming A A A,
    // head is 2 and tail must stay 0, or the old middle would be negative.
    while (tail < std::min(before, after) - head && m_shown.at(before - 1 - tail) == now.at(after - 1 - tail))
        ++tail;
    const int oldMiddle = before - head - tail, newMiddle = after - head - tail;
    const int inPlace = std::min(oldMiddle, newMiddle);
    if (newMiddle > oldMiddle) {
        beginInsertRows({}, head + oldMiddle, head + newMiddle - 1);
        // The copy is replaced between the begin and end calls, the only place where the row count
        // may change.
        m_shown = now;
        endInsertRows();
    } else if (newMiddle < oldMiddle) {
        beginRemoveRows({}, head + newMiddle, head + oldMiddle - 1);
        m_shown = now;
        endRemoveRows();
    } else {
        m_shown = now;
    }
    // Sent last, so that views asking for these cells again get the new texts.
    if (inPlace > 0)
        emit dataChanged(
            index(head, 0), index(head + inPlace - 1, columnCount() - 1), { Qt::DisplayRole, Qt::EditRole });
}

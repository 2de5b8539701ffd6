/*
 * Puts the source's horizontal headings in front of its rows as cells of row 0. Calls from a view
 * go down with one taken off the row, and the source's signals come back up with one added. No
 * rows or cells are stored here, so the source stays the only owner of the data, and an edit
 * becomes visible through the signals the source sends in answer to it.
 */
#include "setup/headingrowmodel.h"

HeadingRowModel::HeadingRowModel(QAbstractItemModel *source, QObject *parent)
    : QAbstractProxyModel(parent)
{
    setSourceModel(source);
    // The offset for changed cells: source rows 0 to 2 are reported as rows 1 to 3.
    const auto shifted = [this](const QModelIndex &at) { return index(at.row() + 1, at.column()); };
    connect(source, &QAbstractItemModel::dataChanged, this,
        [this, shifted](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
            emit dataChanged(shifted(from), shifted(to), roles);
        });
    // The begin call has to run before the source's row count changes and the end call after it,
    // because rowCount reads the source live. Source rows 2 to 3 are announced as 3 to 4. The
    // parent is ignored, as the table is flat.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first + 1, last + 1); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first + 1, last + 1); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    // A heading is an ordinary cell here, so views learn of a new one through dataChanged on row
    // 0.
    connect(source, &QAbstractItemModel::headerDataChanged, this,
        [this](Qt::Orientation, int first, int last) { emit dataChanged(index(0, first), index(0, last)); });
}

QModelIndex HeadingRowModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // The heading row has no source cell and maps to an invalid index; data, flags and setData
    // therefore deal with row 0 before they map.
    if (!proxyIndex.isValid() || proxyIndex.row() == 0)
        return {};
    return sourceModel()->index(proxyIndex.row() - 1, proxyIndex.column());
}

QModelIndex HeadingRowModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return index(sourceIndex.row() + 1, sourceIndex.column());
}

QModelIndex HeadingRowModel::index(int row, int column, const QModelIndex &parent) const
{
    // The bounds include the heading row: with three source rows, rows 0 to 3 are valid.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex HeadingRowModel::parent(const QModelIndex &) const
{
    return {};
}

int HeadingRowModel::rowCount(const QModelIndex &parent) const
{
    // An empty source still gives one row, the heading. A cell has no children, hence 0 under a
    // valid parent.
    return parent.isValid() ? 0 : sourceModel()->rowCount() + 1;
}

int HeadingRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceModel()->columnCount();
}

QVariant HeadingRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Only the text roles answer for a heading; colours, alignment and other roles stay unset.
    if (index.row() == 0)
        return role == Qt::DisplayRole || role == Qt::EditRole
            ? sourceModel()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole)
            : QVariant();
    return sourceModel()->data(mapToSource(index), role);
}

Qt::ItemFlags HeadingRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable but without the editable flag, so views open no editor on a heading; setData
    // refuses row 0 as well.
    if (index.row() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return sourceModel()->flags(mapToSource(index));
}

bool HeadingRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() == 0)
        return false;
    return sourceModel()->setData(mapToSource(index), value, role);
}

bool HeadingRowModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Rows 0 and 1 both become source row 0, and row 3 becomes source row 2.
    return !parent.isValid() && sourceModel()->insertRows(qMax(row, 1) - 1, count);
}

bool HeadingRowModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range starting at row 0 is refused whole, not trimmed. Row 2 with a count of 2 removes
    // source rows 1 and 2.
    return !parent.isValid() && row >= 1 && sourceModel()->removeRows(row - 1, count);
}

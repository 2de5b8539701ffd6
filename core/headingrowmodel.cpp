/*
 * Puts one extra row on top of a source table and converts between the two row numberings. Calls
 * from a view count rows from the heading and go through mapToSource, which takes one off; changes
 * to text and rows are handed to the source without being announced here. The source's signals,
 * connected in the constructor, come back with one added, and those are what tell the view. Kept
 * colours are held here under this model's row numbers, so they must be renumbered whenever source
 * rows come or go.
 */
#include "core/headingrowmodel.h"

HeadingRowModel::HeadingRowModel(QAbstractItemModel *source, QObject *parent)
    : HeadingRowModel(source, Options(), parent)
{ }

HeadingRowModel::HeadingRowModel(QAbstractItemModel *source, Options options, QObject *parent)
    : QAbstractProxyModel(parent)
    , m_options(std::move(options))
{
    // QAbstractProxyModel does not forward the source's row and data signals by itself, so views
    // would go stale without the connections below. The source is not owned.
    setSourceModel(source);
    const auto shifted = [this](const QModelIndex &at) { return index(at.row() + 1, at.column()); };
    connect(source, &QAbstractItemModel::dataChanged, this,
        [this, shifted](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
            emit dataChanged(shifted(from), shifted(to), roles);
        });
    // A kept colour moves with its row.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
        // Source rows 2 to 3 inserted are rows 3 to 4 here: the call is shiftColours(3, 2), and a
        // colour on row 3 moves to row 5.
        shiftColours(first + 1, last - first + 1);
        beginInsertRows({}, first + 1, last + 1);
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        shiftColours(first + 1, -(last - first + 1));
        beginRemoveRows({}, first + 1, last + 1);
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Colours are found by row number, and after a reset the same number may be another row.
        m_colours.clear();
        beginResetModel();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    // Headings are ordinary cells here, so a changed source heading is reported as changed data in
    // row 0.
    connect(source, &QAbstractItemModel::headerDataChanged, this,
        [this](Qt::Orientation, int first, int last) { emit dataChanged(index(0, first), index(0, last)); });
}

// Fills a second hash, as a key changed in place could land on a colour not moved yet. For a
// removal `by` is negative, and the removed rows match neither branch and so drop out: with from 3
// and by -2, rows 3 and 4 go, row 5 becomes row 3 and row 2 stays.
void HeadingRowModel::shiftColours(int from, int by)
{
    QHash<QPair<int, int>, QVariant> shifted;
    for (auto it = m_colours.cbegin(); it != m_colours.cend(); ++it) {
        const int row = it.key().first;
        if (row < from)
            shifted.insert(it.key(), it.value());
        else if (by > 0 || row >= from - by)
            shifted.insert({ row + by, it.key().second }, it.value());
    }
    m_colours = shifted;
}

// The heading row has no source cell and maps to an invalid index, so data, flags and setData deal
// with row 0 before they map.
QModelIndex HeadingRowModel::mapToSource(const QModelIndex &proxyIndex) const
{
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
    return parent.isValid() ? 0 : sourceModel()->rowCount() + 1;
}

int HeadingRowModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Given headings also set the width: three headings over a source of five columns show its
    // first three.
    return m_options.headings.isEmpty() ? sourceModel()->columnCount() : int(m_options.headings.size());
}

bool HeadingRowModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid();
}

QVariant HeadingRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // Tested before the row is looked at, so heading cells are aligned like the rest.
    if (role == Qt::TextAlignmentRole && m_options.alignment)
        return QVariant::fromValue(m_options.alignment);
    if (role == Qt::BackgroundRole) {
        if (index.row() == 0)
            return m_options.headingColour.style() == Qt::NoBrush ? QVariant() : QVariant(m_options.headingColour);
        // A cell without a kept colour gives an empty value; the source is not asked for one.
        if (m_options.keepsCellColours)
            return m_colours.value({ index.row(), index.column() });
    }
    if (index.row() > 0)
        return sourceModel()->data(mapToSource(index), role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_options.headings.isEmpty() ? sourceModel()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole)
                                        : QVariant(m_options.headings.at(index.column()));
}

Qt::ItemFlags HeadingRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return sourceModel()->flags(mapToSource(index));
}

bool HeadingRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() == 0 || index.row() >= rowCount())
        return false;
    // The source never learns of a kept colour, so the change is announced here. Other values are
    // announced by the source's own dataChanged.
    if (role == Qt::BackgroundRole && m_options.keepsCellColours) {
        m_colours.insert({ index.row(), index.column() }, value);
        emit dataChanged(index, index, { role });
        return true;
    }
    return sourceModel()->setData(mapToSource(index), value, role);
}

bool HeadingRowModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Rows 0 and 1 both become source row 0, and row 3 becomes source row 2. The begin and end
    // calls come from the source's signals; making them here as well would announce the rows
    // twice.
    return !parent.isValid() && sourceModel()->insertRows(qMax(row, 1) - 1, count);
}

bool HeadingRowModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A removal starting at the heading row is refused whole, even when count reaches rows below
    // it.
    return !parent.isValid() && row >= 1 && sourceModel()->removeRows(row - 1, count);
}

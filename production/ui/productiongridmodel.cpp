/*
 * Presents a products model with one heading row on top, so row r here is row r - 1 there. Reads
 * and edits are passed on with that shift, and the products' change signals come back with the
 * opposite one. Cell colours are the exception: they are kept here by row and column, and
 * shiftColours moves them when rows come or go.
 */
#include "production/ui/productiongridmodel.h"

// The products are held by reference and must outlive this model.
ProductionGridModel::ProductionGridModel(
    QAbstractItemModel &products, QStringList headings, QBrush headingColour, QObject *parent)
    : QAbstractTableModel(parent)
    , m_products(products)
    , m_headings(std::move(headings))
    , m_headingColour(std::move(headingColour))
{
    connect(&m_products, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
            emit dataChanged(index(first.row() + 1, first.column()), index(last.row() + 1, last.column()), roles);
        });
    // The current cell's colour moves with its row.
    connect(&m_products, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) {
            // Products rows 2 to 3 become rows 3 to 4 here. The insertion is closed only on
            // rowsInserted, because rowCount reads the products directly and must change between
            // begin and end.
            shiftColours(first + 1, last - first + 1);
            beginInsertRows({}, first + 1, last + 1);
        });
    connect(&m_products, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(
        &m_products, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
            // Removing products rows 2 to 3 calls shiftColours(3, -2): the colours of rows 3 and 4
            // are dropped and row 5 moves to 3.
            shiftColours(first + 1, -(last - first + 1));
            beginRemoveRows({}, first + 1, last + 1);
        });
    connect(&m_products, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&m_products, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_colours.clear();
        beginResetModel();
    });
    connect(&m_products, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

// Rows before from keep their colours. A negative by also drops the rows being removed, those from
// from up to from - by - 1.
void ProductionGridModel::shiftColours(int from, int by)
{
    // Filled separately, since moving entries in place could overwrite some not yet moved.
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

// Callers deal with row 0 first, as it has no counterpart in the products.
QModelIndex ProductionGridModel::product(const QModelIndex &index) const
{
    return m_products.index(index.row() - 1, index.column());
}

int ProductionGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_products.rowCount() + 1;
}

int ProductionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ProductionGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
    if (role == Qt::BackgroundRole) {
        if (index.row() == 0)
            return m_headingColour;
        // A cell without a colour gives an empty value, which means the view's default.
        return m_colours.value({ index.row(), index.column() });
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.row() == 0)
        return m_headings.at(index.column());
    return m_products.data(product(index), role);
}

Qt::ItemFlags ProductionGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The heading row can be neither selected nor edited.
    if (index.row() == 0)
        return Qt::ItemIsEnabled;
    return m_products.flags(product(index));
}

bool ProductionGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 1 || index.row() >= rowCount())
        return false;
    if (role == Qt::BackgroundRole) {
        m_colours.insert({ index.row(), index.column() }, value);
        emit dataChanged(index, index, { role });
        return true;
    }
    // No signal is sent here; the products' own dataChanged is passed on by the constructor's
    // connection.
    return m_products.setData(product(index), value, role);
}

bool ProductionGridModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Nothing goes above the heading: row 1 is the first allowed and inserts at products row 0.
    return !parent.isValid() && row >= 1 && m_products.insertRows(row - 1, count);
}

bool ProductionGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    return !parent.isValid() && row >= 1 && m_products.removeRows(row - 1, count);
}

#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QHash>
#include <QPair>
#include <QStringList>

// What the production grid shows: the heading row the grid keeps above the products (the
// headings of the file's columns, on the heading colour, not editable), then the rows of the
// document's table model, one per product. Edits and rows inserted or removed pass to the
// table model, and so to the document; what the table model reports is passed on one row
// down. The colour the cell editor gives the current cell is kept here, as the document has
// no colours.
class ProductionGridModel : public QAbstractTableModel
{
public:
    ProductionGridModel(QAbstractItemModel &products, QStringList headings, QBrush headingColour, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    QModelIndex product(const QModelIndex &index) const;
    // The colours of rows from `from` on moved by `by` rows; those of removed rows go.
    void shiftColours(int from, int by);

    QAbstractItemModel &m_products;
    QStringList m_headings;
    QBrush m_headingColour;
    QHash<QPair<int, int>, QVariant> m_colours;
};

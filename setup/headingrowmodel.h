#pragma once

#include <QAbstractProxyModel>

// A table model shown under a heading row: row 0 holds the source's column headings as cells
// (a grid's fixed row, never edited), and source row r is row r + 1. Edits, inserted and removed
// rows pass through to the source, and every change it reports comes back shifted by the row.
class HeadingRowModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit HeadingRowModel(QAbstractItemModel *source, QObject *parent = nullptr);

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Rows before the heading row go after it: the heading row always stays.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
};

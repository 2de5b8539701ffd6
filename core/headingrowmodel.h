#pragma once

#include <QAbstractProxyModel>
#include <QBrush>
#include <QHash>
#include <QPair>
#include <QStringList>

// A table model shown under a heading row: row 0 holds the column headings as cells (a grid's
// fixed row, never edited), and source row r is row r + 1. Edits, inserted and removed rows pass
// through to the source, and every change it reports comes back shifted by the row.
class HeadingRowModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    struct Options
    {
        // The headings shown; empty: the source's own column headings.
        QStringList headings;
        // The heading row's background; none: the grid's own.
        QBrush headingColour;
        // The alignment of every cell; none: the grid's own.
        Qt::Alignment alignment;
        // Whether the colour a cell editor gives a cell (Qt::BackgroundRole) is kept here, moving
        // with its row, as the documents under a grid keep no colours.
        bool keepsCellColours = false;
    };

    explicit HeadingRowModel(QAbstractItemModel *source, QObject *parent = nullptr);
    HeadingRowModel(QAbstractItemModel *source, Options options, QObject *parent = nullptr);

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // The heading row is always there, whatever the source holds.
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Rows before the heading row go after it: the heading row always stays.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    // The kept colours of rows from `from` on moved by `by` rows; those of removed rows go.
    void shiftColours(int from, int by);

    Options m_options;
    QHash<QPair<int, int>, QVariant> m_colours;
};

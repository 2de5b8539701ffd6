#pragma once

#include "core/columntable.h"

#include <QAbstractTableModel>

class TableDocument;

// An item model over a table document's rows, for a grid to show and edit. It holds no data
// of its own but the rows it last showed: it listens to the document's change notification and
// tells its views what changed (cells, rows inserted or removed, or everything after a load),
// and every edit it is given goes through the document's mutators, so the document reports it.
// Headings come from the table's declaration; rows are numbered from 1, as the file's lines.
// The document must outlive the model's use of it.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TableModel(TableDocument &document, QObject *parent = nullptr);

    TableDocument &document() const { return m_document; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Display and edit: the stored text.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The edit role writes the cell through TableDocument::setCell.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Rows as an empty line reads them, inserted or removed through the document.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    void documentChanged();

    TableDocument &m_document;
    TableRows m_shown;
};

#pragma once

#include <QAbstractTableModel>

class ToolTableDocument;

// The tool-table grid as an item model over the document's rows: the headings in row 0, the
// tool numbers in column 0 and each tool's passes, computed from its depths, in the passes
// column; the other cells are the tools' fields in the grid's order. Edits go through the
// document, and every change the document reports is shown again, the passes with it.
class ToolGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ToolGridModel(ToolTableDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The edit role writes the tool's field through the document; the headings, the numbers
    // and the passes take nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    ToolTableDocument &m_document;
};

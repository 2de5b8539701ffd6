#pragma once

#include "process/processdocuments.h"

#include <QAbstractTableModel>

// An item model over a pressure document's points, for the profile's grid: row 0 holds the
// column headings (the grid's fixed row, never edited) and point i is row i + 1. A typed cell
// goes into the document at once, as typed (checked before a save, not while typing). The model
// listens to the document's change notification, so Add, Delete, Adjust All, a sort or a load
// reach the grid without the window filling it. The document must outlive the model's use of it.
class PressurePointModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PressurePointModel(PressureDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void documentChanged();

    PressureDocument &m_document;
    int m_shownRows;
};

/*
 * Presents the document's 32 tools as a flat grid with the headings in row 0, so grid row r shows
 * tool r, held at index r - 1 of the document's rows. Reads go through data to ToolFile's grid
 * functions, with no cell text kept here. Writes go from setData to the document, whose change
 * notice returns through the constructor's subscription and makes the views read again.
 */
#include "setup/toolgridmodel.h"

#include "setup/tooleditor.h"

#include <QPointer>

namespace {

// Columns 0 to 16 show their text at the bottom left; the last two keep the grid's default.
constexpr int AlignedColumns = 17;

} // namespace

ToolGridModel::ToolGridModel(ToolTableDocument &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
{
    // The document keeps its listeners; one that outlives the model does nothing.
    m_document.subscribe([model = QPointer<ToolGridModel>(this)] {
        // One edited depth also changes that tool's computed passes, so rows 1 to 32 are announced
        // whole; the headings are fixed.
        if (model)
            emit model->dataChanged(model->index(1, 0), model->index(ToolFile::Tools, ToolFile::GridColumns - 1),
                { Qt::DisplayRole, Qt::EditRole });
    });
}

int ToolGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ToolFile::Tools + 1;
}

int ToolGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ToolFile::GridColumns;
}

QVariant ToolGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() < AlignedColumns ? QVariant(int(Qt::AlignLeft | Qt::AlignBottom)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.row() == 0)
        return ToolFile::gridHeadings().value(index.column());
    return ToolFile::gridCell(index.row(), m_document.rows().value(index.row() - 1), index.column());
}

Qt::ItemFlags ToolGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Grid column 8 maps to field 7 and column 10 to field 8, while column 9, the passes, gives -1
    // and stays read-only.
    if (index.row() == 0 || ToolFile::fieldOfGridColumn(index.column()) < 0)
        return shown;
    return shown | Qt::ItemIsEditable;
}

bool ToolGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Row 5, column 10 writes field 8 of the tool at index 4; the flags test has already ruled out
    // row 0 and field -1.
    m_document.setCell(index.row() - 1, ToolFile::fieldOfGridColumn(index.column()), value.toString());
    return true;
}

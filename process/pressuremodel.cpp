/*
 * Shows a pressure document's points as a grid and passes edits back to it. The model keeps no
 * copy of the cells: data() reads the document live, and a typed cell goes through setData() into
 * the document, whose change notification calls documentChanged(). The model itself keeps
 * m_shownRows, the row count last announced to the views, so that growth and shrinkage can be
 * reported as differences.
 */
#include "process/pressuremodel.h"

#include <QPointer>

PressurePointModel::PressurePointModel(PressureDocument &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_shownRows(int(document.record().points.size()) + 1)
{
    // The document keeps its listeners; one that outlives the model does nothing.
    m_document.subscribe([model = QPointer<PressurePointModel>(this)] {
        if (model)
            model->documentChanged();
    });
}

int PressurePointModel::rowCount(const QModelIndex &parent) const
{
    // Gives the announced count, not the document's: views must not see a new size before the
    // matching begin and end calls.
    return parent.isValid() ? 0 : m_shownRows;
}

int PressurePointModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PressureFile::points().columnCount();
}

QVariant PressurePointModel::data(const QModelIndex &index, int role) const
{
    const QList<PressurePoint> &points = m_document.record().points;
    // The live list can already be shorter than m_shownRows, so the row is checked against it. A
    // row equal to the size is valid because the headings shift the points down by one.
    if (!index.isValid() || index.row() > points.size() || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.row() == 0)
        return PressureFile::points().heading(index.column());
    const PressurePoint &point = points.at(index.row() - 1);
    return (index.column() == 0 ? point.time : point.pressure).display();
}

Qt::ItemFlags PressurePointModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool PressurePointModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int point = index.row() - 1;
    if (role != Qt::EditRole || !index.isValid() || point < 0 || point >= m_document.record().points.size())
        return false;
    const int column = index.column();
    m_document.edit([&](PressureProfile &p) {
        PressurePoint &edited = p.points[point];
        (column == 0 ? edited.time : edited.pressure) = PressureCell::typed(value.toString());
    });
    return true;
}

void PressurePointModel::documentChanged()
{
    // Rows come and go at the end; a sort or an edit changes cells in place.
    const int now = int(m_document.record().points.size()) + 1;
    if (now > m_shownRows) {
        // Growing from 3 to 5 rows announces rows 3 to 4; the count changes between the two calls,
        // as Qt requires.
        beginInsertRows({}, m_shownRows, now - 1);
        m_shownRows = now;
        endInsertRows();
    } else if (now < m_shownRows) {
        beginRemoveRows({}, now, m_shownRows - 1);
        m_shownRows = now;
        endRemoveRows();
    }
    emit dataChanged(index(1, 0), index(m_shownRows - 1, columnCount() - 1));
}

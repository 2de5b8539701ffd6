#pragma once

#include "core/columntable.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QList>
#include <QString>

// One kind of cap; every field is text, kept as read or typed.
struct CapRecord
{
    QString Name;
    QString Torque;
    QString Height;
    QString Pitch;
    QString Turns;
    QString Rpm;
    bool operator==(const CapRecord &other) const = default;
};

// One weighing; every field is text. The file puts Low before Ideal.
struct ScaleRecord
{
    QString Name;
    QString Ideal;
    QString Low;
    QString High;
    QString Accept;
    QString Reject;
    QString Container;
    bool operator==(const ScaleRecord &other) const = default;
};

using CapList = QList<CapRecord>;
using ScaleList = QList<ScaleRecord>;

// The cap table (.cap, "Name,Torque,Height,Pitch,Turns,Rpm") and the scale table (.sca,
// "Name,Low,Ideal,High,Accept,Reject,Container"): one record per line, no header, no quotes,
// every column a text kept as read or typed. An empty line is a record of empty fields; fields
// beyond a line's end are empty and text after the last column is dropped. A missing file is an
// empty table without error. The writers refuse a field holding a comma, a line break or a
// character the file cannot hold, naming the column and the line.
namespace CapTable {

const ColumnTable &capTable();
const ColumnTable &scaleTable();

CapList capsOf(const TableRows &rows);
TableRows rowsOf(const CapList &caps);
ScaleList scalesOf(const TableRows &rows);
TableRows rowsOf(const ScaleList &scales);

CapList readCaps(const QByteArray &bytes);
Loaded<CapList> LoadCapTable(const QString &path);
Result<QByteArray> writeCaps(const CapList &caps);
Status SaveCapTable(const QString &path, const CapList &caps);

ScaleList readScales(const QByteArray &bytes);
Loaded<ScaleList> LoadScaleTable(const QString &path);
Result<QByteArray> writeScales(const ScaleList &scales);
Status SaveScaleTable(const QString &path, const ScaleList &scales);

} // namespace CapTable

#pragma once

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
// "Name,Low,Ideal,High,Accept,Reject,Container"): one record per line, no header, no quotes.
// An empty line is a record of empty fields; fields beyond a line's end are empty and text
// after the last expected field is dropped. A missing file is an empty table without error.
namespace CapTable {

CapList readCaps(const QByteArray &bytes);
Loaded<CapList> LoadCapTable(const QString &path);
// A field holding a comma or a line break is refused with a message: the format cannot keep it.
Result<QByteArray> writeCaps(const CapList &caps);
Status SaveCapTable(const QString &path, const CapList &caps);

ScaleList readScales(const QByteArray &bytes);
Loaded<ScaleList> LoadScaleTable(const QString &path);
Result<QByteArray> writeScales(const ScaleList &scales);
Status SaveScaleTable(const QString &path, const ScaleList &scales);

} // namespace CapTable

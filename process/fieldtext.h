#pragma once

#include "core/configkinds.h"
#include "core/fieldtable.h"
#include "core/filekind.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <functional>

#include <QString>
#include <QStringList>

// A file of line fields followed by a list of points (custom pallets and fixtures).
struct FieldsAndPoints
{
    QStringList values; // stored texts, or as the window holds them, in table order
    QStringList Points; // "x,y" each, in order
    bool operator==(const FieldsAndPoints &other) const = default;
};

// Checks the comma-separated process files share. Their fields are written without quotes or
// escapes, so a comma inside one would move every later field when the file is read back.
namespace FieldText {

// A failure naming the first text that holds a comma, CR or LF (ErrorKind::Refused).
Status refuseSeparators(const QStringList &texts);

// "True" or "False".
QString fromBoolean(bool value);

// A box outside a table that holds a 16-bit whole number, or a number (a 32-bit float), named
// field, in the one form of every number box (FieldTable::checkTyped); an empty number box passes
// when mayBeEmpty.
Status checkWhole(const QString &field, const QString &text);
Status checkNumber(const QString &field, const QString &text, bool mayBeEmpty = true);

// A read error of the given line (from 1), ErrorKind::Format.
Status lineError(qsizetype line, const QString &why);

// A kind kept under many names whose file is the table's lines (KindSpec::read/write), its lines
// split at every line end (SplitTextLines).
KindSpec namedKind(FileKind kind, const FieldTable &table, const NamedFileKind &named);

// A kind whose file follows its lines with a list of points (custom pallets, fixtures): the
// kind's fields (KindSpec::read), then, when holdsPoints says the values read have them, one
// point a line from the line after the kind's up to an empty line or maxPoints entries. A read
// stopped by a bad line reads no points.
Loaded<FieldsAndPoints> readWithPoints(const KindSpec &kind, const QByteArray &bytes, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints);
// The kind's lines (KindSpec::write, its refusals refusing the whole), then, when holdsPoints
// says so, the points up to the first empty entry, at most maxPoints. A point holding a line
// break or a character the file cannot hold refuses the whole.
Result<QByteArray> writeWithPoints(const KindSpec &kind, const FieldsAndPoints &file, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints);

} // namespace FieldText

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

// A Boolean line: "True" or "False" in any letter case, or a number (0 False, any other True).
// Anything else, an empty line included, is "Type mismatch".
Result<bool> toBoolean(const QString &text);

// "True" or "False".
QString fromBoolean(bool value);

// A strict whole number: the line must be one number (blanks around it allowed), rounded halves
// to even into 16 bits; "Type mismatch" or "Overflow" otherwise.
Result<qint16> strictInt16(const QString &text);

// A box outside a table that holds a 16-bit whole number, or a number (a 32-bit float), named
// field, in the one form of every number box (FieldTable::checkTyped); an empty number box passes
// when mayBeEmpty.
Status checkWhole(const QString &field, const QString &text);
Status checkNumber(const QString &field, const QString &text, bool mayBeEmpty = true);

// A read error of the given line (from 1), ErrorKind::Format.
Status lineError(qsizetype line, const QString &why);

// The values of a file of line fields as stored texts, from the table's defaults
// (FieldTable::readLines). Each line is read as its field holds it: a Number leniently (no
// number is 0) in its stored form, an Integer leniently (strictly with strictRead) rounded
// halves to even within its limits (by default 16 bits), a Switch as "True"/"False" in any case
// or a number (not 0 True), a Text as it is. A line its field cannot hold stops the read with
// lineError, the values read so far kept. A file ending early keeps the defaults of the lines it
// lacks, without error.
Loaded<QStringList> readLines(const FieldTable &table, const QStringList &lines);
Loaded<QStringList> read(const FieldTable &table, const QByteArray &bytes);
// What the window holds as the texts to store, in table order: the number boxes in use first
// (checkNumbers), then FieldTable::checkAll; the first refusal fails the whole.
Result<QStringList> checked(const FieldTable &table, const QStringList &typed);
// The file of the table's line fields from what the window holds: every value checked as
// typed (FieldTable::checkAll; the first refusal writes nothing), then each line ended CR LF.
Result<QByteArray> write(const FieldTable &table, const QStringList &typed);

// The number boxes of the fields in use, in table order, through the table's one check
// (FieldTable::checkNumber): named by their caption, with their range and what was typed; an
// empty box refused where the file holds a number.
Status checkNumbers(const FieldTable &table, const QStringList &typed);

// A kind kept under many names whose file is the table's lines, read and written as above.
KindSpec namedKind(FileKind kind, const FieldTable &table, const NamedFileKind &named);

// The fields, then, when holdsPoints says the values read have them, one point a line from the
// line after the table's up to an empty line or maxPoints entries. A read stopped by a bad line
// reads no points.
Loaded<FieldsAndPoints> readWithPoints(const FieldTable &table, const QByteArray &bytes, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints);
// The table's lines as write() makes them, then, when holdsPoints says so, the points up to the
// first empty entry, at most maxPoints. A point holding a line break or a character the file
// cannot hold refuses the whole.
Result<QByteArray> writeWithPoints(const FieldTable &table, const FieldsAndPoints &file, int maxPoints,
    const std::function<bool(const QStringList &values)> &holdsPoints);

} // namespace FieldText

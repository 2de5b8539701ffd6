#pragma once

#include "core/fieldtable.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QString>
#include <QStringList>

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

// A box the file holds as a 16-bit whole number: refused, naming the field and the range,
// when its text is no number or does not fit (it would be written as 0).
Status checkWhole(const QString &field, const QString &text);
// A box the file holds as a number: refused, naming the field, when its text is not empty and
// no number, or beyond a 32-bit float.
Status checkNumber(const QString &field, const QString &text);

// A read error of the given line (from 1), ErrorKind::Format.
Status lineError(qsizetype line, const QString &why);

// The values of a file of line fields as stored texts, from the table's defaults. Each line is
// read as its field holds it: a Number leniently (no number is 0) in its stored form, an
// Integer leniently (strictly with strictRead) rounded halves to even within its limits (by
// default 16 bits), a Switch as "True"/"False" in any case or a number (not 0 True), a Text as
// it is. A line its field cannot hold stops the read with lineError, the values read so far
// kept. A file ending early keeps the defaults of the lines it lacks, without error.
Loaded<QStringList> readLines(const FieldTable &table, const QStringList &lines);
Loaded<QStringList> read(const FieldTable &table, const QByteArray &bytes);
// What the window holds as the texts to store, in table order (FieldTable::checkAll); the first
// refusal fails the whole.
Result<QStringList> checked(const FieldTable &table, const QStringList &typed);
// The file of the table's line fields from what the window holds: every value checked as
// typed (FieldTable::checkAll; the first refusal writes nothing), then each line ended CR LF.
Result<QByteArray> write(const FieldTable &table, const QStringList &typed);

} // namespace FieldText

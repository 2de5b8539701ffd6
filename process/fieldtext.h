#pragma once

#include "core/result.h"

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

} // namespace FieldText

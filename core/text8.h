#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The one place where text becomes the 8-bit bytes of the controller's files and of the link,
// and back.
//
// The 8-bit set is Windows-1252: the controller's files come from an 8-bit Windows world, where
// 0x80 is "€", 0x96 "–" and 0x91 to 0x94 the curly quotes. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters U+0081, U+008D,
// U+008F, U+0090 and U+009D, so every byte 0x00 to 0xFF that is read comes back unchanged when
// it is written. A character outside the set is refused, never written as "?".
namespace Text8 {

// The character a byte stands for.
QChar fromByte(uchar byte);
// The byte of a character; nothing when the set does not hold it.
std::optional<uchar> toByte(QChar c);
inline bool holds(QChar c)
{
    return toByte(c).has_value();
}

// The text of the bytes, one character a byte.
QString decode(QByteArrayView bytes);

// The position of the first character the set cannot hold; -1 when it holds them all.
qsizetype firstUnheld(QStringView text);
// The character at that position as shown in a message (both halves of a surrogate pair).
QString unheldAt(QStringView text, qsizetype at);

// "<field> holds "Ω", which the controller cannot store"; field "" says "The text".
QString refusalText(const QString &field, const QString &character);

// Success when the set holds every character of text, else a refusal (ErrorKind::Refused)
// naming the field and the first character it cannot hold.
Status check(QStringView text, const QString &field = {});
// The same over several texts under one field name; the first refusal stops it.
Status checkAll(const QStringList &texts, const QString &field = {});

// The bytes of text, or the refusal of check().
Result<QByteArray> encode(QStringView text, const QString &field = {});

// The bytes of a text already checked with check(), or known to hold only ASCII (command words,
// numbers). A character the set cannot hold still becomes "?" here, so use encode() for
// anything the operator or a file supplied that was not checked.
QByteArray encodeChecked(QStringView text);

} // namespace Text8

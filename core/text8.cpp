/*
 * Converts between 8-bit text and QString one unit at a time; kHigh covers 0x80 to 0x9F, and other
 * bytes equal their code points. Decoding accepts any byte, while encode() runs check() first and
 * returns a refusal instead of bytes when a character does not fit. encodeChecked() does the
 * conversion itself and relies on its caller for that check.
 */
#include "core/text8.h"

#include <array>

namespace {

// 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined keep their C1 code points.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

bool isUndefined(uchar byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

} // namespace

namespace Text8 {

QChar fromByte(uchar byte)
{
    // Byte 0x96 is entry 22 of the table, U+2013; byte 0xE9 skips the table and is U+00E9.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

std::optional<uchar> toByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return uchar(u);
    // U+0081 is held because byte 0x81 reads as it; U+0080 is not, since byte 0x80 reads as U+20AC
    // and the character would not come back.
    if (u <= 0x9F)
        return isUndefined(uchar(u)) ? std::optional<uchar>(uchar(u)) : std::nullopt;
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return uchar(0x80 + i);
    }
    return std::nullopt;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = fromByte(uchar(bytes[i]));
    return text;
}

qsizetype firstUnheld(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!holds(text[i]))
            return i;
    }
    return -1;
}

QString unheldAt(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return {};
    // A lone surrogate is returned by itself, and the size test keeps a high one at the end from
    // reading past the text.
    const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return text.mid(at, pair ? 2 : 1).toString();
}

QString refusalText(const QString &field, const QString &character)
{
    // Both values go into one arg() call, so a "%2" inside the field name is not taken for a
    // placeholder.
    return QStringLiteral("%1 holds \"%2\", which the controller cannot store")
        .arg(field.isEmpty() ? QStringLiteral("The text") : field, character);
}

Status check(QStringView text, const QString &field)
{
    const qsizetype at = firstUnheld(text);
    if (at < 0)
        return {};
    return Status::failure(refusalText(field, unheldAt(text, at)), ErrorKind::Refused);
}

Status checkAll(const QStringList &texts, const QString &field)
{
    for (const QString &text : texts) {
        if (Status s = check(QStringView(text), field); !s)
            return s;
    }
    return {};
}

Result<QByteArray> encode(QStringView text, const QString &field)
{
    if (Status s = check(text, field); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return encodeChecked(text);
}

QByteArray encodeChecked(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    // Each half of a surrogate pair is converted separately, so an unchecked pair becomes two
    // question marks.
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(toByte(text[i]).value_or(uchar('?')));
    return bytes;
}

} // namespace Text8

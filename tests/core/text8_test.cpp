/*
 * Checks the conversion between 8-bit controller text and QString in both directions. The round
 * trip over the 256 byte values shows that decoding loses nothing, the table pins single pairs,
 * and Qt's own decoder serves as an independent witness where it is available. The refusal cases
 * feed text with a character outside the set through encode and check, and expect an error that
 * names the field and that character instead of a substitute byte.
 */
#include "core/text8.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

TEST(Text8, EveryByteComesBackByteForByte)
{
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Text8::decode(all);
    ASSERT_EQ(256, text.size()) << "one character a byte";
    EXPECT_EQ(-1, Text8::firstUnheld(text)) << "whatever was read can be written again";
    const Result<QByteArray> again = Text8::encode(text);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    EXPECT_EQ(all, *again);
    // An empty answer from toByte turns into 0 here, which fails the comparison for bytes 1 to
    // 255. Byte 0 is covered by the round trip above.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(uchar(b), Text8::toByte(Text8::fromByte(uchar(b))).value_or(0)) << "byte " << b;
}

struct MapCase
{
    uchar byte;
    char16_t character;
    const char *why;
};

class Text8Map : public testing::TestWithParam<MapCase>
{
};

TEST_P(Text8Map, ByteAndCharacterMapBothWays)
{
    const MapCase &c = GetParam();
    EXPECT_EQ(QChar(c.character), Text8::fromByte(c.byte)) << c.why;
    EXPECT_EQ(c.byte, Text8::toByte(QChar(c.character)).value_or(0)) << c.why;
}

// Windows-1252 departs from Latin-1 only in 0x80 to 0x9F, so most rows lie there. From 0xA0 up the
// code equals the byte again, as with 0xE9 and U+00E9.
INSTANTIATE_TEST_SUITE_P(Windows1252, Text8Map,
    testing::Values(MapCase { 0x41, u'A', "ASCII is itself" }, MapCase { 0x00, u'\0', "NUL is itself" },
        MapCase { 0x80, u'\u20AC', "euro sign" }, MapCase { 0x82, u'\u201A', "low single quote" },
        MapCase { 0x85, u'\u2026', "ellipsis" }, MapCase { 0x8A, u'\u0160', "S caron" },
        MapCase { 0x91, u'\u2018', "left single quote" }, MapCase { 0x92, u'\u2019', "right single quote" },
        MapCase { 0x93, u'\u201C', "left double quote" }, MapCase { 0x94, u'\u201D', "right double quote" },
        MapCase { 0x95, u'\u2022', "bullet" }, MapCase { 0x96, u'\u2013', "en dash" },
        MapCase { 0x97, u'\u2014', "em dash" }, MapCase { 0x99, u'\u2122', "trade mark" },
        MapCase { 0x9F, u'\u0178', "Y diaeresis" }, MapCase { 0x81, u'\u0081', "undefined: kept as its C1 code" },
        MapCase { 0x8D, u'\u008D', "undefined: kept as its C1 code" },
        MapCase { 0x8F, u'\u008F', "undefined: kept as its C1 code" },
        MapCase { 0x90, u'\u0090', "undefined: kept as its C1 code" },
        MapCase { 0x9D, u'\u009D', "undefined: kept as its C1 code" }, MapCase { 0xA0, u'\u00A0', "no-break space" },
        MapCase { 0xE9, u'\u00E9', "e acute" }, MapCase { 0xFF, u'\u00FF', "y diaeresis" }));

TEST(Text8, AgreesWithTheSystemsOwnWindows1252Table)
{
    // Qt reads Windows-1252 through ICU where it is built with it; ICU is not ours.
    QStringDecoder windows("windows-1252");
    if (!windows.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 decoder";
    for (int b = 0; b < 256; ++b) {
        const QString theirs = windows(QByteArray(1, char(b)));
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue; // undefined there; ours keep the C1 code
        EXPECT_EQ(theirs, QString(Text8::fromByte(uchar(b)))) << "byte " << b;
    }
}

struct RefusalCase
{
    const char16_t *text;
    const char *field;
    const char16_t *message;
};

class Text8Refusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(Text8Refusal, NamesTheFieldAndTheFirstCharacter)
{
    const RefusalCase &c = GetParam();
    // fromUtf16 without a length reads up to the terminating zero. The emoji case arrives as a
    // surrogate pair, two QChars, and the message has to quote both halves.
    const QString text = QString::fromUtf16(c.text);
    const Result<QByteArray> bytes = Text8::encode(text, QString::fromUtf8(c.field));
    ASSERT_FALSE(bytes.ok()) << "never written as \"?\"";
    EXPECT_EQ(ErrorKind::Refused, bytes.kind());
    EXPECT_EQ(QString::fromUtf16(c.message), bytes.error());
    EXPECT_FALSE(Text8::check(text, QString::fromUtf8(c.field)).ok());
}

// The euro sign is held, so in "Part €5 → A" the arrow is the first character refused. U+0080 is
// refused because byte 0x80 already means the euro sign. An empty field name is reported as "The
// text".
INSTANTIATE_TEST_SUITE_P(Characters, Text8Refusal,
    testing::Values(RefusalCase { u"\u03A9-ring \u20AC5", "V Text #1",
                        u"V Text #1 holds \"\u03A9\", which the controller cannot store" },
        RefusalCase {
            u"Part \u20AC5 \u2192 A", "Input Data", u"Input Data holds \"\u2192\", which the controller cannot store" },
        RefusalCase {
            u"ok \U0001F600", "The comment", u"The comment holds \"\U0001F600\", which the controller cannot store" },
        RefusalCase { u"\u0080", "", u"The text holds \"\u0080\", which the controller cannot store" }));

TEST(Text8, HeldTextEncodesAsItsBytes)
{
    const Result<QByteArray> bytes = Text8::encode(QStringLiteral("\u201C\u20AC5\u201D \u2013 caf\u00E9"));
    ASSERT_TRUE(bytes.ok());
    // The literal is split after \x80 because a hex escape takes every hex digit that follows, and
    // the 5 would become part of it.
    EXPECT_EQ(QByteArray("\x93\x80"
                         "5\x94 \x96 caf\xE9"),
        *bytes);
    EXPECT_TRUE(Text8::checkAll(QStringList { QStringLiteral("a"), QStringLiteral("\u2122") }, "x").ok());
    EXPECT_EQ(QStringLiteral("Line holds \"\u03A9\", which the controller cannot store"),
        Text8::checkAll(QStringList { QStringLiteral("a"), QStringLiteral("\u03A9") }, QStringLiteral("Line")).error());
}

} // namespace

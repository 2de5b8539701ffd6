/*
 * Checks a text against a message envelope and marks its parts in colour. inputColours and
 * dataColours scan their text from left to right and return spans, while report walks the envelope
 * from its head and returns a line per part, ending early where the structure can no longer be
 * followed. All three use the same colour for the same part, so a report line can be matched with
 * the marked text. No state is kept between calls.
 */
#include "symbols/iso15434.h"

#include "core/text8.h"
#include "core/textutil.h"
#include "symbols/datamatrixfile.h"

#include <algorithm>

namespace Iso15434 {

namespace {

bool outsidePrintable(QChar ch)
{
    // A character for which toByte gives no value is judged by its Unicode value instead.
    const ushort code = Text8::toByte(ch).value_or(ch.unicode());
    return code < 32 || code > 126;
}

bool escapeAt(const QString &text, qsizetype i)
{
    // The caller must make sure that four characters are left from i. Near the end mid returns
    // fewer, and IsHex accepts "" and a single digit, so a cut-off "\x1" would pass as an escape.
    return text.mid(i, 2) == QLatin1String("\\x") && IsHex(text.mid(i + 2, 2));
}

quint32 escapeColour(const QString &digits)
{
    // Escapes may be typed in either case, so "1e" and "1E" get the same colour.
    const QString upper = digits.toUpper();
    if (upper == QLatin1String("1E"))
        return Blue;
    if (upper == QLatin1String("1D"))
        return Magenta;
    if (upper == QLatin1String("04"))
        return Cyan;
    return Red;
}

Line twoColumns(const QString &a, const QString &b, const QString &verdict, quint32 rgb)
{
    return { Col1(a) + Col2(b) + verdict, rgb };
}

} // namespace

bool IsHex(const QString &text)
{
    for (const QChar ch : text.toUpper()) {
        const ushort c = ch.unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

QList<Span> inputColours(const QString &input, bool check)
{
    QList<Span> spans;
    // Positions 1 to length - 3: a four-character escape always fits, a "[)>" that ends at
    // the last character is not looked at.
    for (qsizetype i = 0; i + 3 < input.size(); ++i) {
        // i moves on by one even after a match. Spans still don't overlap, because neither "[" nor
        // "\" occurs again inside a matched "[)>" or escape.
        if (check && input.mid(i, 3) == QLatin1String("[)>"))
            spans.append({ int(i), 3, Green });
        else if (escapeAt(input, i))
            spans.append({ int(i), 4, check ? escapeColour(input.mid(i + 2, 2)) : Red });
    }
    return spans;
}

QList<Span> dataColours(const QString &data, bool check)
{
    QList<Span> spans;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar ch = data.at(i);
        // Needs no guard for the length: near the end mid returns a shorter text that can't equal
        // "[)>". An indicator ending at the last character is therefore found here, unlike in
        // inputColours.
        if (check && data.mid(i, 3) == QLatin1String("[)>")) {
            spans.append({ int(i), 3, Green });
            continue;
        }
        if (!outsidePrintable(ch))
            continue;
        // Stays red for every control code when check is false, RS, GS and EOT included.
        quint32 rgb = Red;
        if (check) {
            if (ch == RS)
                rgb = Blue;
            else if (ch == GS)
                rgb = Magenta;
            else if (ch == EOT)
                rgb = Cyan;
        }
        spans.append({ int(i), 1, rgb });
    }
    return spans;
}

QString Col1(const QString &a)
{
    return modMain::PadRight(a, QStringLiteral(" "), 8);
}

QString Col2(const QString &b)
{
    return modMain::PadRight(b, QStringLiteral(" "), 10) + QLatin1Char(' ');
}

// 18 is the width of Col1 and Col2 together, so the verdicts of both kinds of line start in the
// same column, as long as no text is too long for its column.
QString ColBoth(const QString &a)
{
    return modMain::PadRight(a, QStringLiteral(" "), 18) + QLatin1Char(' ');
}

QList<Line> report(const QString &t)
{
    const QString rsName = QStringLiteral("\\x1e");
    const QString gsName = QStringLiteral("\\x1d");
    const QString eotName = QStringLiteral("\\x04");
    QList<Line> lines;

    // Each failed test of the header returns at once, because the following ones rely on fixed
    // positions: RS at 3 and the format from 4.
    const qsizetype p = t.indexOf(QLatin1String("[)>"));
    if (p < 0) {
        lines << twoColumns(QStringLiteral("[)>"), QStringLiteral("Indicator"), QStringLiteral("not found"), Green);
        return lines;
    }
    if (p > 0) {
        lines << twoColumns(QStringLiteral("[)>"), QStringLiteral("Indicator"), QStringLiteral("not At start"), Green);
        return lines;
    }
    lines << twoColumns(QStringLiteral("[)>"), QStringLiteral("Indicator"), QStringLiteral("ok"), Green);

    const qsizetype f = t.indexOf(RS, 3);
    if (f < 0) {
        lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("not found"), Blue);
        return lines;
    }
    if (f > 3) {
        lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("wrong position"), Blue);
        return lines;
    }
    lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("ok"), Blue);

    const qsizetype g = t.indexOf(GS, 4);
    if (g < 0) {
        lines << twoColumns(gsName, QStringLiteral("GS"), QStringLiteral("not found"), Magenta);
        return lines;
    }
    // A GS directly behind the RS means that the format is empty.
    if (g == 4) {
        lines << twoColumns(QString(), QStringLiteral("Format"), QStringLiteral("not found"), Black);
        return lines;
    }
    // In a well-formed header the GS is at 6, so this takes the two characters at 4 and 5.
    const QString format = t.mid(4, g - 4);
    // Only a wrong length ends the report. Another two-character format is reported as "not 12"
    // and the data elements are still checked.
    if (format.size() != 2) {
        lines << twoColumns(ShowCR(format), QStringLiteral("Format"), QStringLiteral("bad length"), Black);
        return lines;
    }
    lines << twoColumns(ShowCR(format), QStringLiteral("Format"),
        format == QLatin1String("12") ? QStringLiteral("ok") : QStringLiteral("not 12"), Black);
    lines << twoColumns(gsName, QStringLiteral("GS"), QStringLiteral("ok"), Magenta);

    // Data elements up to the first RS: that RS is the trailer and ends the envelope, so
    // whatever follows its EOT (a second envelope included) is extra, and an RS that is
    // neither followed by EOT nor last stands in the wrong position.
    qsizetype s = g + 1;
    qsizetype trailer = -1;
    for (qsizetype i = g + 1; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch != RS && ch != GS)
            continue;
        // Two separators in a row give an empty element, which counts as ok.
        const QString element = t.mid(s, i - s);
        // An EOT ahead of the first RS separates nothing here; it makes its element binary data.
        const bool binary = std::any_of(element.begin(), element.end(), outsidePrintable);
        lines << Line { ColBoth(ShowCR(element)) + (binary ? QStringLiteral("binary data") : QStringLiteral("ok")),
            binary ? Red : Black };
        s = i + 1;
        if (ch == RS) {
            trailer = i;
            break;
        }
        lines << twoColumns(gsName, QStringLiteral("GS"), QStringLiteral("ok"), Magenta);
    }
    // An element gets its line only when a separator closes it, so without the trailer RS the text
    // behind the last GS is not listed.
    if (trailer < 0) {
        lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("not found"), Blue);
        return lines;
    }
    // Decided first, so that the character behind the trailer is read only if there is one.
    const bool atEnd = trailer + 1 == t.size();
    if (!atEnd && t.at(trailer + 1) != EOT) {
        lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("wrong position"), Blue);
        lines << Line { ColBoth(ShowCR(t.mid(trailer + 1))) + QStringLiteral("extra characters"), Red };
        return lines;
    }
    lines << twoColumns(rsName, QStringLiteral("RS"), QStringLiteral("ok"), Blue);
    if (atEnd) {
        lines << twoColumns(eotName, QStringLiteral("EOT"), QStringLiteral("not found"), Cyan);
        return lines;
    }
    lines << twoColumns(eotName, QStringLiteral("EOT"), QStringLiteral("ok"), Cyan);
    // Skips the trailer RS and its EOT, two characters.
    const QString rest = t.mid(trailer + 2);
    if (!rest.isEmpty())
        lines << Line { ColBoth(ShowCR(rest)) + QStringLiteral("extra characters"), Red };
    return lines;
}

} // namespace Iso15434

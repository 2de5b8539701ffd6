/*
 * Turns the fields of a symbol into the bytes of its file and back, and makes control codes in a
 * text visible. Writing checks every text field first and encodes only when all of them pass.
 * Reading goes line by line and fills the result as it goes, so an early return leaves the later
 * fields unset. Loaded::contents() then puts the defaults in their place, which lets a caller use
 * a partly read file.
 */
#include "symbols/datamatrixfile.h"

#include "core/numbers.h"
#include "core/text8.h"

namespace DataMatrixFile {

const QStringList &sizeList()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList sizes = {
        QStringLiteral("Automatic"),
        QStringLiteral("10x10"),
        QStringLiteral("12x12"),
        QStringLiteral("14x14"),
        QStringLiteral("16x16"),
        QStringLiteral("18x18"),
        QStringLiteral("20x20"),
        QStringLiteral("22x22"),
        QStringLiteral("24x24"),
        QStringLiteral("26x26"),
        QStringLiteral("32x32"),
        QStringLiteral("36x36"),
        QStringLiteral("40x40"),
        QStringLiteral("44x44"),
        QStringLiteral("48x48"),
        QStringLiteral("52x52"),
        QStringLiteral("64x64"),
        QStringLiteral("72x72"),
        QStringLiteral("80x80"),
        QStringLiteral("88x88"),
        QStringLiteral("96x96"),
        QStringLiteral("104x104"),
        QStringLiteral("120x120"),
        QStringLiteral("132x132"),
        QStringLiteral("144x144"),
        QStringLiteral("8x18"),
        QStringLiteral("8x32"),
        QStringLiteral("12x26"),
        QStringLiteral("12x36"),
        QStringLiteral("16x36"),
        QStringLiteral("16x48"),
    };
    return sizes;
}

Result<QByteArray> write(const Contents &contents)
{
    const std::pair<QString, const QString *> texts[]
        = { { QStringLiteral("Density"), &contents.size }, { QStringLiteral("Spacing"), &contents.spacing },
              { QStringLiteral("Delay"), &contents.delay }, { QStringLiteral("Input Data"), &contents.text } };
    // All four texts are checked before the first byte is encoded, since encodeChecked() below
    // reports no failure. The first bad field in this order is the one named.
    for (const auto &[field, text] : texts) {
        if (Status held = Text8::check(*text, field); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    QByteArray out;
    const auto line = [&out](const QString &text) { out += Text8::encodeChecked(text) + "\r\n"; };
    line(contents.size);
    line(contents.reverse ? QStringLiteral("1") : QStringLiteral("0"));
    line(contents.spacing);
    line(contents.delay);
    // These five empty lines bring the header to nine line ends; the text follows the ninth
    // directly.
    for (int i = 5; i <= 9; ++i)
        line(QString());
    out += Text8::encodeChecked(contents.text);
    out += EndMarker;
    return out;
}

Loaded read(const QByteArray &bytes)
{
    Loaded loaded;
    qsizetype pos = 0;
    QStringList lines;
    const auto nextLine = [&]() -> bool {
        // Only a line closed by LF counts: a last line without one fails here and leaves pos where
        // it was.
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0)
            return false;
        QByteArray line = bytes.mid(pos, lf - pos);
        line.replace("\r", "");
        lines << Text8::decode(line);
        pos = lf + 1;
        return true;
    };
    const QString pastEnd = QStringLiteral("Input past end of file");

    if (!nextLine()) {
        loaded.error = pastEnd;
        return loaded;
    }
    loaded.size = lines.at(0);
    if (!nextLine()) {
        loaded.error = pastEnd;
        return loaded;
    }
    const QString flag = lines.at(1);
    // The flag fails in two ways: "abc" is not numeric and gives "Type mismatch", while "2" is a
    // number but gives "Invalid property value".
    if (!Numbers::isNumeric(flag)) {
        loaded.error = QStringLiteral("Type mismatch");
        return loaded;
    }
    const Result<qint16> value = Numbers::toInt16(Numbers::leadingNumber(flag));
    if (!value || (*value != 0 && *value != 1)) {
        loaded.error = QStringLiteral("Invalid property value");
        return loaded;
    }
    loaded.reverse = *value == 1;
    if (!nextLine()) {
        loaded.error = pastEnd;
        return loaded;
    }
    loaded.spacing = lines.at(2);
    if (!nextLine()) {
        loaded.error = pastEnd;
        return loaded;
    }
    loaded.delay = lines.at(3);
    for (int i = 5; i <= 9; ++i) {
        if (!nextLine()) {
            loaded.error = pastEnd;
            return loaded;
        }
    }
    QString text = lines.at(8) + Text8::decode(bytes.mid(pos));
    const qsizetype end = text.indexOf(QLatin1String(EndMarker));
    if (end >= 0)
        text.truncate(end);
    loaded.text = text;
    return loaded;
}

Contents Loaded::contents() const
{
    Contents c;
    c.size = size.value_or(c.size);
    c.reverse = reverse.value_or(c.reverse);
    c.spacing = spacing.value_or(c.spacing);
    c.delay = delay.value_or(c.delay);
    c.text = text.value_or(c.text);
    return c;
}

} // namespace DataMatrixFile

QString ShowCR(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // For example, "A", CR, LF and a tab come out as "A[CR][LF][09]".
    for (const QChar ch : text) {
        // The 8-bit code, or the character's own code for one the 8-bit set cannot hold.
        const ushort code = Text8::toByte(ch).value_or(ch.unicode());
        if (code == 13)
            out += QStringLiteral("[CR]");
        else if (code == 10)
            out += QStringLiteral("[LF]");
        else if (code < 32 || code > 126)
            out += QLatin1Char('[') + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper()
                + QLatin1Char(']');
        else
            out += ch;
    }
    return out;
}

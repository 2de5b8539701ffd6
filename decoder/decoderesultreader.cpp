#include "decoder/decoderesultreader.h"

#include "core/numbers.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "symbols/datamatrixfile.h"

namespace DecodeResultReader {

namespace {

QByteArrayView from(const QByteArray &bytes, qsizetype pos)
{
    return QByteArrayView(bytes.constData() + pos, bytes.size() - pos);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a record keyword, digits and "=" begin at pos.
bool recordAt(const QByteArray &bytes, qsizetype pos)
{
    for (const QByteArrayView keyword : { QByteArrayView("REGION"), QByteArrayView("DATA") }) {
        if (!from(bytes, pos).startsWith(keyword))
            continue;
        qsizetype i = pos + keyword.size();
        const qsizetype digits = i;
        while (i < bytes.size() && isDigit(bytes.at(i)))
            ++i;
        if (i > digits && i < bytes.size() && bytes.at(i) == '=')
            return true;
    }
    return false;
}

// The closing quote of a text starting at start: the quote before the first CR LF and record
// that follow, else the last quote of the bytes; -1 when there is none.
qsizetype closingQuote(const QByteArray &bytes, qsizetype start)
{
    for (qsizetype q = bytes.indexOf('"', start); q >= 0; q = bytes.indexOf('"', q + 1)) {
        if (q + 2 < bytes.size() && bytes.at(q + 1) == '\r' && bytes.at(q + 2) == '\n' && recordAt(bytes, q + 3))
            return q;
    }
    const qsizetype last = bytes.lastIndexOf('"');
    return last >= start ? last : -1;
}

std::optional<double> number(const QByteArray &part)
{
    const QString text = Text8::decode(part);
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    return Numbers::leadingNumber(text);
}

} // namespace

Parsed read(const QByteArray &bytes)
{
    Parsed parsed;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const QByteArrayView here = from(bytes, pos);
        if (here.startsWith("REGION")) {
            const qsizetype end = TextFile::indexOfCrLf(bytes, pos);
            if (end < 0) {
                parsed.error = QStringLiteral("A REGION record without its line end");
                return parsed;
            }
            const QByteArray record = bytes.mid(pos, end - pos);
            const qsizetype eq = record.indexOf('=');
            const QList<QByteArray> parts = eq < 0 ? QList<QByteArray>() : record.mid(eq + 1).split(',');
            // Seven parts ended by ",", then the rest: a rest holding more commas is no number.
            QList<QByteArray> eight = parts.mid(0, 7);
            if (parts.size() >= 8)
                eight << record.mid(eq + 1).split(',').mid(7).join(',');
            Record region;
            bool good = eight.size() == 8;
            for (int i = 0; good && i < 4; ++i) {
                const std::optional<double> x = number(eight.at(2 * i));
                const std::optional<double> y = number(eight.at(2 * i + 1));
                good = x && y;
                if (good)
                    region.corners[size_t(i)] = QPointF(float(*x), float(*y));
            }
            if (!good) {
                parsed.error = QStringLiteral("A REGION record that is not eight numbers");
                return parsed;
            }
            parsed.records << region;
            pos = end + 2;
            continue;
        }
        if (here.startsWith("DATA")) {
            const qsizetype eq = bytes.indexOf('=', pos);
            if (eq < 0) {
                parsed.error = QStringLiteral("A DATA record without \"=\"");
                return parsed;
            }
            const QString n = Text8::decode(bytes.mid(pos + 4, eq - pos - 4));
            const Result<qint16> value = Numbers::toInt16(Numbers::leadingNumber(n));
            if (!Numbers::isNumeric(n) || !value) {
                parsed.error = QStringLiteral("A DATA record whose number is not a number");
                return parsed;
            }
            const qsizetype start = eq + 2;
            const qsizetype quote = start <= bytes.size() ? closingQuote(bytes, start) : -1;
            if (quote < 0) {
                parsed.error = QStringLiteral("A DATA record without its closing quote");
                return parsed;
            }
            Record data;
            data.kind = Record::Data;
            data.number = *value;
            // The decoder writes each LF of a text as CR LF: one CR LF in the file is one LF
            // in the symbol, so a CR LF of the symbol (CR CR LF in the file) lists as [CR][LF].
            data.text = bytes.mid(start, quote - start).replace("\r\n", "\n");
            parsed.records << data;
            pos = quote + 1;
            continue;
        }
        ++pos;
    }
    return parsed;
}

QString listLine(const Record &data)
{
    return QStringLiteral("DATA") + QString::number(data.number) + QLatin1Char('=') + ShowCR(Text8::decode(data.text));
}

} // namespace DecodeResultReader

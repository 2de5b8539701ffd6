/*
 * Reads the first record of a variable-text file and works out the file's next content after a
 * request. firstLine cuts and decodes a line, parseRecord splits it and formatRecord turns it back
 * into bytes; steppedContent and consumedContent build on these. The functions share no state and
 * write no file: the caller gets the new bytes and must store them. The countMode given must match
 * the file's layout, since it decides where the texts begin.
 */
#include "dataserver/vartextfile.h"

#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "dataserver/dsfiles.h"

#include <limits>

namespace VarTextFile {

namespace {

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

QString fileNameFor(const QString &job, bool global)
{
    if (global)
        return QStringLiteral("Global.csv");
    return modMain::BaseName(job) + QStringLiteral(".csv");
}

std::optional<QString> firstLine(const QByteArray &bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    QByteArray raw = lf < 0 ? bytes : bytes.left(lf);
    // Only content without a single byte has no line. A lone LF or CR still gives an empty line,
    // which parses to a record of empty fields.
    if (lf < 0 && raw.isEmpty())
        return std::nullopt;
    raw.replace("\r", "");
    return Text8::decode(raw);
}

Record parseRecord(const QString &line, bool countMode)
{
    const QStringList fields = line.split(QLatin1Char(','));
    auto field = [&](int i) { return i < fields.size() ? modMain::StripQuotes(fields.at(i)) : QString(); };
    Record r;
    int first = 0;
    if (countMode) {
        r.count = field(0);
        r.refno = field(1);
        first = 2;
    }
    // In count mode the texts are fields 2 to 5, otherwise 0 to 3. The line "2","R7","A","B" gives
    // count 2, refno R7, texts A and B and two empty ones; fields beyond the fourth text are
    // dropped.
    for (int i = 0; i < 4; ++i)
        r.vtext[i] = field(first + i);
    return r;
}

// The four texts are written even when empty, so a short line comes back with its full number of
// fields.
QByteArray formatRecord(const Record &record, bool countMode)
{
    QStringList fields;
    if (countMode)
        fields << quoted(record.count) << quoted(record.refno);
    for (const QString &t : record.vtext)
        fields << quoted(t);
    // The texts came from the file itself, so every character comes back as the byte it was.
    return Text8::encodeChecked(fields.join(QLatin1Char(','))) + "\r\n";
}

Result<Record> firstRecord(const QByteArray &bytes, bool countMode)
{
    const std::optional<QString> line = firstLine(bytes);
    if (!line)
        return Result<Record>::failure(QStringLiteral("Input past end of file"));
    return parseRecord(*line, countMode);
}

Result<Record> LoadVarFields(const QString &path, bool countMode)
{
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<Record>::failure(bytes.error());
    return firstRecord(*bytes, countMode);
}

QString zpad(const QString &s, int length)
{
    if (s.size() >= length)
        return s;
    return QString(length - s.size(), QLatin1Char('0')) + s;
}

// Returns nothing for an empty text, a lone sign or a blank between digits.
std::optional<qint64> parseWhole(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checked at each digit, so value cannot overflow however long the text is. The limit is
        // one above the 32-bit maximum to let -2147483648 through; 2147483648 passes as well, so
        // callers that need 32 bits check the range themselves.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    return negative ? -value : value;
}

// Traced: in A%%007.1%%B the markers stand at 1 and 8, inner is 007.1, 7 + 1 is padded to the
// three characters of 007, and the result is A%%008.1%%B.
Result<QString> incrementStringDateCode(const QString &text)
{
    static const QString marker = QStringLiteral("%%");
    auto in32
        = [](qint64 v) { return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max(); };
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(marker, pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(marker, open + 2);
        // A marker without a partner ends the search, and the text from pos on is appended
        // unchanged.
        if (close < 0)
            break;
        out += text.mid(pos, open - pos);
        const QString inner = text.mid(open + 2, close - open - 2);
        const qsizetype dot = inner.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            // Copied with both markers. The closing one is used up here and cannot open the next
            // token.
            out += text.mid(open, close + 2 - open);
        } else {
            const QString valueText = inner.left(dot);
            const std::optional<qint64> value = parseWhole(valueText);
            const std::optional<qint64> step = parseWhole(inner.mid(dot + 1));
            if (!value || !step || !in32(*value) || !in32(*step))
                return Result<QString>::failure(QStringLiteral("Type mismatch"));
            // Both numbers fit 32 bits, so the 64-bit sum is exact and can be tested afterwards.
            const qint64 sum = *value + *step;
            if (!in32(sum))
                return Result<QString>::failure(QStringLiteral("Overflow"));
            // The width is a minimum: 99 stepped by 1 becomes 100. The step is written as a plain
            // number, so 01 comes back as 1.
            out += marker + zpad(QString::number(sum), int(valueText.size())) + QLatin1Char('.')
                + QString::number(*step) + marker;
        }
        // Each token is stepped where it stands; the search goes on behind it.
        pos = close + 2;
    }
    out += text.mid(pos);
    return out;
}

// Bytes are built only after all four texts were stepped, so one bad token fails the whole call
// and no partly stepped record comes out. Lines after the first are not carried over.
Result<QByteArray> steppedContent(const QByteArray &bytes)
{
    const Result<Record> record = firstRecord(bytes, false);
    if (!record)
        return Result<QByteArray>::failure(record.error());
    Record next = *record;
    for (QString &t : next.vtext) {
        const Result<QString> stepped = incrementStringDateCode(t);
        if (!stepped)
            return Result<QByteArray>::failure(stepped.error());
        t = *stepped;
    }
    return formatRecord(next, false);
}

QByteArray consumedContent(const QByteArray &bytes, bool countMode)
{
    const qsizetype lf = bytes.indexOf('\n');
    // A last line without LF leaves nothing behind it.
    const QByteArray rest = lf < 0 ? QByteArray() : bytes.mid(lf + 1);
    if (!countMode)
        return rest;
    QByteArray first = lf < 0 ? bytes : bytes.left(lf);
    first.replace("\r", "");
    Record record = parseRecord(Text8::decode(first), true);
    // A Count that is no number serves its record once, like an empty one: a record must
    // never stay first for ever.
    const std::optional<qint64> count = parseWhole(record.count);
    // A Count of 3 is written back as 2 and the line stays first; 1, 0 or a negative Count removes
    // the line. The lines behind it are passed on byte for byte.
    if (!count || *count <= 1)
        return rest;
    record.count = QString::number(*count - 1);
    return formatRecord(record, true) + rest;
}

} // namespace VarTextFile

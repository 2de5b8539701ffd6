/*
 * Splits text into fields, takes paths and names apart, pads, trims, and vets the number pattern
 * for coordinates. The NextToken overloads and NextTokenView all end in nextField, which finds a
 * field's place and moves the walk on; its callers turn that place into a copy or a view.
 * AnyTokenizer keeps similar state but searches with FindFirstDelimiter, whose positions count
 * from 1 while m_pos counts from 0. Each call starts where the one before it stopped, so the order
 * of calls decides what comes back.
 */
#include "core/textutil.h"

#include "core/numbers.h"
#include "core/settings.h"

namespace modMain {

QString StripQuotes(const QString &text)
{
    QString s = text;
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    // Tested after the first removal, so a text that is one lone quote is already empty here and
    // nothing more is cut.
    if (s.endsWith(u'"'))
        s.chop(1);
    return s;
}

Tokenizer::Tokenizer(const QString &text)
    : m_text(text)
{ }

QString Tokenizer::NextToken(const QString &text, const QString &delimiter, bool &last)
{
    if (!text.isEmpty()) {
        m_text = text;
        m_pos = 0;
        m_finished = false;
    }
    return NextToken(delimiter, last);
}

bool Tokenizer::nextField(QStringView delimiter, bool &last, qsizetype &from, qsizetype &length)
{
    last = false;
    // An empty text has no field at all, whereas "a," has two: "a", then an empty one with last
    // true.
    if (m_finished || m_text.isEmpty()) {
        m_finished = true;
        last = true;
        m_last = true;
        return false;
    }
    from = m_pos;
    // Only a call with a delimiter can finish the walk after this. A loop that waits for last
    // while passing "" would not end.
    if (delimiter.isEmpty()) {
        // The rest of the line; the walk stays open until a call with a delimiter ends it.
        length = m_text.size() - m_pos;
        m_pos = int(m_text.size());
        m_last = false;
        return true;
    }
    const qsizetype found = m_pos <= m_text.size() ? m_text.indexOf(delimiter, m_pos) : -1;
    if (found < 0) {
        length = m_text.size() - m_pos;
        m_finished = true;
        last = true;
        m_last = true;
        return true;
    }
    // "a,,b" at "," gives places (0,1), (2,0) and (3,1); the third finds no further delimiter and
    // sets last above.
    length = found - m_pos;
    m_pos = int(found + delimiter.size());
    m_last = false;
    return true;
}

QString Tokenizer::NextToken(const QString &delimiter, bool &last)
{
    qsizetype from = 0;
    qsizetype length = 0;
    return nextField(delimiter, last, from, length) ? m_text.mid(from, length) : QString();
}

QStringView Tokenizer::NextTokenView(QStringView delimiter)
{
    bool last = false;
    qsizetype from = 0;
    qsizetype length = 0;
    return nextField(delimiter, last, from, length) ? QStringView(m_text).mid(from, length) : QStringView();
}

QString Tokenizer::NextToken(const QString &delimiter)
{
    bool last = false;
    return NextToken(delimiter, last);
}

AnyTokenizer::AnyTokenizer(const QString &text)
    : m_text(text)
    , m_finished(text.isEmpty())
{ }

QString AnyTokenizer::NextTokenAny(const QString &text, const QString &delimiters, bool &last)
{
    if (!text.isEmpty()) {
        m_text = text;
        m_pos = 0;
        m_finished = false;
    }
    return NextTokenAny(delimiters, last);
}

QString AnyTokenizer::NextTokenAny(const QString &delimiters, bool &last)
{
    last = false;
    m_last = false;
    if (m_finished)
        return QString();
    if (delimiters.isEmpty()) {
        const QString rest = m_text.mid(m_pos);
        m_pos = int(m_text.size());
        return rest;
    }
    QString field;
    // Empty fields are passed over until text or the end is met. For ",,a;b" with ",;" p is 1, 2,
    // then 4, which gives "a" and leaves m_pos at 4, the index just after ";". A delimiter at the
    // very end still yields a last field "".
    do {
        const int p = FindFirstDelimiter(m_pos + 1, m_text, delimiters);
        if (p == 0) {
            field = m_text.mid(m_pos);
            m_finished = true;
            last = true;
        } else {
            field = m_text.mid(m_pos, p - 1 - m_pos);
            m_pos = p;
        }
    } while (field.isEmpty() && !last);
    m_last = last;
    return field;
}

QString AnyTokenizer::NextTokenAny(const QString &delimiters)
{
    bool last = false;
    return NextTokenAny(delimiters, last);
}

int FindFirstDelimiter(int start, const QString &text, const QString &delimiters)
{
    const qsizetype from = qMax(start, 1) - 1;
    if (from >= text.size())
        return 0;
    qsizetype best = -1;
    // Each delimiter is searched separately and the nearest hit wins: from start 2 in "a;b,c", ","
    // is at index 3 and ";" at 1, so the result is 2.
    for (const QChar d : delimiters) {
        const qsizetype at = text.indexOf(d, from);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return best < 0 ? 0 : int(best + 1);
}

QString TrimLeftControl(const QString &text)
{
    qsizetype i = 0;
    while (i + 1 < text.size() && text[i].unicode() <= 32)
        ++i;
    return text.mid(i);
}

QString TrimRightControl(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].unicode() <= 32)
        --n;
    return text.left(n);
}

QString BaseName(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString Extension(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

namespace {
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}
} // namespace

QString FileNamePart(const QString &path)
{
    // Without a separator the index is -1, so mid starts at 0 and keeps the whole text.
    return path.mid(lastSeparator(path) + 1);
}

QString FolderPart(const QString &path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QStringList SplitToArray(const QString &text, const QString &delimiter)
{
    QStringList fields;
    Tokenizer walk(text);
    bool last = false;
    for (;;) {
        const QString field = walk.NextSplitToken(delimiter, last);
        // The empty field ends the loop, not last: "a,b,,c" gives "a" and "b". After a last field
        // with text, the ended walk returns "" and stops it too.
        if (field.isEmpty())
            break;
        fields.append(field);
    }
    return fields;
}

QString PadLeft(const QString &text, const QString &fill, int width)
{
    // Copies are counted from the missing characters, not from the length of fill: "7" padded to 4
    // with "ab" becomes "ababab7".
    const qsizetype copies = width - text.size();
    return copies > 0 ? fill.repeated(copies) + text : text;
}

QString PadRight(const QString &text, const QString &fill, int width)
{
    const qsizetype copies = width - text.size();
    return copies > 0 ? text + fill.repeated(copies) : text;
}

QString GetUnitsFormat()
{
    const QString fallback = QStringLiteral("0.000");
    const QString pattern = ReadSetting(QStringLiteral("Settings"), QStringLiteral("UnitsFormat"), fallback);
    return UnitsFormatIsSafe(pattern) ? pattern : fallback;
}

bool UnitsFormatIsSafe(const QString &pattern)
{
    const auto breaksAField = [](const QString &text) {
        return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
            || text.contains(QLatin1Char('\n'));
    };
    // A comma or quote in the pattern refuses it even if it would not show in a written number.
    if (breaksAField(pattern))
        return false;
    // What the pattern writes is checked too, for whatever the pattern reader makes of it.
    for (const double value : { 0.0, -1.5, 1234.5, -1234567.891, 1e12, 1e-9 })
        if (breaksAField(Numbers::format(value, pattern)))
            return false;
    return true;
}

} // namespace modMain

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

// Text and path helpers every file reader and writer of the program uses. Positions in the
// arguments count from 1; every search is exact and case-sensitive.
namespace modMain {

// One leading and then one trailing double quote removed; quotes inside stay.
QString StripQuotes(const QString &text);

// One walk over the fields of a text, split at a delimiter text of any length that may
// change from call to call. Each walk is an object of its own, so an inner split or a
// handler running in the middle of a walk cannot disturb it.
//   Tokenizer t(line); bool last = false;
//   QString a = t.NextToken(",", last), b = t.NextToken("@@,", last), rest = t.NextToken("", last);
// Two delimiters in a row give an empty field; a delimiter at the end gives a last field "".
class Tokenizer
{
public:
    // A walk with no text: the first call gives "" with last true.
    Tokenizer() = default;
    explicit Tokenizer(const QString &text);

    // A non-empty text starts a new walk on this object; "" continues the walk under way.
    // last: true when the field returned is the last one or the walk had already ended.
    // A delimiter "" gives the rest of the text (last false) and leaves the walk open.
    QString NextToken(const QString &text, const QString &delimiter, bool &last);
    // Continues the walk.
    QString NextToken(const QString &delimiter, bool &last);
    // Continues the walk; the last-field flag is kept in last().
    QString NextToken(const QString &delimiter);
    // The same field as a view of the walk's text, valid while the walk keeps that text.
    QStringView NextTokenView(QStringView delimiter);

    // The same rule under the names of the inner walks (measurement checks, array splits).
    QString NextSubToken(const QString &delimiter, bool &last) { return NextToken(delimiter, last); }
    QString NextSplitToken(const QString &delimiter, bool &last) { return NextToken(delimiter, last); }

    // The last-field flag of the latest call.
    bool last() const { return m_last; }
    // True once a call has returned the last field.
    bool finished() const { return m_finished; }

private:
    // The next field's place in the text; false when the walk has no field left.
    bool nextField(QStringView delimiter, bool &last, qsizetype &from, qsizetype &length);

    QString m_text;
    int m_pos = 0; // 0-based index of the next field
    bool m_finished = false;
    bool m_last = false;
};

// A walk split at any one character of a set; runs of delimiter characters count as one and
// leading ones are passed over. After the walk has ended, calls give "" with last false.
class AnyTokenizer
{
public:
    AnyTokenizer() = default;
    explicit AnyTokenizer(const QString &text);

    QString NextTokenAny(const QString &text, const QString &delimiters, bool &last);
    QString NextTokenAny(const QString &delimiters, bool &last);
    QString NextTokenAny(const QString &delimiters);

    bool last() const { return m_last; }
    bool finished() const { return m_finished; }

private:
    QString m_text;
    int m_pos = 0;
    bool m_finished = true; // nothing to walk before a text is given
    bool m_last = false;
};

// The smallest position (from 1) at or after start where any character of delimiters occurs
// in text; 0 when none occurs.
int FindFirstDelimiter(int start, const QString &text, const QString &delimiters);

// Blanks and control characters (codes up to 32) removed at the start; the last character
// is never removed, so a text of blanks gives its last blank.
QString TrimLeftControl(const QString &text);
// Blanks and control characters removed at the end; "" when nothing else is left.
QString TrimRightControl(const QString &text);

// What stands before the first "." of the whole text (the whole text when there is none).
QString BaseName(const QString &name);
// What stands after the first "." ("" when there is none).
QString Extension(const QString &name);
// What stands after the last "\" or "/" (the whole text when there is none).
QString FileNamePart(const QString &path);
// What stands before the last "\" or "/" ("" when there is none).
QString FolderPart(const QString &path);

// The fields of text at delimiter, up to the first empty field (which ends the split).
QStringList SplitToArray(const QString &text, const QString &delimiter);

// width - length copies of fill put before (PadLeft) or after (PadRight) text when that is
// more than 0; never shortens, and a longer fill is repeated whole.
QString PadLeft(const QString &text, const QString &fill, int width);
QString PadRight(const QString &text, const QString &fill, int width);

// The number pattern of coordinates: Settings/UnitsFormat, "0.000" by default, read anew on
// every call. Hand it to Numbers::format(). A stored pattern that UnitsFormatIsSafe() refuses
// gives "0.000".
QString GetUnitsFormat();
// False for a number pattern that can write ",", a double quote or a line break: its numbers
// would split or break the comma-separated files they are written into ("#,##0.000" writes
// 1234.5 as "1,234.500").
bool UnitsFormatIsSafe(const QString &pattern);

} // namespace modMain

// QByteArray's mid and left on a view, for readers that walk 8-bit lines without copying them:
// a position before the start counts as 0, one past the end gives an empty view, and a length
// beyond the end takes the rest.
namespace ByteView {

inline QByteArrayView mid(QByteArrayView v, qsizetype pos, qsizetype len = -1)
{
    if (pos < 0)
        pos = 0;
    if (pos >= v.size())
        return {};
    if (len < 0 || pos + len > v.size())
        len = v.size() - pos;
    return v.sliced(pos, len);
}

inline QByteArrayView left(QByteArrayView v, qsizetype n)
{
    return v.first(qBound<qsizetype>(0, n, v.size()));
}

// QByteArrayView::indexOf(c, from) for the short fields of a job line, without its call into
// the general search.
inline qsizetype indexOf(QByteArrayView v, char c, qsizetype from = 0)
{
    from = std::max<qsizetype>(from, 0);
    if (from >= v.size())
        return -1;
    const void *at = std::memchr(v.data() + from, c, size_t(v.size() - from));
    return at ? static_cast<const char *>(at) - v.data() : -1;
}

} // namespace ByteView

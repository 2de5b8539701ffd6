/*
 * Keeps a text together with a sorted table of line starts, so that a line is found by index
 * directly and by position with a binary search. setText scans the whole text once; replace scans
 * only the edited stretch and its edges, and shifts the starts behind it. The table's first entry
 * is 0 and stays through every edit, so even an empty text has one line. difference and fromTyped
 * touch no table: they work out the bytes for an edit.
 */
#include "gcode/joblines.h"

#include "core/text8.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends the start of every line that a CR LF pair with its CR at first .. last begins.
void collectStarts(const QByteArray &text, qsizetype first, qsizetype last, std::vector<qsizetype> &out)
{
    // A CR at size - 2 is the last that can have an LF after it. For a text of 0 or 1 bytes last
    // turns negative and the loop does not run. Since first is at least 0, the search begins at 1
    // or later and data[lf - 1] stays inside the text.
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, text.size() - 2);
    const char *data = text.constData();
    // Every LF is looked at once: memchr runs at memory speed over a long job.
    qsizetype from = first + 1;
    while (from <= last + 1) {
        const void *hit = std::memchr(data + from, '\n', size_t(last + 2 - from));
        if (!hit)
            break;
        const qsizetype lf = static_cast<const char *>(hit) - data;
        if (data[lf - 1] == '\r')
            out.push_back(lf + 1);
        from = lf + 1;
    }
}

} // namespace

void JobLines::setText(QByteArray text)
{
    m_text = std::move(text);
    m_starts.clear();
    m_starts.push_back(0);
    m_starts.reserve(size_t(m_text.size() / 24 + 1));
    collectStarts(m_text, 0, m_text.size() - 2, m_starts);
    m_longest = -1;
}

qsizetype JobLines::start(qint32 index) const
{
    return index >= 0 && index < count() ? m_starts[size_t(index)] : -1;
}

qsizetype JobLines::end(qint32 index) const
{
    if (index < 0 || index >= count())
        return -1;
    // The next line starts just after the pair, so its start less 2 is the CR.
    return index + 1 < count() ? m_starts[size_t(index) + 1] - 2 : m_text.size();
}

QByteArrayView JobLines::body(qint32 index) const
{
    const qsizetype a = start(index);
    if (a < 0)
        return {};
    return QByteArrayView(m_text).sliced(a, end(index) - a);
}

qint32 JobLines::lineAt(qsizetype pos) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return after == m_starts.begin() ? 0 : qint32(after - m_starts.begin() - 1);
}

qsizetype JobLines::longestBody() const
{
    // Measured on demand: setText and replace put -1 back, and the next call walks all lines once.
    if (m_longest < 0) {
        m_longest = 0;
        for (qint32 i = 0; i < count(); ++i)
            m_longest = std::max(m_longest, end(i) - m_starts[size_t(i)]);
    }
    return m_longest;
}

qsizetype JobLines::caretPosition(qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, m_text.size());
    const qint32 line = lineAt(pos);
    return std::min(pos, end(line));
}

void JobLines::replace(qsizetype pos, qsizetype length, QByteArrayView with)
{
    pos = std::clamp<qsizetype>(pos, 0, m_text.size());
    length = std::clamp<qsizetype>(length, 0, m_text.size() - pos);
    m_text.replace(pos, length, with.constData(), with.size());
    // A pair with its CR at pos - 1 .. pos + length - 1 lost a byte or its partner: such starts
    // (pos + 1 .. pos + length + 1) go; the ones behind move by the change in size.
    const auto first = std::lower_bound(m_starts.begin() + 1, m_starts.end(), pos + 1);
    // Inserting "x" at 2 in "A\r\nB" (starts 0 and 3) drops every start from 3 to 3, leaving one
    // line. The search for first begins after the leading 0, which no edit may remove.
    const auto last = std::upper_bound(first, m_starts.end(), pos + length + 1);
    const qsizetype shift = with.size() - length;
    for (auto it = last; it != m_starts.end(); ++it)
        *it += shift;
    std::vector<qsizetype> made;
    // The scan reaches one byte beyond each edge, as the edit may join a CR and an LF: removing
    // that "x" again brings back start 3. The starts found are at most pos + with.size() + 1 and
    // the shifted ones lie beyond that, so inserting them at the gap keeps the table sorted.
    collectStarts(m_text, pos - 1, pos + with.size() - 1, made);
    const auto at = m_starts.erase(first, last);
    m_starts.insert(at, made.begin(), made.end());
    m_longest = -1;
}

JobLines::Change JobLines::difference(QByteArrayView now, QByteArrayView next)
{
    const qsizetype shorter = std::min(now.size(), next.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == next[head])
        ++head;
    qsizetype tail = 0;
    // The limit shorter - head stops the tail from counting bytes the head already took. From
    // "aaa" to "aa" the head is 2 and the tail 0: one byte goes at 2.
    while (tail < shorter - head && now[now.size() - 1 - tail] == next[next.size() - 1 - tail])
        ++tail;
    Change change;
    change.pos = head;
    change.length = now.size() - tail - head;
    change.with = next.sliced(head, next.size() - tail - head).toByteArray();
    return change;
}

Result<QByteArray> JobLines::fromTyped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'\r' || u == u'\n' || u == QChar::ParagraphSeparator || u == QChar::LineSeparator) {
            // Takes the LF along with its CR, or one typed break would make two line ends.
            if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\r\n";
        } else if (u == 0x240D) {
            out += '\r';
        } else if (u == 0x240A) {
            out += '\n';
        } else if (const auto byte = Text8::toByte(text.at(i))) {
            out += char(*byte);
        } else {
            return Result<QByteArray>::failure(
                Text8::refusalText(QStringLiteral("The job"), Text8::unheldAt(text, i)), ErrorKind::Refused);
        }
    }
    return out;
}

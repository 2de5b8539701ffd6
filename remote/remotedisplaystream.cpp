/*
 * Interprets the display stream character by character into a grid of cells. feed() joins each
 * chunk to what was left pending, sends plain characters to write() and complete escapes to
 * escape(), and both move the shared write position. screenText() and cursorPosition() use the
 * same row layout, so the cursor's offset fits the text only while their row widths agree.
 */
#include "remote/remotedisplaystream.h"

#include "core/text8.h"

namespace {

// A coordinate of a move: absent (ignored move) when empty or not a whole number; otherwise
// held inside 1..max, since the grid has no cell outside it.
int coordinate(const QString &text, int max, bool &ok)
{
    const int value = text.toInt(&ok);
    if (!ok)
        return 0;
    // Row 9 becomes 4 and row 0 becomes 1.
    return qBound(1, value, max);
}

} // namespace

bool RemoteDisplayStream::feed(const QByteArray &chunk)
{
    m_pending += Text8::decode(chunk);
    if (m_pending.isEmpty())
        return false;
    const QString text = m_pending;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char(Esc)) {
            write(c);
            ++i;
            continue;
        }
        qsizetype end = -1;
        // The scan stops at the text's end or 16 characters after the ESC, whichever is nearer.
        const qsizetype limit = qMin<qsizetype>(n - 1, i + MaxEscapeLength);
        for (qsizetype j = i + 1; j <= limit; ++j) {
            const QChar e = text.at(j);
            if (e == QLatin1Char('f') || e == QLatin1Char('t')) {
                end = j;
                break;
            }
        }
        if (end < 0) {
            // Fewer than 16 characters follow the ESC, so its end may still arrive. With 16 or
            // more the ESC is drawn by itself, and the characters after it are read again as
            // ordinary text.
            if (n - 1 - i < MaxEscapeLength) {
                // The rest of the escape comes with a later chunk.
                m_pending = text.mid(i);
                return false;
            }
            write(c);
            ++i;
            continue;
        }
        escape(text.mid(i + 1, end - i - 1), text.at(end));
        i = end + 1;
    }
    m_pending.clear();
    return true;
}

void RemoteDisplayStream::write(QChar c)
{
    // There is no special case for control characters: a CR or LF takes a cell like any other.
    m_cells[m_row][m_column] = QString(c);
    if (++m_column >= Columns) {
        m_column = 0;
        // After the last cell writing goes on at the top left; nothing scrolls, and old characters
        // stay until overwritten.
        if (++m_row >= Rows)
            m_row = 0;
    }
}

// The body comes without ESC and end letter: "[2;5" with 'f' splits into "2" and "5" and sets row
// 1, column 4, counted from 0.
void RemoteDisplayStream::escape(const QString &body, QChar end)
{
    QString first;
    QString second;
    QString *current = &first;
    for (const QChar c : body) {
        if (c == QLatin1Char('['))
            continue;
        if (c == QLatin1Char(';'))
            current = &second;
        else
            current->append(c);
    }
    if (end == QLatin1Char('t')) {
        m_cursorOn = first == QLatin1String("4");
        return;
    }
    bool rowOk = false;
    bool columnOk = false;
    const int row = coordinate(first, Rows, rowOk);
    const int column = coordinate(second, Columns, columnOk);
    // A move needs both numbers; with one missing, the position stays as it was rather than
    // changing by half.
    if (!rowOk || !columnOk)
        return;
    m_row = row - 1;
    m_column = column - 1;
}

QString RemoteDisplayStream::screenText() const
{
    QString text;
    text.reserve(Rows * (Columns + 2));
    for (const auto &row : m_cells) {
        for (const QString &cell : row)
            text += cell.isEmpty() ? QStringLiteral(" ") : cell;
        text += QStringLiteral("\r\n");
    }
    return text;
}

int RemoteDisplayStream::cursorPosition() const
{
    // The 2 stands for the CR LF after each row: row 2, column 5 gives 2 x 22 + 5 = 49.
    return m_cursorOn ? m_row * (Columns + 2) + m_column : -1;
}

// Pending text is left alone; an unfinished escape from before goes only with clearPending().
void RemoteDisplayStream::home()
{
    m_row = 0;
    m_column = 0;
    m_cursorOn = false;
}

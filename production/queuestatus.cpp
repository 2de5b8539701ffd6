/*
 * Splits the lines of a queue, history or deletion reply into values the rest of the program can
 * use. parseReply() sets the status line apart if there is one and hands each remaining non-empty
 * line to QueueStatusRow::parse(), which fills cells by position. value() then finds a cell by
 * title through columnOf(), so the title list must keep the field order of the reply.
 */
#include "production/queuestatus.h"

#include "core/textutil.h"

namespace QueueStatus {

const QStringList &columnTitles()
{
    static const QStringList titles { QStringLiteral("ID"), QStringLiteral("Date / Time"), QStringLiteral("Computer"),
        QStringLiteral("User"), QStringLiteral("Remain"), QStringLiteral("Count"), QStringLiteral("Fixture"),
        QStringLiteral("Job"), QStringLiteral("V Text #1"), QStringLiteral("V Text #2"), QStringLiteral("V Text #3"),
        QStringLiteral("V Text #4"), QStringLiteral("Before"), QStringLiteral("After") };
    return titles;
}

int columnWidthTwips(int column)
{
    static const int widths[kColumnCount]
        = { 600, 1300, 1500, 1500, 650, 650, 1300, 1300, 2400, 2400, 2400, 2400, 2400, 2400 };
    return column >= 0 && column < kColumnCount ? widths[column] : 0;
}

int columnOf(const QString &title)
{
    return int(columnTitles().indexOf(title));
}

QueueStatusRow QueueStatusRow::parse(const QString &line)
{
    QueueStatusRow row;
    qsizetype at = 0;
    // Position at may equal the line's length, which stands for an empty last field after a
    // trailing comma; one past it means the line is used up.
    for (int c = 0; c < kColumnCount && at <= line.size(); ++c) {
        // A quoted field runs to the quote that stands before a comma or at the line's end, so
        // the comma of a variable text stays in it.
        if (at < line.size() && line.at(at) == QLatin1Char('"')) {
            qsizetype close = at + 1;
            while ((close = line.indexOf(QLatin1Char('"'), close)) >= 0) {
                // The end-of-line test must come first, as there is no character at close + 1
                // then. In 5,"x,y",z the quote at index 6 is followed by a comma, so the cell
                // becomes x,y and reading resumes at index 8.
                if (close + 1 == line.size() || line.at(close + 1) == QLatin1Char(','))
                    break;
                ++close;
            }
            // Without a closing quote close is -1, and the field is read again below as an
            // unquoted one that ends at the next comma.
            if (close > at) {
                row.cells[c] = line.mid(at + 1, close - at - 1);
                at = close + 2;
                continue;
            }
        }
        qsizetype end = line.indexOf(QLatin1Char(','), at);
        if (end < 0)
            end = line.size();
        row.cells[c] = modMain::StripQuotes(line.mid(at, end - at));
        at = end + 1;
    }
    return row;
}

QString QueueStatusRow::value(const QString &title) const
{
    const int column = columnOf(title);
    return column < 0 ? QString() : cells.at(column);
}

QueueStatusReply parseReply(const QStringList &lines, bool history)
{
    QueueStatusReply reply;
    qsizetype first = 0;
    // The first line is taken as status even when it is empty; hasStatus tells that apart from a
    // reply without lines.
    if (!history && !lines.isEmpty()) {
        reply.hasStatus = true;
        reply.status = lines.first();
        first = 1;
    }
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            reply.rows << QueueStatusRow::parse(lines.at(i));
    }
    return reply;
}

DeleteReply readDeleteReply(const QStringList &lines)
{
    if (lines.isEmpty())
        return DeleteReply::Empty;
    const QString &first = lines.first();
    // The comparison is exact, so "0" with a blank after it counts as Other.
    if (first == QLatin1String("0"))
        return DeleteReply::Deleted;
    if (first == QLatin1String("-1"))
        return DeleteReply::NotFound;
    if (first == QLatin1String("-2"))
        return DeleteReply::Running;
    return DeleteReply::Other;
}

} // namespace QueueStatus

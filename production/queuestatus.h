#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The controller's reply to a queue-status or queue-history request. Each entry line holds
// 14 comma-separated fields whose names are the queue grids' column titles; they are also
// the keys by which the queue view and its printout find a column.
namespace QueueStatus {

constexpr int kColumnCount = 14;

// "ID", "Date / Time", "Computer", "User", "Remain", "Count", "Fixture", "Job",
// "V Text #1" to "V Text #4", "Before", "After".
const QStringList &columnTitles();
// The column's width in a queue grid, in twips.
int columnWidthTwips(int column);
// The column with exactly this title (case included); -1 when none has it.
int columnOf(const QString &title);

// One entry of a reply: always 14 cells, shown as they arrived without their quotes.
struct QueueStatusRow
{
    QStringList cells = QStringList(kColumnCount);

    // A field that begins with a double quote runs to the quote standing before a comma or at
    // the line's end and is taken without those quotes, commas and all (a variable text "x,y"
    // stays one value); any other field ends at the next comma and loses one leading and one
    // trailing quote. Fields past the 14th are ignored and missing ones stay empty.
    static QueueStatusRow parse(const QString &line);
    // The cell under the column with this title; "" when no column has it.
    QString value(const QString &title) const;
};

struct QueueStatusReply
{
    bool hasStatus = false; // the current queue's reply had a first line
    QString status; // that line: the controller's status text of the whole queue
    QList<QueueStatusRow> rows; // in reply order; empty lines give none
};

// The lines of a reply file. The current queue's first line is its status text; the
// history has none, its first line is an entry like every other.
QueueStatusReply parseReply(const QStringList &lines, bool history);

// The first line of a deletion's reply.
enum class DeleteReply {
    Empty, // the reply held no line
    Deleted, // "0"
    NotFound, // "-1": no entry with this ID
    Running, // "-2": the entry is the current job and the queue is running
    Other, // anything else; not defined by the controller
};
DeleteReply readDeleteReply(const QStringList &lines);

} // namespace QueueStatus

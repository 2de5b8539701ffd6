#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class ControllerLink;

// One entry of the controller's job queue, as the add window and ReQueue send it.
struct QueueEntry
{
    QString computer;
    QString user;
    QString count; // the text as entered; the controller reads the number
    QString fixture;
    QString job;
    std::array<QString, 4> vtext;
    QString before; // G-code for before the job
    QString after; // G-code for after the job
};

namespace QueueAdd {

// The entry's line: computer, user, count, fixture and job plain, then the four variable
// texts, Before and After in double quotes, comma-separated, ended by CR LF. Nothing is
// escaped: commas and quotes go onto the line as they are (the controller splits the plain
// fields at commas and takes each quoted field up to its closing quote).
QString QueueEntryLine(const QueueEntry &entry);
// The command text of one enqueue exchange: "ZX9100ENQUEUE", the entries' lines, "ENDFILE",
// every line ended by CR LF.
QString EnqueueBlock(const QList<QueueEntry> &entries);

// A line break inside a field would end the entry's line early and the controller would
// read the rest as an entry of its own; a comma or a double quote would end the field early
// and shift the rest into the next fields. Such an entry is refused, naming the field.
Status CheckFields(const QueueEntry &entry);

// The count as the add window tests it: the whole text (blanks around it allowed) a number,
// rounded half to even into 16 bits; 0 for anything else.
int CountValue(const QString &text);

// The add window's grid as plain text: the heading row's titles and the data rows (the
// new-entry row left out), each row a cell per grid column.
struct Grid
{
    QStringList headings;
    QList<QStringList> rows;
};

// The value of a queue column for one row: the column's default from the settings when the
// column is disabled, else the cell under the first heading equal to title (case included),
// else "".
QString GetColumnValue(const Grid &grid, int row, const QString &title);

// Every data row as an entry, tested row by row in one pass: the first bad row ends it with
// its message ("Count must be 1 or greater", "A job name is required", a line break) and
// nothing is sent; no rows gives "Nothing to queue".
Result<QList<QueueEntry>> EntriesFromGrid(const Grid &grid, const QString &computer, const QString &user);

// Temp/queue.ret: the reply of the enqueue exchange.
QString QueueReplyPath();

// How one enqueue exchange ended, and what the window shows (nothing when message is "":
// the link reported the failure itself).
struct EnqueueOutcome
{
    bool queued = false;
    QString message;
};
// Sends the entries in one block and reads the controller's reply from the reply file. When
// the block went out but the reply did not end, what arrived of it decides: "SUCCESS" counts
// as queued; anything else says the controller's state is unknown (never a plain failure, which
// would invite sending the entries twice).
EnqueueOutcome Enqueue(ControllerLink &link, const QList<QueueEntry> &entries);
// The message for a reply file's lines.
EnqueueOutcome ReadEnqueueReply(const QStringList &lines);

// The entries of an import file: one list of fields per line that is not empty, field n
// for the n-th shown column (at most columns fields; "" keeps the column's default). Lines
// end at LF, every CR is dropped, the last line needs no line end; every comma cuts a field
// (quotes do not protect it) and each field loses one leading and one trailing quote.
QList<QStringList> ReadImportFile(const QByteArray &bytes, int columns);

} // namespace QueueAdd

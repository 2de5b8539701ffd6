#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ControllerLink;

// The controller's two records of the jobs it ran: the short history (the reply to
// "ZX9100HISTORY") and the detailed history, its file DETAIL.TXT. Fetching them, and the
// text, print and CSV forms the history windows write.
namespace History {

// The column heads of the short history, shown as labels and put first when printed or copied.
QString headerLine();
// The column heads of the detailed history.
QString detailHeaderLine();
// The detailed history's header text as the window keeps it: the header line and a line break.
QString detailHeaderText();

// Temp/temp.hst and Temp/detail.txt.
QString historyPath();
QString detailPath();

// "ZX9100HISTORY" into historyPath(); false when the link reported a failure.
bool fetchHistory(ControllerLink &link);

enum class DetailFetch { Failed, NotAvailable, Fetched };
// Lists DETAIL.TXT first; an empty listing means the controller has none, and nothing more is
// asked. Otherwise the file comes into detailPath().
DetailFetch fetchDetail(ControllerLink &link);
inline QString noDetailMessage()
{
    return QStringLiteral("No Detailed History Available");
}

// "ZX9100DELETE DETAIL.TXT"; true when the link sent it.
bool deleteDetail(ControllerLink &link);

// The short and the detailed history as their windows show them, read from their files as
// 8-bit text; a file that cannot be read gives the reason ("File not found"). The short one:
// every line ended by "\n". The detailed one: the text as it stands, CR LF and a lone CR as "\n".
Result<QString> historyViewText(const QString &path);
Result<QString> detailViewText(const QString &path);

// One CSV line (without line end) of one detail line: date and time, the fixture and job
// unpadded in quotes, run, G, T and C, then every non-empty data value in quotes. Quotes
// inside a quoted field are doubled.
QString detailCsvLine(const QString &line);
// The CSV file of a detailed history: one line per detail line up to the first empty line,
// each ended by CR LF; no header line.
QByteArray detailCsv(const QString &text);

// What Save As Text writes: the header text, the history and a line break, lines ended by CR LF.
QByteArray detailText(const QString &text);
// What Copy puts on the clipboard: the header line (short history) or header text (detailed),
// then the history.
QString historyCopyText(const QString &text);
QString detailCopyText(const QString &text);
// The lines a printout holds: the header, an empty line after the detailed history's header,
// then every line of the text, a last one without a line break included.
QStringList historyPrintLines(const QString &text);
QStringList detailPrintLines(const QString &text);

} // namespace History

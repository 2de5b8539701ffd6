#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The job editor's text as lines. Only a CR LF pair ends a line; a lone CR or LF is an
// ordinary character of its line, so a job with such bytes survives the editor unchanged.
// Positions count bytes, CR and LF one each; lines are numbered from 1 where a function
// says "line" and from 0 where it says "index".
namespace JobText {

// Where the line of index k starts: 0 for k = 0, else just after the k-th CR LF; -1 when the
// text has no such line. A text that ends with CR LF has an empty last line.
qsizetype lineStart(QByteArrayView text, qint32 k);
// The index of the line that holds position pos (a position past the end is on the last line).
qint32 lineIndexAt(QByteArrayView text, qsizetype pos);
// Number of lines: the CR LF pairs plus one.
qint32 lineCount(QByteArrayView text);

// Line n with its CR LF, or "" when line n has no successor (the last line of a text without a
// final CR LF, and every n beyond the text).
QByteArray GetGcodeLine(QByteArrayView text, qint32 n);
// Line n without its CR LF ("" as GetGcodeLine).
QByteArray lineBody(QByteArrayView text, qint32 n);
// True when line n has a successor (GetGcodeLine gives it with its line end).
bool hasSuccessor(QByteArrayView text, qint32 n);
// Replaces line n with its CR LF by replacement, which brings its own line end; nothing when
// line n has no successor. True when it replaced.
bool SetGcodeLine(QByteArray &text, qint32 n, QByteArrayView replacement);

// The line of a caret at caretPos: 1 at the start of the text, else the line holding it.
qint32 FindCurrentLine(QByteArrayView text, qsizetype caretPos);

// What SetLastLine makes current: the line number (1 plus the CR LF pairs, a pair that ends
// the text not counted) and where that line starts.
struct LastLine
{
    qint32 line = 1;
    qsizetype start = 0;
};
LastLine SetLastLine(QByteArrayView text);

// The range SetCurrentLine colours: from the start of line n to the start of line n + 1
// (length 0 for the last line without a final CR LF, or a line that does not exist).
struct Range
{
    qsizetype start = 0;
    qsizetype length = 0;
};
Range currentLineRange(QByteArrayView text, qint32 n);

// The text as the editor's text box shows it: one paragraph a CR LF pair, a lone CR shown as
// U+240D and a lone LF as U+240A, every other byte as its 8-bit character (core/text8.h). toDisplay and
// fromDisplay undo each other for every byte string, and a display position p on paragraph b
// is text position p + b.
QString toDisplay(QByteArrayView text);
QByteArray fromDisplay(const QString &display);

} // namespace JobText

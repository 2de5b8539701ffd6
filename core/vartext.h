#pragma once

#include <QString>
#include <QStringList>

// Variable parts of texts that are filled in when a job is previewed or built: date codes
// between "$$" pairs, another job's serial text between "%%" pairs, and "\x" escapes.
namespace modMain {

// The most object lines a text job holds.
constexpr int MaxJobLines = 1001;
// The most passes of ExpandVariableText; a serial text that brings back its own marker
// would otherwise be expanded without end.
constexpr int MaxExpandPasses = 32;
// The longest text ExpandVariableText makes, far beyond any mark: a serial text that names its
// own marker twice would double on every pass.
constexpr int MaxExpandedLength = 4096;

// Replaces the first "$$" pair (date codes) and the first "%%" pair ("JOB.n": the n-th serial
// text of JOB.TJB) in pass after pass until none is left or MaxExpandPasses have run; what is
// left unexpanded stays as it stands. A replacement that would make the text longer than
// MaxExpandedLength is not made: the text is returned as it stands. Escapes are not expanded here (see ExpandEscapes).
QString ExpandVariableText(const QString &text);

// The text upper-cased with its date codes (YYYY YY YR MMM MM DD DY DJ DJ+n DJ-n WY HH HR MN
// SS) replaced by the current date and time of Clock::current().
QString ExpandDateCodes(const QString &text);

// The text of the number-th serial object of the text job job.TJB in the installation
// folder; job itself when job is numeric or not a plain file name, number is no 16-bit
// number, the file is missing or has no such object.
QString GetJobSerialText(const QString &job, const QString &number);

// The object lines of a text-job file without its "COMMENT," lines and empty lines, at most
// MaxJobLines; lines is replaced. Returns the count (0 for a missing file). A relative path
// is looked up in the installation folder.
int ReadJobLines(const QString &path, QStringList &lines);

// Each "\x" with two hexadecimal digits replaced by that character (Latin-1). Codes 0 and 26
// (and a "\x" followed by no hexadecimal digit, which reads as 0) are refused: the expansion
// stops there, and that escape and every one after it stay as typed.
struct EscapeExpansion
{
    QString text;
    qsizetype refusedAt = -1; // where the refused escape begins in text; -1 when none was
};
EscapeExpansion ExpandEscapesChecked(const QString &text);
// "Escape sequence code NULL(\x00) and ^Z(\x1A) are not supported."
QString EscapeRefusedText();
// The expansion with the refusal told in a message box.
QString ExpandEscapes(const QString &text);

} // namespace modMain

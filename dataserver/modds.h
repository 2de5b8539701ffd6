#pragma once

#include "core/result.h"
#include "dataserver/dsconfig.h"
#include "dataserver/dsfileset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The routines of one data-server request: the request line, the insertion of the next
// variable texts into the job, and the advance of the variable-text file.
namespace modDS {

// The line at the front of buffer up to and including its first LF, removed from buffer;
// empty (buffer unchanged) when buffer holds no LF.
QByteArray getCommLine(QByteArray &buffer);
// The line without CR, LF and NUL characters.
QByteArray stripcr(const QByteArray &line);

// A request line: "DSGET", one separator and the job name.
struct Request
{
    bool isRequest = false; // the line begins with "DSGET" (letter case counts)
    QString job; // from the seventh character on
    // The job is no plain file name in the program folder, or has the extension of neither a
    // text job (.TJB) nor a G-code job (.JOB): settings, events, the summary and the variable
    // texts are never served.
    bool refused = false;
    QString refusal; // why it was refused
};
Request parseRequest(const QByteArray &strippedLine);

// The outcome of preparing one reply.
struct Outcome
{
    // 1 texts were inserted, 0 the job has no variable text, -1 nothing to serve.
    int r = -1;
    // The new text of Last Vtext.
    QString lastVtext;
    // The job's bytes to send when r is 0 or 1: exactly what the file holds.
    QByteArray body;
    // Messages for the operator.
    QStringList messages;
};

// The routines below read and change the files in files; nothing reaches the disk until
// the caller commits them, so a request is served only once its changes are durable.

// Writes the next variable texts into the job file (replaced whole), a text job or a G-code job
// alike. 1 / 0 / -1 as Outcome; a job that is missing or unreadable, or too long and holding
// variable texts, gives -1 and changes nothing; a job without variable texts goes out unchanged.
Outcome InsertVtext(const QString &sFile, const DsConfig &config, DsFileSet &files);
// Single-line mode: steps the serial tokens of the file's record and writes it back as the
// one line. On failure the file keeps its content and the description comes back.
Result<bool> IncrementVtext(const QString &sFile, const DsConfig &config, DsFileSet &files);
// Multiple-lines mode: consumes the first record or lowers its Count. A missing file has
// nothing to consume.
Result<bool> RemoveTopLine(const QString &sFile, const DsConfig &config, DsFileSet &files);

// Everything of a request but the sending: the insertion, then the advance of the
// variable-text file. When the advance fails nothing is served (r -1), because the same texts
// would come again.
Outcome ServeJob(const QString &sFile, const DsConfig &config, DsFileSet &files);

// The variable-text file of a job.
QString varFileName(const QString &sFile, const DsConfig &config);

// Why bytes do not read as a text job (every object line begins with the number of an
// object type), or "" when they do.
QString textJobProblem(const QByteArray &bytes);

} // namespace modDS

/*
 * Prepares the reply to one request: the line is cut from the receive buffer, stripped and
 * checked, the job gets the next variable texts, and the variable-text file then moves on.
 * ServeJob runs the last two steps in that order over one DsFileSet, so both changes wait there
 * for the caller. A failure comes back as r -1 with a text for the operator.
 */
#include "dataserver/modds.h"

#include "core/filekind.h"
#include "core/installfolder.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/wholefile.h"
#include "dataserver/dsfiles.h"
#include "dataserver/dsjob.h"
#include "dataserver/vartextfile.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"

#include <QFile>

namespace modDS {

namespace {

const QString crlf = QStringLiteral("\r\n");

Outcome failedJob(const QString &sFile, const QString &why)
{
    Outcome o;
    o.r = -1;
    o.lastVtext = QStringLiteral("Error processing job file ") + sFile + crlf + why;
    return o;
}

} // namespace

QString varFileName(const QString &sFile, const DsConfig &config)
{
    return VarTextFile::fileNameFor(sFile, config.bGlobalDS);
}

QByteArray getCommLine(QByteArray &buffer)
{
    const qsizetype lf = buffer.indexOf('\n');
    // An empty result can only mean that no whole line has arrived yet: a blank line still comes
    // back with its LF.
    if (lf < 0)
        return {};
    const QByteArray line = buffer.left(lf + 1);
    buffer.remove(0, lf + 1);
    return line;
}

QByteArray stripcr(const QByteArray &line)
{
    QByteArray out;
    out.reserve(line.size());
    for (const char c : line)
        if (c != '\r' && c != '\n' && c != '\0')
            out += c;
    return out;
}

Request parseRequest(const QByteArray &strippedLine)
{
    Request req;
    if (!strippedLine.startsWith("DSGET"))
        return req;
    req.isRequest = true;
    // "DSGET" has five characters and the sixth is skipped whatever it is: "DSGET A.TJB" gives
    // "A.TJB", a bare "DSGET" an empty name.
    req.job = Text8::decode(strippedLine.mid(6));
    if (!InstallFolder::isPlainName(req.job))
        req.refusal = QStringLiteral("not a plain file name");
    else if (const auto kind = FileKinds::fromPath(req.job); kind != FileKind::TextJob && kind != FileKind::GcodeJob)
        req.refusal = QStringLiteral("neither a text job nor a G-code job");
    req.refused = !req.refusal.isEmpty();
    return req;
}

QString textJobProblem(const QByteArray &bytes)
{
    const TjbContent content = ReadTjb(bytes);
    for (const QString &line : content.lines) {
        const QString type = line.section(QLatin1Char(','), 0, 0).trimmed();
        bool ok = false;
        const int n = type.toInt(&ok);
        // A blank line counts as a problem too, since toInt does not accept an empty text.
        if (!ok || n < JobNormal || n > JobRaster)
            return QStringLiteral("a line does not begin with an object type");
    }
    return QString();
}

Outcome InsertVtext(const QString &sFile, const DsConfig &config, DsFileSet &files)
{
    // A job that cannot be read is nothing to serve: a reply that broke off after its
    // first line would leave the controller waiting for a file.
    const Result<QByteArray> bytes = files.read(sFile);
    if (!bytes)
        return failedJob(sFile, bytes.error());
    const auto unchanged = [&] {
        Outcome o;
        o.r = 0;
        o.lastVtext = QStringLiteral("No variable text in this file.");
        o.body = *bytes;
        return o;
    };
    Result<DsJob> parsed = DsJob::read(*bytes);
    if (!parsed) {
        // A job longer than a text job may be (a G-code job, as a rule) goes out as it stands
        // when it has nothing to fill; one that has is never written back shortened.
        return DsJob::holdsVariableText(*bytes) ? failedJob(sFile, parsed.error()) : unchanged();
    }
    DsJob job = parsed.value();

    const QList<int> variable = job.variableLines();
    if (variable.isEmpty())
        return unchanged();

    const QString varName = varFileName(sFile, config);
    const Result<QByteArray> varBytes = files.read(varName);
    // A failed read is passed on as a failed record, so the one check below covers both a file
    // that cannot be read and one without a usable record.
    const Result<VarTextFile::Record> record = varBytes ? VarTextFile::firstRecord(*varBytes, config.countMode())
                                                        : Result<VarTextFile::Record>::failure(varBytes.error());
    if (!record) {
        Outcome o;
        o.r = -1;
        // With multiple lines, each failure to get a record is reported as data used up, without
        // the reason; single-line mode gives the reason.
        if (config.bMultipleDS)
            o.lastVtext = QStringLiteral("No more data found in ") + varName + crlf;
        else
            o.lastVtext = QStringLiteral("Error loading variables from ") + varName + crlf + record.error();
        return o;
    }

    for (int n = 0; n < 4 && n < variable.size(); ++n) {
        const QString problem = JobTextProblem(record->vtext[n]);
        // Texts set so far are only in the local job, so leaving here changes no file.
        if (!problem.isEmpty())
            return failedJob(sFile, problem);
        job.setText(variable.at(n), record->vtext[n]);
    }

    Outcome o;
    o.body = job.WriteJobFile();
    files.write(sFile, o.body);

    o.r = 1;
    if (config.countMode())
        o.lastVtext
            = QStringLiteral("Count = ") + record->count + crlf + QStringLiteral("Refno = ") + record->refno + crlf;
    for (int n = 0; n < 4; ++n) {
        o.lastVtext += QStringLiteral("VText#") + QString::number(n + 1);
        if (n < variable.size())
            o.lastVtext += QStringLiteral(" - ") + record->vtext[n] + crlf;
        else
            o.lastVtext += QStringLiteral(" - Not Used") + crlf;
    }
    return o;
}

Result<bool> IncrementVtext(const QString &sFile, const DsConfig &config, DsFileSet &files)
{
    const QString name = varFileName(sFile, config);
    const Result<QByteArray> bytes = files.read(name);
    if (!bytes)
        return Result<bool>::failure(bytes.error());
    const Result<QByteArray> next = VarTextFile::steppedContent(*bytes);
    if (!next)
        return Result<bool>::failure(next.error());
    files.write(name, *next);
    return true;
}

Result<bool> RemoveTopLine(const QString &sFile, const DsConfig &config, DsFileSet &files)
{
    const QString name = varFileName(sFile, config);
    const Result<QByteArray> bytes = files.read(name);
    // In multiple-lines mode this also runs for a job without variable texts, which may have no
    // such file; an error here would hold back a job that is fit to go.
    if (!bytes)
        return bytes.kind() == ErrorKind::NotFound ? Result<bool>(true) : Result<bool>::failure(bytes.error());
    const QByteArray next = VarTextFile::consumedContent(*bytes, config.countMode());
    if (next != *bytes)
        files.write(name, next);
    return true;
}

Outcome ServeJob(const QString &sFile, const DsConfig &config, DsFileSet &files)
{
    Outcome o = InsertVtext(sFile, config, files);
    if (o.r < 0)
        return o;
    // The modes differ here: a record is consumed after r 0 as well, while the single line is
    // stepped only when texts were really inserted.
    if (config.bMultipleDS) {
        const Result<bool> done = RemoveTopLine(sFile, config, files);
        if (!done) {
            o.r = -1;
            // The filled job is already in files at this point; it reaches the disk only if the
            // caller commits in spite of the -1.
            o.body.clear();
            o.lastVtext
                += QStringLiteral("Error removing the record from ") + varFileName(sFile, config) + crlf + done.error();
        }
    } else if (o.r == 1) {
        const Result<bool> done = IncrementVtext(sFile, config, files);
        if (!done) {
            o.r = -1;
            o.body.clear();
            o.lastVtext
                = QStringLiteral("Error incrementing variables in ") + varFileName(sFile, config) + crlf + done.error();
        }
    }
    return o;
}

} // namespace modDS

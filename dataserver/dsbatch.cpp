#include "dataserver/dsbatch.h"

#include "core/filekind.h"
#include "dataserver/dsfileset.h"
#include "dataserver/dssummary.h"

#include <QMap>
#include <QSet>

namespace DsBatch {

namespace {

const QString crlf = QStringLiteral("\r\n");

Served serveOne(
    const Request &request, const DsConfig &config, DsFileSet &files, const QMap<QString, QString> &unwritableJobs)
{
    Served s;
    const QString jobPath = files.pathOf(request.job);
    if (const auto it = unwritableJobs.find(jobPath); it != unwritableJobs.end()) {
        s.outcome.lastVtext = QStringLiteral("Error processing job file ") + request.job + crlf + *it;
        s.outcome.messages << QStringLiteral("Save(") + request.job + QStringLiteral(") ") + *it;
        return s;
    }
    // A G-code job is free text; a name with a text job's extension must hold one.
    const bool textJob = FileKinds::fromPath(request.job) == FileKind::TextJob;
    if (const Result<QByteArray> bytes = files.read(request.job); bytes && textJob) {
        s.refusal = modDS::textJobProblem(*bytes);
        if (!s.refusal.isEmpty())
            return s;
    }
    s.outcome = modDS::ServeJob(request.job, config, files);
    return s;
}

void countIn(const QList<Request> &requests, DsFileSet &files)
{
    if (requests.isEmpty())
        return;
    const QString name = DsSummary::fileName();
    const Result<QByteArray> old = files.read(name);
    if (!old && old.kind() != ErrorKind::NotFound)
        return; // unreadable: leave it rather than start it anew
    QByteArray bytes = old.valueOr({});
    for (const Request &r : requests)
        bytes = DsSummary::updated(bytes, r.ip, r.job);
    files.write(name, bytes);
}

} // namespace

QList<Served> serve(const QList<Request> &requests, const DsConfig &config)
{
    return serve(requests, config, requests);
}

QList<Served> serve(const QList<Request> &requests, const DsConfig &config, const QList<Request> &counted)
{
    if (requests.isEmpty() && counted.isEmpty())
        return {};
    DsFileSet files;
    QStringList jobs;
    for (const Request &r : requests)
        if (!jobs.contains(r.job))
            jobs << r.job;

    // Every changed file is written once for the whole group. A job that could not be written
    // is worked out again as not served, and the files written again, so that it takes no
    // record from its variable-text file.
    QMap<QString, QString> unwritableJobs;
    QList<Served> out;
    QMap<QString, QString> failed;
    for (;;) {
        out.clear();
        files.dropChanges();
        countIn(counted, files);
        for (const Request &r : requests)
            out << serveOne(r, config, files, unwritableJobs);
        // The count first: a kill between the writes leaves the summary ahead, never behind.
        failed = files.commit({ DsSummary::fileName() });
        failed.insert(files.commit());
        bool more = false;
        for (const QString &job : jobs) {
            const QString path = files.pathOf(job);
            if (failed.contains(path) && !unwritableJobs.contains(path)) {
                unwritableJobs.insert(path, failed.value(path));
                more = true;
            }
        }
        if (!more)
            break;
    }

    // A variable-text file that could not be written serves none of the requests it stood for.
    for (int i = 0; i < out.size(); ++i) {
        modDS::Outcome &o = out[i].outcome;
        if (o.r < 0 || failed.isEmpty())
            continue;
        const QString varName = modDS::varFileName(requests.at(i).job, config);
        const auto it = failed.find(files.pathOf(varName));
        if (it == failed.end())
            continue;
        o.r = -1;
        o.body.clear();
        o.lastVtext = (config.bMultipleDS ? QStringLiteral("Error removing the record from ")
                                          : QStringLiteral("Error incrementing variables in "))
            + varName + crlf + *it;
    }

    return out;
}

} // namespace DsBatch

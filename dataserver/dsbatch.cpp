#include "dataserver/dsbatch.h"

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
    if (const Result<QByteArray> bytes = files.read(request.job); bytes) {
        s.refusal = modDS::textJobProblem(*bytes);
        if (!s.refusal.isEmpty())
            return s;
    }
    s.outcome = modDS::ServeJob(request.job, config, files);
    return s;
}

void countIn(const QList<Request> &requests, DsFileSet &files)
{
    const QString name = DsSummary::fileName();
    const Result<QByteArray> old = files.read(name);
    if (!old && old.kind() != ErrorKind::NotFound)
        return; // unreadable: leave it rather than start it anew
    QByteArray bytes = old.valueOr({});
    for (const Request &r : requests)
        bytes = DsSummary::updated(bytes, r.ip, r.job);
    files.write(name, bytes);
    files.commit({ name });
}

} // namespace

QList<Served> serve(const QList<Request> &requests, const DsConfig &config, bool countInSummary)
{
    if (requests.isEmpty())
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
        for (const Request &r : requests)
            out << serveOne(r, config, files, unwritableJobs);
        failed = files.commit();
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

    if (countInSummary)
        countIn(requests, files);
    return out;
}

void count(const QList<Request> &requests)
{
    if (requests.isEmpty())
        return;
    DsFileSet files;
    countIn(requests, files);
}

} // namespace DsBatch

#include "gcode/jobdocument.h"

#include "core/textutil.h"
#include "core/wholefile.h"
#include "gcode/optimizer.h"

#include <QFileInfo>

namespace {

const QByteArray DocumentLineEnd = QByteArrayLiteral("\r\n");

DocumentKind jobKind()
{
    DocumentKind kind = DocumentKind::of(FileKind::GcodeJob);
    kind.filter = QStringLiteral("Job Files|*.JOB|All Files|*.*");
    // Jobs are edited wherever they lie, not only in the installation folder.
    kind.bareNames = false;
    // The editor's failures are worded with their own prefixes, below.
    kind.loadFailed.clear();
    kind.saveFailed.clear();
    return kind;
}

} // namespace

JobDocument::JobDocument(Prompts &prompts)
    : Document(prompts, jobKind())
{ }

void JobDocument::setBytes(const QByteArray &bytes)
{
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    contentChanged();
}

QByteArray JobDocument::fileBytes(const QByteArray &bytes)
{
    return bytes.endsWith(DocumentLineEnd) ? bytes : bytes + DocumentLineEnd;
}

Status JobDocument::readContent(const QByteArray &bytes)
{
    m_bytes = bytes;
    return {};
}

Status JobDocument::open(const QString &path)
{
    if (!QFileInfo::exists(pathOf(path))) {
        // A new job: its file is made, empty, where it was named.
        load(newName());
        setName(path);
        const Status made = WriteWholeFile(pathOf(path), {});
        if (!made)
            prompts().show(QStringLiteral("LoadFile() ") + made.error());
        return made;
    }
    const Status read = load(path);
    if (!read)
        prompts().show(QStringLiteral("LoadFile() ") + read.error());
    return read;
}

Status JobDocument::saveTo(const QString &path)
{
    const Status written = saveUnder(path);
    if (!written)
        prompts().show(QStringLiteral("SaveFile() ") + written.error());
    return written;
}

namespace JobOptimise {

QString backupPath(const QString &path)
{
    const QFileInfo job(Document::pathOf(path));
    return job.absolutePath() + QLatin1Char('/') + modMain::BaseName(job.fileName()) + QStringLiteral(".BAK");
}

Done run(const QString &path, EditPoint start, bool useEndpoints, const Optimiser &optimise)
{
    const QString backup = backupPath(path);
    const Result<QByteArray> job = ReadWholeFile(Document::pathOf(path));
    if (!job || !WriteWholeFile(backup, *job))
        return { Outcome::CopyFailed, QStringLiteral("Cannot copy the job to ") + backup };
    if (!optimise(backup, Document::pathOf(path), start, useEndpoints))
        return { Outcome::OptimiserFailed, {} };
    return {};
}

bool optimiseFile(Prompts &prompts, const QString &source, const QString &target, EditPoint start, bool useEndpoints)
{
    Optimizer::Options options;
    options.useEndpoints = useEndpoints;
    options.startX = start.x;
    options.startY = start.y;
    options.unitsFormat = modMain::GetUnitsFormat();
    const auto outcome = Optimizer::optimizeFile(source, target, options);
    if (!outcome) {
        prompts.show(QStringLiteral("Optimize-") + outcome.error());
        return false;
    }
    prompts.show(outcome->report(options.unitsFormat));
    return true;
}

} // namespace JobOptimise

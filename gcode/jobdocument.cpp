#include "gcode/jobdocument.h"

#include "core/textutil.h"
#include "core/transfers.h"
#include "core/wholefile.h"
#include "gcode/optimizer.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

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
{
    markStored();
    // A load resets and reads in two steps; its listeners hear of it once, when it is done
    // (this runs before the document's other subscribers).
    subscribe([this] {
        if (!m_loaded)
            return;
        m_loaded = false;
        markStored();
        afterEdit({ 0, {}, bytes().size(), true });
    });
}

void JobDocument::subscribeEdits(std::function<void(const Edit &)> listener)
{
    m_editListeners.push_back(std::move(listener));
}

void JobDocument::markStored()
{
    m_storedSize = bytes().size();
    m_storedHash = qHash(bytes());
}

bool JobDocument::matchesStored() const
{
    // The size rules out almost every edit before a hash of the whole text is needed.
    return bytes().size() == m_storedSize && qHash(bytes()) == m_storedHash;
}

void JobDocument::afterEdit(Edit &&edit)
{
    for (std::size_t i = 0; i < m_editListeners.size(); ++i)
        m_editListeners[i](edit);
    if (edit.whole)
        return;
    contentChanged();
    if (matchesStored())
        setUnchanged();
}

void JobDocument::replace(qsizetype pos, qsizetype length, QByteArrayView with)
{
    pos = std::clamp<qsizetype>(pos, 0, bytes().size());
    length = std::clamp<qsizetype>(length, 0, bytes().size() - pos);
    if (length == 0 && with.isEmpty())
        return;
    Edit edit { pos, bytes().mid(pos, length), with.size(), false };
    m_lines.replace(pos, length, with);
    afterEdit(std::move(edit));
}

void JobDocument::setBytes(const QByteArray &bytes)
{
    const JobLines::Change change = JobLines::difference(this->bytes(), bytes);
    replace(change.pos, change.length, change.with);
}

QByteArray JobDocument::fileBytes(const QByteArray &bytes)
{
    return bytes.endsWith(DocumentLineEnd) ? bytes : bytes + DocumentLineEnd;
}

void JobDocument::resetContent()
{
    m_lines.setText({});
    m_loaded = true;
}

Status JobDocument::readContent(const QByteArray &bytes)
{
    m_lines.setText(bytes);
    m_loaded = true;
    return {};
}

Status JobDocument::open(const QString &named)
{
    // A copy: the name given may be this document's own, which the load below replaces.
    const QString path = named;
    m_history.open(path);
    m_ownPath = pathOf(path);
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

void JobDocument::rename(const QString &path)
{
    setName(path);
    m_history.open(path);
}

bool JobDocument::mayReplace(const QString &name, const QString &title)
{
    // A file of that name that this document neither read nor wrote (the name a taught job
    // arrives with may be a job of the folder) is replaced only when the operator says so.
    const QString path = pathOf(name);
    if (path == m_ownPath || !QFileInfo::exists(path))
        return true;
    return prompts().message(
               QStringLiteral("The job %1 already exists. Replace it with this job?").arg(QFileInfo(path).fileName()),
               Prompts::Buttons::YesNo, Prompts::Icon::Question, title, Prompts::Answer::No, Prompts::Answer::No)
        == Prompts::Answer::Yes;
}

void JobDocument::saved(const QString &name)
{
    m_ownPath = pathOf(name);
    markStored();
}

Status JobDocument::saveTo(const QString &path)
{
    const Status written = saveUnder(path);
    if (!written)
        prompts().show(QStringLiteral("SaveFile() ") + written.error());
    return written;
}

void JobDocument::checkpoint(qint32 current)
{
    const Status recorded = m_history.Checkpoint(bytes(), current);
    if (!recorded)
        prompts().show(recorded.error());
}

std::optional<qint32> JobDocument::restore(CheckpointFile::Direction direction)
{
    if (!m_history.canStep(direction))
        return std::nullopt;
    const auto block = m_history.step(direction);
    if (!block) {
        prompts().show(block.error());
        return std::nullopt;
    }
    setBytes(block->text);
    return block->current;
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

bool runShown(TransferScreens &screens, Prompts &prompts, const QString &path, EditPoint start, bool useEndpoints,
    const Optimiser &optimise)
{
    // The job is optimised where it lies, its copy beside it: a namesake in the installation
    // folder is never touched.
    screens.showWait(QStringLiteral("Optimizing ") + path);
    const Done done = run(path, start, useEndpoints, optimise);
    screens.closeWait();
    if (done.outcome == Outcome::CopyFailed) {
        prompts.show(QStringLiteral("Optimize Error-") + done.error);
        return false;
    }
    if (done.outcome == Outcome::OptimiserFailed)
        prompts.show(QStringLiteral("Optimize Failed"));
    return true;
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

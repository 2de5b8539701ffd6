/*
 * Turns G-code into the preview's drawing steps, from bytes in memory or from a file whose steps
 * are then kept. Both ways pass their lines through addLine with one GcodeState carried along, so
 * lines must come in file order. A refused line ends the reading, but the steps gathered before it
 * are still returned.
 */
#include "textjob/gcodesource.h"

#include "core/installfolder.h"
#include "gcode/gcodedialect.h"
#include "gcode/jobfile.h"

#include <QFileInfo>

namespace {

// One line more; false ends the reading (a line the reader refuses).
bool addLine(QByteArrayView line, GcodeState &state, PreviewGcodeSteps &steps)
{
    const Result<GcodeStep> read = GcodeDialect::read(line, GcodeReader::TextJobPreview, state);
    if (!read)
        return false;
    PreviewGcodeStep s;
    switch (read->kind) {
    case GcodeKind::Rapid:
    case GcodeKind::Feed:
        s.kind = read->kind == GcodeKind::Rapid ? PreviewGcodeStep::Rapid : PreviewGcodeStep::Feed;
        s.x = read->x;
        s.y = read->y;
        break;
    case GcodeKind::ArcCw:
    case GcodeKind::ArcCcw:
        s.kind = read->kind == GcodeKind::ArcCw ? PreviewGcodeStep::ArcCw : PreviewGcodeStep::ArcCcw;
        s.x = read->x;
        s.y = read->y;
        s.i = read->cx;
        s.j = read->cy;
        break;
    case GcodeKind::Turns:
        s.kind = PreviewGcodeStep::Turns;
        s.x = read->turns;
        s.i = read->cx;
        s.j = read->cy;
        break;
    case GcodeKind::Wait:
        s.kind = PreviewGcodeStep::Mark;
        break;
    // Other kinds add no step, yet return true: false would cut off the rest of the job.
    default:
        return true;
    }
    steps << s;
    return true;
}

} // namespace

PreviewGcodeSteps ReadTextJobGcode(QByteArrayView bytes)
{
    PreviewGcodeSteps steps;
    GcodeState state;
    JobFile::forEachCrLine(bytes, [&](QByteArrayView line) { return addLine(line, state, steps); });
    return steps;
}

std::shared_ptr<const PreviewGcodeSteps> CachedGcodeReader::steps(const QString &path)
{
    // The resolved path is the key, so paths that resolve alike share one entry.
    const QString file = InstallFolder::filePath(path);
    const QFileInfo info(file);
    if (!info.isFile()) {
        m_cache.remove(file);
        return nullptr;
    }
    const auto it = m_cache.constFind(file);
    // Both must match: a file rewritten with the same date is still read again if its size
    // differs.
    if (it != m_cache.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->steps;
    // Read in blocks as the dialect's file walk does, so that a large job never sits in memory whole.
    JobFile::LineReader reader(file);
    if (!reader.open())
        return nullptr;
    ++m_reads;
    auto steps = std::make_shared<PreviewGcodeSteps>();
    GcodeState state;
    QByteArrayView line;
    // Steps cut short by a refused line are cached like whole ones, so a faulty job is not read
    // again at each redraw.
    while (reader.next(line) && addLine(line, state, *steps)) { }
    Entry e;
    e.modified = info.lastModified();
    e.size = info.size();
    e.steps = std::move(steps);
    m_cache.insert(file, e);
    return e.steps;
}

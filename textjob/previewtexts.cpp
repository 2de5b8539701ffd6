#include "textjob/jobpreview.h"

#include "core/installfolder.h"
#include "core/textfile.h"
#include "core/vartext.h"
#include "core/wholefile.h"
#include "textjob/textjob.h"

#include <QFileInfo>

#include <atomic>
#include <cmath>

// The preview's texts and placed G-code jobs: the fonts they are stroked with, the lines each
// sent kept by all they depend on, and on a first redraw at a mapping those lines worked out
// side by side before the drawing takes them in order.
std::shared_ptr<const FontGlyphs> JobPreview::font(const QString &name)
{
    // Most lines of a job name the same font or two: the folder is searched and the file's date
    // read once per name and redraw.
    if (const auto seen = m_fontsThisRedraw.constFind(name); seen != m_fontsThisRedraw.constEnd())
        return *seen;
    std::shared_ptr<const FontGlyphs> glyphs = lookUpFont(name);
    m_fontsThisRedraw.insert(name, glyphs);
    return glyphs;
}

std::shared_ptr<const FontGlyphs> JobPreview::lookUpFont(const QString &name)
{
    const QString path = InstallFolder::filePath(name);
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const auto it = m_fonts.constFind(path);
    if (it != m_fonts.constEnd() && it->modified == modified)
        return it->glyphs;
    KeptFont kept;
    kept.modified = modified;
    const Result<QByteArray> bytes = name.isEmpty()
        ? Result<QByteArray>::failure(QStringLiteral("the line names no font file"))
        : ReadWholeFile(path);
    if (bytes) {
        StrokeFont f;
        const QStringList lines = SplitTextLines(*bytes);
        for (int k = 1; k < StrokeFont::TableSize && k <= lines.size(); ++k)
            f.setEntry(k, lines.at(k - 1));
        kept.glyphs = std::make_shared<FontGlyphs>(std::move(f));
    } else {
        // The operator must learn which file to install or name instead.
        reportOnce(name,
            QStringLiteral("Font File Error: ") + (name.isEmpty() ? QString() : path + QStringLiteral(": "))
                + bytes.error());
    }
    m_fonts.insert(path, kept);
    return kept.glyphs;
}

bool JobPreview::drawsOwnPictures(qint32 type)
{
    return type == JobPanel || type == JobDataMatrix || type == JobRaster;
}

bool JobPreview::drawsText(qint32 type)
{
    // Every kind of line that names no file and moves no pen is a text.
    switch (type) {
    case JobGraphic:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
    case JobPanel:
    case JobDataMatrix:
    case JobRaster:
    case JobMove:
    case JobFill:
    case JobCap:
    case JobScale:
    case JobPressure:
    case JobStartPosition:
        return false;
    default:
        return true;
    }
}

JobObject JobPreview::onFixture(JobObject obj) const
{
    if (m_view.fixture && m_fixture.FixtureType == FixtureRecord::Index)
        obj.YPos += float(obj.Side - 1) * m_fixture.Flat;
    return obj;
}

QString JobPreview::shownText(const JobObject &obj)
{
    if (obj.Type == JobNormal || obj.Type == JobVariable)
        return modMain::ExpandVariableText(obj.Text);
    if (obj.Type == JobDateCode)
        return modMain::ExpandDateCodes(obj.Text);
    return obj.Text;
}

std::optional<JobPreview::TextDraw> JobPreview::textDraw(const JobObject &obj, bool selected)
{
    TextDraw t;
    t.glyphs = font(obj.Font);
    if (!t.glyphs)
        return std::nullopt;
    t.text = shownText(obj);
    StrokeTextParams &p = t.params;
    p.x = obj.XPos;
    p.y = obj.YPos;
    p.height = obj.Height;
    p.compress = obj.Compress;
    p.angle = obj.Angle;
    p.radius = obj.Radius;
    p.width = obj.Width;
    p.spacing = obj.Spacing;
    p.justify = obj.Justify;
    p.location = obj.Location;
    p.rgb = selected ? m_settings.lColor1 : m_settings.lColor0;
    t.style = obj.Style;
    // A reference mark sends the pen's run on, and so does a construction circle.
    t.flushBefore = m_view.referenceMarks || selected;
    t.flushAfter = obj.Style == 1 && m_view.referenceMarks;
    return t;
}

QByteArray JobPreview::textKey(const TextDraw &t, const PreviewPen &pen)
{
    QByteArray key;
    key.reserve(256);
    const auto add = [&key](const auto &v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    const StrokeTextParams &p = t.params;
    add(t.glyphs.get());
    for (const float v : { p.x, p.y, p.height, p.compress, p.angle, p.radius, p.width, p.spacing })
        add(v);
    for (const qint32 v : { qint32(p.justify), qint32(p.location), qint32(p.rgb), qint32(t.style) })
        add(v);
    pen.addStateTo(key);
    key.append(reinterpret_cast<const char *>(t.text.constData()), t.text.size() * qsizetype(sizeof(QChar)));
    return key;
}

QPointF JobPreview::drawText(const TextDraw &t)
{
    // Picking measures every stroke against the click, so it walks them.
    if (m_pen.picking())
        return DrawTextObject(m_pen, *t.glyphs, t.params, t.style, t.text);
    const QByteArray key = textKey(t, m_pen);
    m_textsUsed.insert(key);
    if (m_drawingLayer)
        m_drawingLayer->texts.append(key);
    if (const auto kept = m_texts.find(key); kept != m_texts.end()) {
        m_pen.resend(kept->lines, kept->after, &kept->tally);
        return kept->centre;
    }
    KeptText record = recordText(m_pen, t);
    const QPointF centre = record.centre;
    m_texts.insert(key, std::move(record));
    return centre;
}

JobPreview::KeptText JobPreview::recordText(PreviewPen &pen, const TextDraw &t)
{
    KeptText record;
    record.glyphs = t.glyphs;
    pen.startRecording(&record.lines);
    record.centre = DrawTextObject(pen, *t.glyphs, t.params, t.style, t.text);
    pen.stopRecording();
    record.after = pen.state();
    return record;
}

QByteArray JobPreview::textsMapping() const
{
    QByteArray mapping;
    const QPointF origin = m_pen.toPixel(QPointF(0, 0));
    for (const double v :
        { m_pen.scale(), origin.x(), origin.y(), double(m_view.toolPath), double(m_settings.lColor2) })
        mapping.append(reinterpret_cast<const char *>(&v), sizeof v);
    return mapping;
}

namespace {

// Texts a thread walks at a time, and the texts before a run it walks first to learn where the
// pen stands: which way a text is drawn depends on where the one before it left the pen.
constexpr size_t TextsPerWork = 24;
constexpr size_t WarmTexts = 2;

} // namespace

std::vector<JobPreview::TextWork> JobPreview::textWork(const QList<JobObject> &objects)
{
    // Only on the first redraw at a mapping: after it, most texts are kept and drawn again from
    // what they sent, and the few that changed are walked as they come.
    std::vector<TextWork> work;
    const QByteArray mapping = textsMapping();
    if (!m_texts.isEmpty() && mapping == m_textsMapping)
        return work;
    m_textsMapping = mapping;
    std::vector<std::optional<TextDraw>> texts(size_t(objects.size()));
    for (int n = 0; n < objects.size(); ++n) {
        if (drawsText(objects.at(n).Type))
            texts[size_t(n)] = textDraw(onFixture(objects.at(n)), m_job->selection().IsLineSelected(n));
    }
    // Runs of texts one after another: the pen's state where a text begins is the one the text
    // before it left, which its own walk finds. Where the object before the run is no text, the
    // run starts from a guess, and a text that finds its state otherwise is walked when drawn.
    for (size_t n = 0; n < texts.size();) {
        if (!texts[n]) {
            ++n;
            continue;
        }
        TextWork w;
        size_t first = n;
        while (first > 0 && n - first < WarmTexts && texts[first - 1])
            --first;
        w.warm = n - first;
        if (n == 0)
            w.start = m_pen.state();
        for (size_t k = first; k < n; ++k)
            w.texts.push_back(*texts[k]);
        const size_t end = n + TextsPerWork;
        for (; n < texts.size() && n < end && texts[n]; ++n)
            w.texts.push_back(*texts[n]);
        work.push_back(std::move(w));
    }
    return work;
}

void JobPreview::recordTexts(PreviewPen &recorder, TextWork &work)
{
    recorder.setStretch({ work.start, QPointF() });
    for (size_t k = 0; k < work.texts.size(); ++k) {
        const TextDraw &t = work.texts[k];
        if (t.flushBefore)
            recorder.flush();
        if (k < work.warm) {
            DrawTextObject(recorder, *t.glyphs, t.params, t.style, t.text);
        } else {
            QByteArray key = textKey(t, recorder);
            work.kept.emplace_back(std::move(key), recordText(recorder, t));
        }
        if (t.flushAfter)
            recorder.flush();
    }
}

void JobPreview::Preparing::walk(PreviewPen &pen, PreviewPen &tallier, bool textsOnly)
{
    const size_t count = texts.size() + gcode.size();
    for (size_t k = next++; k < count; k = next++) {
        if (k < texts.size()) {
            recordTexts(pen, texts[k]);
            for (auto &[key, record] : texts[k].kept)
                record.tally = tallier.tally(record.lines);
            if (++textsDone == texts.size())
                textsDone.notify_all();
            continue;
        }
        const size_t job = k - texts.size();
        GcodeWork &w = gcode[job];
        ShapeWork &shape = *w.shape;
        if (int waiting = ShapeWork::Waiting; shape.state.compare_exchange_strong(waiting, ShapeWork::Walking)) {
            shape.shape = recordShape(pen, w.place, w.steps, markWidth);
            shape.state.store(ShapeWork::Walked);
            shape.state.notify_all();
        } else {
            // Another thread walks it, without waiting for anything.
            for (int now = shape.state.load(); now != ShapeWork::Walked; now = shape.state.load())
                shape.state.wait(now);
        }
        placeShape(shape.shape, w.place, w.shift, w.record);
        w.record.tally = tallier.tally(w.record.lines);
        gcodeDone[job].store(true);
        gcodeDone[job].notify_all();
        if (textsOnly)
            return;
    }
}

void JobPreview::prepareObjects(const QList<JobObject> &objects)
{
    finishPreparing();
    auto p = std::make_unique<Preparing>();
    p->gcode = gcodeWork(objects);
    p->texts = textWork(objects);
    p->markWidth = m_settings.iLineWidth;
    p->gcodeDone = std::make_unique<std::atomic<bool>[]>(p->gcode.size());
    p->gcodeTaken.assign(p->gcode.size(), false);
    for (size_t k = 0; k < p->gcode.size(); ++k)
        p->gcodeIndex.insert(p->gcode[k].key, k);
    const size_t count = p->gcode.size() + p->texts.size();
    if (count == 0)
        return;
    // Each thread takes whole pieces of work with a pen of its own, begun like the drawing's: the
    // lines a piece sends depend only on the pen's state where it begins. The texts go first, as
    // the drawing needs them first; this thread draws once they are through.
    const int threads = int(std::min<size_t>(count, size_t(m_prepareThreads.threads()) + 1));
    // Kept by the preview from here on, so that it outlives the threads' work whatever happens here.
    m_preparing = std::move(p);
    Preparing *work = m_preparing.get();
    const auto pens = [this] {
        auto p = std::make_shared<std::pair<PreviewPen, PreviewPen>>();
        p->first.beginRecordingLike(m_pen);
        p->second.beginTallyingLike(m_pen);
        return p;
    };
    for (int i = 1; i < threads; ++i)
        m_prepareThreads.hand([work, p = pens()](int) { work->walk(p->first, p->second, false); });
    const auto mine = pens();
    work->walk(mine->first, mine->second, true);
    const size_t texts = work->texts.size();
    for (size_t done = work->textsDone.load(); done < texts; done = work->textsDone.load())
        work->textsDone.wait(done);
    size_t recorded = 0;
    for (const TextWork &w : work->texts)
        recorded += w.kept.size();
    m_texts.reserve(m_texts.size() + qsizetype(recorded));
    for (TextWork &w : work->texts) {
        for (auto &[key, record] : w.kept)
            m_texts.insert(key, std::move(record));
    }
}

void JobPreview::takePrepared(const QByteArray &key)
{
    if (!m_preparing)
        return;
    Preparing &p = *m_preparing;
    const auto at = p.gcodeIndex.constFind(key);
    if (at == p.gcodeIndex.constEnd() || p.gcodeTaken[*at])
        return;
    // The threads take the jobs in the order they are drawn: this one is being worked out or done.
    std::atomic<bool> &done = p.gcodeDone[*at];
    for (bool now = done.load(); !now; now = done.load())
        done.wait(now);
    keepPlaced(p.gcode[*at]);
    p.gcodeTaken[*at] = true;
}

void JobPreview::finishPreparing()
{
    if (!m_preparing)
        return;
    m_prepareThreads.waitAll();
    for (size_t k = 0; k < m_preparing->gcode.size(); ++k) {
        if (!m_preparing->gcodeTaken[k])
            keepPlaced(m_preparing->gcode[k]);
    }
    m_preparing.reset();
}

void JobPreview::keepPlaced(GcodeWork &work)
{
    m_shapes.insert(work.shape->key, work.shape->shape);
    m_placed.insert(work.key, std::move(work.record));
}

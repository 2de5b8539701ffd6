#include "gcode/toolpathplot.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/pipeline.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "gcode/jobfile.h"
#include "gcode/plotrecording.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace {

// Colours are stored as red + 256 green + 65536 blue.
quint32 storedColour(const char *key, const char *fallback)
{
    const double v = Numbers::leadingNumber(
        modMain::ReadSetting(QLatin1String(SettingKeys::Settings), QLatin1String(key), QLatin1String(fallback)));
    const quint32 c = v < 0 || v > 16777215 ? 0 : quint32(v);
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}

bool editsLike(GcodeReader reader)
{
    return reader == GcodeReader::Editor;
}

} // namespace

QPointF ArcSteps::vertex(int k) const
{
    float x = 0;
    float y = 0;
    modTrig::PolarPoint(cx, cy, angles[k], r, x, y);
    return QPointF(x, y);
}

PlotStyle PlotStyle::fromSettings(GcodeReader reader)
{
    PlotStyle s;
    s.reader = reader;
    s.drawColour = storedColour(SettingKeys::Color0, "0");
    s.selectedColour = storedColour(SettingKeys::Color1, "0");
    s.moveColour = storedColour(SettingKeys::Color2, "0");
    s.background = storedColour(SettingKeys::Color4, "16777215");
    const Result<qint16> width = Numbers::toInt16(modMain::ReadSetting(
        QLatin1String(SettingKeys::Settings), QLatin1String(SettingKeys::LineWidth), QStringLiteral("2")));
    s.lineWidth = width ? *width : 2;
    s.referenceLength = Numbers::leadingFloat(modMain::ReadSetting(
        QLatin1String(SettingKeys::Settings), QLatin1String(SettingKeys::ReferenceLength), QStringLiteral(".020")));
    return s;
}

ToolpathPlot::ToolpathPlot(PlotStyle style)
    : m_style(std::move(style))
{
    reset();
}

void ToolpathPlot::reset()
{
    m_state = GcodeState {};
    m_extents = Extents {};
    m_line = 0;
    if (editsLike(m_style.reader)) {
        const Result<int> w = lineWidthFor(m_style, m_state.vp);
        m_feedWidth = w ? *w : 1;
    } else {
        m_feedWidth = m_style.reader == GcodeReader::PreviewPane ? 1 : std::max(1, m_style.lineWidth);
    }
}

Result<int> ToolpathPlot::lineWidthFor(const PlotStyle &style, qint16 vp)
{
    int width = style.lineWidth;
    if (style.vpLineWidth) {
        const QString box = style.widthBox.trimmed();
        int w = 1;
        if (!box.isEmpty()) {
            if (!Numbers::isNumeric(box))
                return Result<int>::failure(QStringLiteral("Type mismatch"));
            const Result<qint16> n = Numbers::toInt16(box);
            if (!n)
                return Result<int>::failure(n.error());
            w = *n;
        }
        const int product = w * 100;
        if (product < -32768 || product > 32767)
            return Result<int>::failure(QStringLiteral("Overflow"));
        if (vp == 0)
            return Result<int>::failure(QStringLiteral("Division by zero"));
        const Result<qint32> r = Numbers::toInt32(double(product) / vp);
        if (!r)
            return Result<int>::failure(r.error());
        width = *r;
    }
    return std::max(1, width);
}

Status ToolpathPlot::startWidth() const
{
    if (!editsLike(m_style.reader))
        return {};
    return Status::of(lineWidthFor(m_style, m_state.vp));
}

Status ToolpathPlot::draw(QByteArrayView text, PlotSink &sink)
{
    reset();
    Status status = startWidth();
    if (!status)
        return status;
    const bool crLf = m_style.reader == GcodeReader::Editor || m_style.reader == GcodeReader::PreviewPane;
    if (m_keepsLines && crLf) {
        readChanged(text);
        return drawKept(sink);
    }
    if (text.size() >= m_readAheadFrom) {
        JobFile::TextLines lines(text, crLf);
        return drawReadAhead(lines, sink);
    }
    const auto each = [&](QByteArrayView line) {
        status = drawLine(line, sink);
        if (!status)
            return false;
        return !afterLine || afterLine(m_line, m_state);
    };
    if (crLf)
        JobFile::forEachCrLfLine(text, each);
    else
        JobFile::forEachCrLine(text, each);
    return status;
}

void ToolpathPlot::readChanged(QByteArrayView text)
{
    if (m_kept.reader != m_style.reader)
        m_kept = { {}, {}, {}, {}, {}, m_style.reader };
    const KeptLines &old = m_kept;
    const qsizetype oldSize = old.text.size();
    const qsizetype newSize = text.size();
    const qsizetype least = std::min(oldSize, newSize);
    const char *a = old.text.constData();
    const char *b = text.data();
    // The bytes both texts start with, and end with (not overlapping those).
    // Compared a block at a time (memcmp at memory speed), then byte by byte in the block that differs.
    qsizetype head = 0;
    for (constexpr qsizetype step = 4096; head < least;) {
        const qsizetype n = std::min(step, least - head);
        if (std::memcmp(a + head, b + head, size_t(n)) != 0) {
            head = std::mismatch(a + head, a + head + n, b + head).first - a;
            break;
        }
        head += n;
    }
    // The same text again (a drawing after the walk that measured it): every line is kept as read.
    if (head == oldSize && oldSize == newSize)
        return;
    qsizetype tail = 0;
    for (qsizetype step = 4096; tail < least - head;) {
        const qsizetype n = std::min(step, least - head - tail);
        if (std::memcmp(a + oldSize - tail - n, b + newSize - tail - n, size_t(n)) != 0) {
            while (tail < least - head && a[oldSize - 1 - tail] == b[newSize - 1 - tail])
                ++tail;
            break;
        }
        tail += n;
    }
    // The lines kept from the start end, with their CR LF, within the head. Those kept from the
    // end (when every old line was read) have the CR LF before them within the tail: the new
    // text splits into the same lines there, the split from the start passing through that CR LF.
    const size_t count = old.lines.size();
    size_t front = 0;
    while (front < count && old.ends[front] <= head)
        ++front;
    size_t back = count;
    if (old.failure) {
        while (back > front && old.starts[back - 1] >= 2 && old.starts[back - 1] - 2 >= oldSize - tail)
            --back;
    }
    const qsizetype shift = newSize - oldSize;
    const qsizetype middleStart = front == 0 ? 0 : old.ends[front - 1];
    const qsizetype middleEnd = back < count ? old.starts[back] + shift : newSize;

    KeptLines now;
    now.reader = m_style.reader;
    now.text = text.toByteArray();
    // Room for about as many lines as the text has now, so that they are not moved as they come.
    const size_t expected = size_t(double(count) * double(newSize) / double(std::max<qsizetype>(oldSize, 1))) + 16;
    now.starts.reserve(expected);
    now.ends.reserve(expected);
    now.lines.reserve(expected);
    now.starts.assign(old.starts.begin(), old.starts.begin() + qsizetype(front));
    now.ends.assign(old.ends.begin(), old.ends.begin() + qsizetype(front));
    now.lines.assign(old.lines.begin(), old.lines.begin() + qsizetype(front));
    const QByteArrayView middle = text.sliced(middleStart, middleEnd - middleStart);
    for (qsizetype at = 0;;) {
        const qsizetype end = TextFile::indexOfCrLf(middle, at);
        if (end < 0)
            break;
        const Result<GcodeLine> line = GcodeDialect::parse(middle.sliced(at, end - at), m_style.reader);
        if (!line) {
            now.failure = Status::failure(line.error(), line.kind());
            break;
        }
        now.starts.push_back(middleStart + at);
        now.ends.push_back(middleStart + end + 2);
        now.lines.push_back(*line);
        at = end + 2;
    }
    if (now.failure) {
        for (size_t k = back; k < count; ++k) {
            now.starts.push_back(old.starts[k] + shift);
            now.ends.push_back(old.ends[k] + shift);
            now.lines.push_back(old.lines[k]);
        }
    }
    m_kept = std::move(now);
}

Status ToolpathPlot::drawKept(PlotSink &sink)
{
    Status outcome;
    drawRead(m_kept.lines, m_kept.failure, sink, outcome);
    return outcome;
}

bool ToolpathPlot::drawRead(const std::vector<GcodeLine> &lines, const Status &failure, PlotSink &sink, Status &outcome)
{
    outcome = {};
    for (const GcodeLine &line : lines) {
        ++m_line;
        outcome = drawParsed(line, sink);
        if (!outcome)
            return true;
        if (afterLine && !afterLine(m_line, m_state))
            return true;
    }
    if (!failure) {
        ++m_line; // counted, as every line read is
        outcome = failure;
        return true;
    }
    return false;
}

Status ToolpathPlot::drawFile(const QString &path, PlotSink &sink)
{
    if (m_style.reader == GcodeReader::Editor || m_style.reader == GcodeReader::PreviewPane) {
        const Result<QByteArray> bytes = JobFile::readAll(path);
        if (!bytes) {
            reset();
            return Status::of(bytes);
        }
        return draw(*bytes, sink);
    }
    reset();
    if (const Status width = startWidth(); !width)
        return width;
    JobFile::LineReader reader(path);
    if (!reader.open())
        return Status::failure(reader.error(), ErrorKind::NotFound);
    if (QFileInfo(path).size() >= m_readAheadFrom)
        return drawReadAhead(reader, sink);
    QByteArrayView line;
    while (reader.next(line)) {
        const Status s = drawLine(line, sink);
        if (!s)
            return s;
        if (afterLine && !afterLine(m_line, m_state))
            return {};
    }
    if (!reader.error().isEmpty())
        return Status::failure(reader.error(), ErrorKind::Io);
    return {};
}

namespace {

// A batch of a job's lines, read in turn and split on any thread, handed to the drawing thread
// in order.
struct ReadBatch
{
    std::string text; // the lines' bytes, one after the other
    std::vector<size_t> ends; // where each line ends in text
    std::vector<GcodeLine> lines; // each as its text says; as many as were split
    Status failure; // of the line after the ones in lines, when it could not be split
    bool last = false; // nothing follows: the file ended, or reading it failed
    Status readFailure;
};

// Reads a job ahead of the thread that draws it. The threads take turns reading a batch of lines,
// then split them at once; the drawing thread takes the batches in the file's order and applies
// each line to the state in turn, so what it draws is what reading line by line would draw.
template <typename Lines> class ReadAhead
{
public:
    ReadAhead(Lines &reader, GcodeReader dialect, size_t batchLines)
        : m_reader(reader)
        , m_dialect(dialect)
        , m_batchLines(batchLines)
        , m_threads(std::clamp(QThread::idealThreadCount() - 1, 1, 4))
    {
        for (int i = 0; i < m_threads.threads() + 2; ++i)
            readOne();
    }

    // The next batch in the file's order, once it is split; hand it back with recycle.
    std::unique_ptr<ReadBatch> next()
    {
        Ahead ahead = std::move(m_ahead.front());
        m_ahead.pop_front();
        m_threads.wait(ahead.task);
        if (!ahead.batch->last)
            readOne();
        return std::move(ahead.batch);
    }
    void recycle(std::unique_ptr<ReadBatch> batch) { m_free.push_back(std::move(batch)); }

private:
    // One batch more to read, in turn, and split.
    void readOne()
    {
        std::unique_ptr<ReadBatch> batch;
        if (!m_free.empty()) {
            batch = std::move(m_free.back());
            m_free.pop_back();
        } else {
            batch = std::make_unique<ReadBatch>();
        }
        ReadBatch *b = batch.get();
        const quint64 task = m_threads.hand([this, b](int) { split(*b); }, [this, b](int) { fill(*b); });
        m_ahead.push_back({ std::move(batch), task });
    }
    void fill(ReadBatch &batch)
    {
        batch.text.clear();
        batch.ends.clear();
        batch.readFailure = {};
        // Past the end, a batch is empty and the last.
        batch.last = m_readEnded;
        QByteArrayView line;
        while (!batch.last && batch.ends.size() < m_batchLines) {
            if (!m_reader.next(line)) {
                batch.last = m_readEnded = true;
                if (!m_reader.error().isEmpty())
                    batch.readFailure = Status::failure(m_reader.error(), ErrorKind::Io);
                return;
            }
            batch.text.append(line.data(), size_t(line.size()));
            batch.ends.push_back(batch.text.size());
        }
    }
    void split(ReadBatch &batch) const
    {
        batch.lines.clear();
        batch.failure = {};
        size_t from = 0;
        for (const size_t end : batch.ends) {
            const Result<GcodeLine> line
                = GcodeDialect::parse(QByteArrayView(batch.text.data() + from, qsizetype(end - from)), m_dialect);
            if (!line) {
                batch.failure = Status::failure(line.error(), line.kind());
                return;
            }
            batch.lines.push_back(*line);
            from = end;
        }
    }

    Lines &m_reader;
    const GcodeReader m_dialect;
    const size_t m_batchLines;
    bool m_readEnded = false; // read in turn only
    struct Ahead
    {
        std::unique_ptr<ReadBatch> batch;
        quint64 task = 0;
    };
    std::deque<Ahead> m_ahead; // in the file's order
    std::vector<std::unique_ptr<ReadBatch>> m_free;
    // Stopped first, before the batches its work reads go.
    Pipeline m_threads;
};

} // namespace

template <typename Lines> Status ToolpathPlot::drawReadAhead(Lines &lines, PlotSink &sink)
{
    ReadAhead<Lines> ahead(lines, m_style.reader, size_t(m_readAheadLines));
    for (;;) {
        std::unique_ptr<ReadBatch> batch = ahead.next();
        Status outcome;
        if (drawRead(batch->lines, batch->failure, sink, outcome))
            return outcome;
        if (batch->last)
            return batch->readFailure;
        ahead.recycle(std::move(batch));
    }
}

Status ToolpathPlot::recordFile(const QString &path, PlotRecording &recording)
{
    // The editor's width follows the lines, and callbacks see every line in turn: those walks
    // stay on one thread.
    if (editsLike(m_style.reader) || m_style.reader == GcodeReader::PreviewPane || afterLine || checkDistance
        || QFileInfo(path).size() < m_readAheadFrom)
        return drawFile(path, recording);
    reset();
    JobFile::LineReader reader(path);
    if (!reader.open())
        return Status::failure(reader.error(), ErrorKind::NotFound);
    return recordReadAhead(reader, recording);
}

Status ToolpathPlot::recordReadAhead(JobFile::LineReader &lines, PlotRecording &recording)
{
    // A line's drawing depends on the state before it only through the pen's place and the
    // tool, which this thread works out for every batch by applying its lines in turn, a small
    // part of the work. Each batch is then drawn from the state it starts in, on a thread of its
    // own, into a recording of its own; the recordings are added in order.
    struct Part
    {
        std::unique_ptr<ReadBatch> batch;
        GcodeState start;
        PlotRecording recording;
        Extents extents;
        Status status;
        quint64 task = 0;
    };
    ReadAhead<JobFile::LineReader> ahead(lines, m_style.reader, size_t(m_readAheadLines));
    std::deque<std::unique_ptr<Part>> inFlight; // in the file's order; outlives the threads
    // Everything the threads use is declared before the pipeline, so that leaving early (an
    // exception brought back by a wait) stops the threads before it goes.
    const int threads = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    std::vector<ToolpathPlot> plots(static_cast<size_t>(threads), ToolpathPlot(m_style));
    const auto stepPart = [&plots](Part &part, int thread) {
        ToolpathPlot &plot = plots[size_t(thread)];
        plot.m_state = part.start;
        plot.m_extents = Extents {};
        for (const GcodeLine &line : part.batch->lines) {
            // Only the editor's lines can fail here, and the editor's walks are not shared out.
            part.status = plot.drawParsed(line, part.recording);
            if (!part.status)
                break;
        }
        part.extents = plot.m_extents;
    };
    Pipeline steppers(threads);
    const auto finishOldest = [&] {
        std::unique_ptr<Part> part = std::move(inFlight.front());
        inFlight.pop_front();
        steppers.wait(part->task);
        recording.append(std::move(part->recording));
        const Extents &e = part->extents;
        m_extents.maxX = std::max(m_extents.maxX, e.maxX);
        m_extents.maxY = std::max(m_extents.maxY, e.maxY);
        m_extents.minX = std::min(m_extents.minX, e.minX);
        m_extents.minY = std::min(m_extents.minY, e.minY);
        const Status status = part->status;
        ahead.recycle(std::move(part->batch));
        return status;
    };
    Status outcome;
    Status stepped;
    for (bool ended = false; !ended;) {
        auto part = std::make_unique<Part>();
        part->batch = ahead.next();
        part->start = m_state;
        for (const GcodeLine &line : part->batch->lines)
            GcodeDialect::apply(line, m_state);
        m_line += int(part->batch->lines.size());
        if (!part->batch->failure) {
            ++m_line; // counted, as every line read is
            outcome = part->batch->failure;
            ended = true;
        } else if (part->batch->last) {
            outcome = part->batch->readFailure;
            ended = true;
        }
        Part *p = part.get();
        part->task = steppers.hand([&stepPart, p](int thread) { stepPart(*p, thread); });
        inFlight.push_back(std::move(part));
        while (inFlight.size() > size_t(steppers.threads()) * 2 && stepped)
            stepped = finishOldest();
        if (!stepped)
            break;
    }
    while (!inFlight.empty()) {
        const Status s = finishOldest();
        if (stepped)
            stepped = s;
    }
    return stepped ? outcome : stepped;
}

Status ToolpathPlot::drawLine(QByteArrayView line, PlotSink &sink)
{
    ++m_line;
    const Result<GcodeLine> parsed = GcodeDialect::parse(line, m_style.reader);
    if (!parsed)
        return Status::failure(parsed.error(), parsed.kind());
    return drawParsed(*parsed, sink);
}

Status ToolpathPlot::drawParsed(const GcodeLine &line, PlotSink &sink)
{
    const GcodeStep s = GcodeDialect::apply(line, m_state);
    if (s.kind == GcodeKind::VP && editsLike(m_style.reader)) {
        const Result<int> w = lineWidthFor(m_style, m_state.vp);
        if (!w)
            return Status::of(w);
        m_feedWidth = *w;
    }
    return step(s, sink);
}

Result<PlotPen> ToolpathPlot::feedPen(bool selected) const
{
    PlotPen pen { m_style.drawColour, m_feedWidth };
    switch (m_style.reader) {
    case GcodeReader::Editor:
        if (selected)
            pen.rgb = m_style.selectedColour;
        break;
    case GcodeReader::ToolViewer: {
        const int tool = m_state.tool;
        if (!m_style.showAllTools && tool != m_style.selectedTool) {
            pen.rgb = m_style.background;
            break;
        }
        // Sixteen tools have colours; the moves of any other tool number are still drawn, in
        // the draw colour, so that one odd tool change does not hide the rest of the job.
        if (tool >= 1 && tool <= int(ToolColours.size()))
            pen.rgb = ToolColours[size_t(tool - 1)];
        break;
    }
    default:
        break;
    }
    return pen;
}

Status ToolpathPlot::step(const GcodeStep &s, PlotSink &sink)
{
    const bool selected = editsLike(m_style.reader) && m_style.currentLine > 0 && m_line == m_style.currentLine;
    const QPointF here(s.fromX, s.fromY);
    switch (s.kind) {
    case GcodeKind::RapidY:
    case GcodeKind::Rapid:
        return moveTo(here, QPointF(s.x, s.y), false, selected, sink);
    case GcodeKind::FeedY:
    case GcodeKind::Feed:
        return moveTo(here, QPointF(s.x, s.y), true, selected, sink);
    case GcodeKind::ArcCw:
    case GcodeKind::ArcCcw:
    case GcodeKind::Turns:
        return arcTo(s, selected, sink);
    case GcodeKind::Dwell:
        sink.cross(here, m_style.referenceLength, { selected ? m_style.selectedColour : m_style.moveColour, 1 });
        return {};
    case GcodeKind::Wait: {
        if (m_style.reader == GcodeReader::ToolViewer) {
            const Result<PlotPen> pen = feedPen(false);
            if (!pen)
                return Status::of(pen);
            sink.circle(here, 0.01, *pen);
        } else {
            sink.circle(here, 0.01, { selected ? m_style.selectedColour : m_style.moveColour, m_feedWidth });
        }
        return {};
    }
    default:
        return {};
    }
}

Status ToolpathPlot::moveTo(QPointF from, QPointF to, bool feed, bool selected, PlotSink &sink)
{
    if (checkDistance)
        checkDistance(from, to, m_line);
    const PlotPen mark { m_style.selectedColour, 1 };
    if (feed) {
        const Result<PlotPen> pen = feedPen(selected);
        if (!pen)
            return Status::of(pen);
        sink.line(from, to, *pen);
        if (selected)
            sink.cross(to, m_style.referenceLength, mark);
    } else if (m_style.showMoves) {
        sink.line(from, to, { selected ? m_style.selectedColour : m_style.moveColour, 1 });
        if (selected)
            sink.cross(to, m_style.referenceLength, mark);
    }
    visit(float(to.x()), float(to.y()));
    return {};
}

Status ToolpathPlot::arcTo(const GcodeStep &s, bool selected, PlotSink &sink)
{
    const QPointF from(s.fromX, s.fromY);
    const QPointF end(s.arcToX, s.arcToY);
    if (checkDistance)
        checkDistance(from, end, m_line);
    const Result<PlotPen> pen = feedPen(selected);
    if (!pen)
        return Status::of(pen);
    const bool hidden
        = m_style.reader == GcodeReader::ToolViewer && !m_style.showAllTools && m_state.tool != m_style.selectedTool;
    if (hidden) {
        // A tool that is not shown covers its path with the background, the chord only.
        sink.line(from, end, *pen);
        visit(s.arcToX, s.arcToY);
        return {};
    }

    float a0 = 0;
    float startDistance = 0;
    float a1 = 0;
    float r = 0;
    modTrig::PointAngleDistance(s.cx, s.cy, s.fromX, s.fromY, a0, startDistance);
    modTrig::PointAngleDistance(s.cx, s.cy, s.arcToX, s.arcToY, a1, r);
    // One vertex a degree, the angles stepped in floats as they always were, written into room
    // for more than the sweep can take (one step a degree, and the last).
    if (s.clockwise) {
        if (a0 < a1)
            a1 -= 360;
        if (a0 == a1)
            a1 -= 360;
    } else {
        if (a0 > a1)
            a0 -= 360;
        if (a0 == a1)
            a0 -= 360;
    }
    const float sweep = std::fabs(a1 - a0);
    const size_t room = std::isfinite(sweep) && sweep < 1e6f ? size_t(sweep) + 4 : 0;
    if (m_arcAngles.size() < room)
        m_arcAngles.resize(room);
    float *angle = m_arcAngles.data();
    float *const stop = angle + room;
    if (s.clockwise) {
        for (float a = a0; a >= a1 && angle < stop; a -= 1)
            *angle++ = a;
    } else {
        for (float a = a0; a <= a1 && angle < stop; a += 1)
            *angle++ = a;
    }
    const ArcSteps steps { s.cx, s.cy, r, m_arcAngles.data(), int(angle - m_arcAngles.data()),
        s.clockwise ? -1.0f : 1.0f };
    // Every vertex counts towards the extents; an arc whose whole circle lies inside them
    // already cannot change them, so its vertices are worked out only when it is drawn.
    const float slack = 1e-5f * (std::fabs(s.cx) + std::fabs(s.cy) + r) + 1e-6f;
    const float reach = r + slack;
    if (!(s.cx - reach >= m_extents.minX && s.cx + reach <= m_extents.maxX && s.cy - reach >= m_extents.minY
            && s.cy + reach <= m_extents.maxY)) {
        for (int k = 0; k < steps.count; ++k) {
            const QPointF v = steps.vertex(k);
            visit(float(v.x()), float(v.y()));
        }
    }
    sink.arc(from, steps, *pen);
    const QPointF current = steps.count > 0 ? steps.vertex(steps.count - 1) : from;
    sink.line(current, end, *pen);
    if (selected) {
        const PlotPen mark { m_style.selectedColour, 1 };
        sink.cross(QPointF(s.cx, s.cy), m_style.referenceLength, mark);
        sink.cross(end, m_style.referenceLength, mark);
    }
    visit(s.arcToX, s.arcToY);
    return {};
}

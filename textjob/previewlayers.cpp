#include "textjob/jobpreview.h"

#include "core/bigimage.h"
#include "core/pipeline.h"
#include "textjob/textjob.h"

#include <atomic>
#include <deque>

// The preview's objects painted in stretches, each onto a layer of its own kept for the next
// redraw: planned here in order, their questions found and their pixels painted on the pipeline's
// threads, and laid on the picture in order as tiles.
namespace {

// A layer's pixels are kept in tiles of this size, those where it painted: small enough that a
// layer of a few texts keeps little, and that their memory comes from the heap as it is freed.
constexpr int TileWidth = 256;
constexpr int TileHeight = 32;

} // namespace

void JobPreview::takeTiles(
    QImage &layer, std::vector<LayerTile> &tiles, const std::optional<ChangedPixels> &changed, Pipeline *threads)
{
    const int width = layer.width();
    const int height = layer.height();
    // The tiles that meet the pixels the layer's canvas changed: every other one is clear still.
    const QRect area = changed ? changed->box.intersected(layer.rect()) : layer.rect();
    if (area.isEmpty())
        return;
    const int firstColumn = area.left() / TileWidth * TileWidth;
    const int endColumn = std::min(area.right() / TileWidth * TileWidth + TileWidth, width);
    const int firstRow = area.top() / TileHeight;
    const int endRow = area.bottom() / TileHeight + 1;
    // The rows of tiles [first, end) into found, in order.
    const auto take = [&](int first, int end, std::vector<LayerTile> &found) {
        for (int top = first * TileHeight; top < std::min(end * TileHeight, height); top += TileHeight) {
            const int rows = std::min(TileHeight, height - top);
            if (changed && !changed->meetsRows(top, top + rows))
                continue;
            for (int left = firstColumn; left < endColumn; left += TileWidth) {
                const int columns = std::min(TileWidth, width - left);
                bool painted = false;
                for (int y = top; y < top + rows && !painted; ++y) {
                    // All of a row at once, which the compiler does many pixels a step.
                    const auto *row = reinterpret_cast<const quint32 *>(layer.constScanLine(y)) + left;
                    quint32 any = 0;
                    for (int x = 0; x < columns; ++x)
                        any |= row[x];
                    painted = any != 0;
                }
                if (!painted)
                    continue;
                LayerTile tile { QPoint(left, top), QImage(columns, rows, layer.format()) };
                for (int y = 0; y < rows; ++y) {
                    auto *row = reinterpret_cast<quint32 *>(layer.scanLine(top + y)) + left;
                    std::copy_n(row, columns, reinterpret_cast<quint32 *>(tile.pixels.scanLine(y)));
                    std::fill_n(row, columns, 0u);
                }
                found.push_back(std::move(tile));
            }
        }
    };
    // A picture's worth of rows is looked through on several threads, each its own rows of tiles.
    layer.bits(); // detached here, once, not by every thread
    const int tileRows = endRow - firstRow;
    const int parts = threads ? std::clamp(std::min(threads->threads() + 1, tileRows / 2), 1, 8) : 1;
    std::vector<std::vector<LayerTile>> found;
    found.resize(size_t(parts));
    // On threads kept waiting: a redraw takes tiles once a layer, too often to start threads.
    for (int part = 1; part < parts; ++part)
        threads->hand([&, part](int) {
            take(firstRow + tileRows * part / parts, firstRow + tileRows * (part + 1) / parts, found[size_t(part)]);
        });
    take(firstRow, firstRow + tileRows / parts, found[0]);
    if (threads)
        threads->waitAll();
    for (std::vector<LayerTile> &part : found)
        std::move(part.begin(), part.end(), std::back_inserter(tiles));
}

void JobPreview::layTiles(const std::vector<LayerTile> &tiles)
{
    for (const LayerTile &tile : tiles)
        m_canvas->image(QRectF(tile.at, tile.pixels.size()), tile.pixels);
}

namespace {

// A layer ends once it has asked this many questions of the lines already drawn: a few layers for
// a big job, each painted by every processor.
constexpr size_t LayerQuestions = 65536;

} // namespace

QImage &JobPreview::layerScratch(size_t index, QSize size)
{
    QImage &scratch = m_layerScratch[index];
    if (scratch.size() != size) {
        scratch = MakeBigImage(size, QImage::Format_ARGB32_Premultiplied);
        scratch.fill(0);
    }
    return scratch;
}

void JobPreview::workerPens(size_t count)
{
    if (m_workerPens.size() < count)
        m_workerPens.resize(count);
}

void JobPreview::walkLayer(Planned &plan, const QList<JobObject> &objects, int end, bool bounded)
{
    Layer &layer = plan.layer;
    int n = layer.first;
    if (plan.steps.steps.capacity() == 0 && !m_spareSteps.empty()) {
        plan.steps = std::move(m_spareSteps.back());
        m_spareSteps.pop_back();
    }
    m_drawingLayer = &layer;
    m_pen.startSteps(&plan.steps);
    do {
        drawObject(n, objects.at(n));
        ++n;
    } while (n < end && (bounded || (n - layer.first < layerObjects && plan.steps.questions < LayerQuestions)));
    m_pen.stopSteps();
    m_drawingLayer = nullptr;
    layer.end = n;
}

void JobPreview::paintHere(Planned &plan)
{
    if (m_layerScratch.empty())
        m_layerScratch.resize(1);
    QImage &scratch = layerScratch(0, m_layerSize);
    std::optional<ChangedPixels> changed;
    {
        const std::unique_ptr<Canvas> paint = (*m_layerCanvas)(scratch, 0);
        m_pen.switchCanvas(paint.get());
        m_pen.startTouches();
        m_pen.send(plan.steps, plan.start.lastDrawnEnd);
        m_pen.switchCanvas(m_canvas);
        plan.layer.touches = m_pen.takeTouches();
        paint->finish();
        changed = paint->changedPixels();
    }
    plan.layer.tiles.clear();
    takeTiles(scratch, plan.layer.tiles, changed, &m_tileThreads);
}

void JobPreview::askLayer(PreviewPen &pen, Planned &plan)
{
    // The layer asks its questions of a table of its own, empty at its start: the first question
    // of each slot is answered later, in order, by the lines the layers before it drew; every
    // later one is answered by the layer's own lines already. The answers are kept for the
    // painting, which then asks nothing.
    NullCanvas none;
    pen.beginLike(m_pen, plan.pens, &none, plan.start.lastDrawnEnd);
    pen.startAnswers();
    pen.send(plan.steps, plan.start.lastDrawnEnd);
    plan.layer.touches = pen.takeTouches();
    plan.answers = pen.takeAnswers();
}

void JobPreview::paintLayer(PreviewPen &pen, Planned &plan, QImage &scratch, int bands)
{
    std::optional<ChangedPixels> changed;
    {
        const std::unique_ptr<Canvas> paint = (*m_layerCanvas)(scratch, bands);
        pen.beginLike(m_pen, plan.pens, paint.get(), plan.start.lastDrawnEnd, false);
        pen.answerWith(&plan.answers);
        pen.send(plan.steps, plan.start.lastDrawnEnd);
        paint->finish();
        changed = paint->changedPixels();
    }
    plan.layer.tiles.clear();
    takeTiles(scratch, plan.layer.tiles, changed);
}

// A redraw's layers in order, from their planning to their laying. The threads ask and paint with
// what the plans hold, so whichever way the drawing is left they are through before the plans go.
struct JobPreview::LayerRun
{
    LayerRun(Pipeline &threads, const QList<JobObject> &objects, const Inputs *inputs)
        : threads(threads)
        , objects(objects)
        , inputs(inputs)
    { }
    ~LayerRun()
    {
        if (onThreads && !settled)
            threads.stop();
    }

    // What a layer of the objects [first, end) is kept by, from the pen's state where it begins.
    QByteArray key(const QByteArray &state, int first, int end) const
    {
        if (!inputs)
            return QByteArray();
        const qsizetype from = inputs->objectBytes[size_t(first)];
        return state + inputs->bytes.sliced(from, inputs->objectBytes[size_t(end)] - from);
    }
    std::vector<std::shared_ptr<const void>> held(int first, int end) const
    {
        if (!inputs)
            return {};
        return std::vector<std::shared_ptr<const void>>(
            inputs->held.begin() + qsizetype(inputs->objectHeld[size_t(first)]),
            inputs->held.begin() + qsizetype(inputs->objectHeld[size_t(end)]));
    }

    Pipeline &threads;
    const QList<JobObject> &objects;
    const Inputs *inputs;
    std::deque<Planned> plans;
    size_t walked = 0;
    size_t answered = 0;
    // The threads ask and paint: once a second walked layer is sure to come.
    bool onThreads = false;
    bool settled = false;
    // How many bands each layer the threads paint is cut into; read as each begins.
    std::atomic<int> bands { 1 };
};

void JobPreview::drawObjects(const QList<JobObject> &objects, const Inputs *inputs)
{
    if (!m_layerCanvas || objects.isEmpty()) {
        for (int n = 0; n < objects.size(); ++n)
            drawObject(n, objects.at(n));
        afterWalking(objects);
        return;
    }
    LayerRun run(m_layerThreads, objects, inputs);
    std::vector<Layer> kept = keptLayers(objects, inputs);
    planLayers(run, kept);
    handOver(run);
    // This thread would only wait for the threads' layers here.
    afterWalking(objects);
    layLayers(run);
}

std::vector<JobPreview::Layer> JobPreview::keptLayers(const QList<JobObject> &objects, const Inputs *inputs)
{
    // Every layer depends on the inputs before the objects (the settings, the view, the size, the
    // mapping, the fixture and the background); a layer is also kept by where its objects stand.
    // Without inputs, none is kept.
    std::vector<Layer> kept;
    if (inputs) {
        Inputs before;
        before.bytes = inputs->bytes.left(inputs->objectBytes.front());
        before.settings = inputs->settings;
        before.view = inputs->view;
        const qsizetype count = objects.size();
        before.bytes.append(reinterpret_cast<const char *>(&count), sizeof count);
        if (m_layersFor == before)
            kept = std::move(m_layers);
        m_layers.clear();
        m_layersFor = std::move(before);
    } else {
        m_layers.clear();
        m_layersFor = Inputs();
    }
    return kept;
}

void JobPreview::planLayers(LayerRun &run, std::vector<Layer> &kept)
{
    // The objects are walked here, in order, the pen only noting what each layer sends: a layer
    // kept from before whose objects are as they were, from the same state of the pen, is not
    // walked. Once more than one layer is to be walked, threads find each walked layer's questions
    // while this one walks on; this one answers them in order as they are found, and the threads
    // paint each layer answered. A single walked layer is painted here, in order.
    const QList<JobObject> &objects = run.objects;
    const auto ask = [&](Planned &plan) {
        plan.asking = true;
        // The questions first: this thread waits for them in order.
        Planned *p = &plan;
        plan.asked = run.threads.handUrgent([this, p](int t) { askLayer(m_workerPens[size_t(t)], *p); });
    };
    Planned *firstWalked = nullptr;
    size_t next = 0;
    for (int n = 0; n < objects.size();) {
        QByteArray state;
        m_pen.addStretchTo(state);
        Layer *was = next < kept.size() && kept[next].first == n ? &kept[next] : nullptr;
        ++next;
        Planned plan;
        plan.start = m_pen.stretch();
        if (was && was->key == run.key(state, n, was->end) && was->held == run.held(n, was->end)) {
            plan.kept = true;
            m_pen.setStretch(was->after);
            for (const QByteArray &key : std::as_const(was->texts))
                m_textsUsed.insert(key);
            for (const QByteArray &key : std::as_const(was->placed))
                m_placedUsed.insert(key);
            if (onSelectedLine) {
                for (int k = n; k < was->end; ++k) {
                    if (m_job->selection().IsLineSelected(k))
                        onSelectedLine(k, objects.at(k));
                }
            }
            n = was->end;
            plan.layer = std::move(*was);
            run.plans.push_back(std::move(plan));
            continue;
        }
        // Walked again: over as many objects as before, so that the layers after it can be kept,
        // or, when none were kept, until the layer is big enough.
        plan.layer.first = n;
        walkLayer(plan, objects, was ? was->end : int(objects.size()), was != nullptr);
        Layer &layer = plan.layer;
        n = layer.end;
        layer.key = run.key(state, layer.first, n);
        layer.held = run.held(layer.first, n);
        layer.after = m_pen.stretch();
        plan.pens = m_pen.pens();
        run.plans.push_back(std::move(plan));
        // The threads start once a second layer is sure to come: at the first layer when it was cut
        // short with objects left that no kept layer holds.
        ++run.walked;
        if (!run.onThreads && (run.walked >= 2 || (!was && n < objects.size()))) {
            run.onThreads = true;
            // The threads' pens, and their layer pictures (the first is this thread's).
            const size_t threads = size_t(run.threads.threads());
            workerPens(threads);
            if (m_layerScratch.size() < threads + 1)
                m_layerScratch.resize(threads + 1);
            if (firstWalked)
                ask(*firstWalked);
        }
        if (run.onThreads) {
            ask(run.plans.back());
            answerFound(run);
        } else {
            firstWalked = &run.plans.back();
        }
        // Once the layers part differently, the rest are painted afresh.
        if (!was)
            kept.clear();
    }
}

void JobPreview::answerLayer(LayerRun &run, Planned &plan)
{
    // In order, each layer's questions are answered by the lines the layers before it drew, and the
    // table left as it left it. A layer kept from before that finds other answers than it did, or a
    // single one walked, is painted here and now; the others walked are painted by the threads.
    if (plan.kept) {
        if (m_pen.touchesHold(plan.layer.touches)) {
            m_pen.applyTouches(plan.layer.touches);
            return;
        }
        // Walked again from where it began, for the lines it sends; its objects, and so the
        // kept lines it names, are the ones it had.
        plan.kept = false;
        m_pen.setStretch(plan.start);
        const auto selected = std::exchange(onSelectedLine, nullptr);
        plan.layer.texts.clear();
        plan.layer.placed.clear();
        walkLayer(plan, run.objects, plan.layer.end, true);
        onSelectedLine = selected;
        paintHere(plan);
        return;
    }
    if (plan.asking) {
        run.threads.wait(plan.asked);
        m_pen.answerTouches(plan.layer.touches);
        plan.answers.setFirstAnswers(plan.layer.touches);
        const QSize size = m_layerSize;
        Planned *p = &plan;
        plan.painted = run.threads.hand([this, p, size, &run](int t) {
            // Made by the thread that paints on it, beside the others.
            paintLayer(m_workerPens[size_t(t)], *p, layerScratch(size_t(t) + 1, size), run.bands.load());
        });
        return;
    }
    paintHere(plan);
}

void JobPreview::answerFound(LayerRun &run)
{
    // While the walking goes on, each layer whose questions are found is answered straight away, so
    // that the threads paint it beside the walking; a kept layer is answered then only when it
    // holds, the others wait for the end of the walking, which is where the pen's state is wanted.
    for (; run.answered < run.plans.size(); ++run.answered) {
        Planned &plan = run.plans[run.answered];
        if (plan.kept) {
            if (!m_pen.touchesHold(plan.layer.touches))
                return;
            m_pen.applyTouches(plan.layer.touches);
            continue;
        }
        if (!run.threads.through(plan.asked))
            return;
        answerLayer(run, plan);
    }
}

void JobPreview::handOver(LayerRun &run)
{
    const PreviewPen::Stretch end = m_pen.stretch();
    // A few layers share the threads out: each canvas paints in bands on its share.
    run.bands = std::max(1, int(size_t(run.threads.threads()) / std::max<size_t>(run.walked, 1)));
    for (; run.answered < run.plans.size(); ++run.answered)
        answerLayer(run, run.plans[run.answered]);
    m_pen.setStretch(end);
}

void JobPreview::layLayers(LayerRun &run)
{
    for (Planned &plan : run.plans) {
        if (plan.asking)
            run.threads.wait(plan.painted);
        layTiles(plan.layer.tiles);
        if (run.inputs)
            m_layers.push_back(std::move(plan.layer));
        if (plan.steps.steps.capacity() > 0) {
            plan.steps.steps.clear();
            plan.steps.others.clear();
            plan.steps.kept.clear();
            plan.steps.questions = 0;
            m_spareSteps.push_back(std::move(plan.steps));
        }
    }
    if (run.onThreads) {
        // Each thread lets go of its layer picture, beside the others: it is made again when
        // wanted, which costs little next to the memory it would hold.
        run.threads.handEach([this](int t) { m_layerScratch[size_t(t) + 1] = QImage(); });
        run.threads.waitAll();
        run.settled = true;
    }
    m_layerScratch.resize(std::min<size_t>(m_layerScratch.size(), 1));
}

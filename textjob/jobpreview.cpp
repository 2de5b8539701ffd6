#include "textjob/jobpreview.h"

#include "core/bigimage.h"
#include "core/files.h"
#include "core/installfolder.h"
#include "core/picturefile.h"
#include "core/pipeline.h"
#include "core/prompts.h"
#include "core/textfile.h"
#include "core/vartext.h"
#include "core/wholefile.h"
#include "textjob/modimage.h"
#include "textjob/textjob.h"

#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cmath>
#include <deque>

namespace {

// The picture's own back colour, shown outside the work area.
constexpr quint32 BackColour = 0xc0c0c0;
// A grid finer than this many lines across is not drawn: it would only fill the area.
constexpr float MaxGridLines = 100000;

float positiveOr1(float v)
{
    return v > 0 && std::isfinite(v) ? v : 1;
}

} // namespace

JobPreview::JobPreview(Prompts &prompts, GcodeSource &gcode, SymbolCache &symbols, ProgramRunner run)
    : m_prompts(prompts)
    , m_gcode(gcode)
    , m_symbols(symbols)
    , m_run(std::move(run))
    , m_prepareThreads(std::max(QThread::idealThreadCount() - 1, 1))
    , m_tileThreads(std::clamp(QThread::idealThreadCount(), 1, 8) - 1)
    , m_layerThreads(std::max(QThread::idealThreadCount(), 1))
{ }

JobPreview::~JobPreview()
{
    finishPreparing();
}

FixtureRecord JobPreview::zeroFixture()
{
    FixtureRecord f;
    f.Diameter = 0;
    f.Rows = 0;
    f.RowDist = 0;
    f.Cols = 0;
    f.ColDist = 0;
    f.Sides = 0;
    f.Flat = 0;
    return f;
}

QString JobPreview::labelOf(const JobObject &object)
{
    if (object.Type == JobMove)
        return QStringLiteral("MOVE");
    if (object.Type == JobStartPosition)
        return QStringLiteral("START");
    return object.Text;
}

void JobPreview::reportOnce(const QString &file, const QString &text)
{
    const QString key = file.isEmpty() ? text : InstallFolder::filePath(file);
    const QDateTime stamp = modMain::FileModifiedDate(file);
    const auto it = m_reported.constFind(key);
    if (it != m_reported.constEnd() && *it == stamp)
        return;
    m_reported.insert(key, stamp);
    m_prompts.message(text, Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

PreviewExtents JobPreview::SetPreviewExtents(QSizeF pixels)
{
    PreviewExtents e;
    const PreviewSettings &s = m_settings;
    if (m_view.backgroundImage && s.useImageSize) {
        e.left = 0;
        e.top = 0;
        e.width = s.sngBackgroundX + s.sngBackgroundWidth;
        e.height = s.sngBackgroundY + s.sngBackgroundHeight;
    } else {
        e.left = s.editorLeft;
        e.top = s.editorTop;
        e.width = s.editorWidth;
        e.height = s.editorHeight;
    }
    e.width = positiveOr1(e.width);
    e.height = positiveOr1(e.height);
    if (m_view.fixture && !s.fixture.isEmpty()) {
        const FixtureLoad load = LoadFixtureFile(s.fixture);
        if (!load.status)
            reportOnce(s.fixture, load.status.error());
        m_fixture = load.record;
        const qint16 type = m_fixture.FixtureType;
        if (type == FixtureRecord::Rotary || type == FixtureRecord::RotaryClone)
            e.height = m_fixture.Diameter * 3.14159f;
        else if (type == FixtureRecord::Index)
            e.height = float(m_fixture.Sides) * m_fixture.Flat;
        if ((type == FixtureRecord::Rotary || type == FixtureRecord::RotaryClone || type == FixtureRecord::Index)
            && m_fixture.Length > 0)
            e.width = m_fixture.Length;
        // A fixture of no size would leave no scale at all.
        e.width = positiveOr1(e.width);
        e.height = positiveOr1(e.height);
    } else if (s.fixture.isEmpty()) {
        // No fixture chosen: nothing of one chosen before (its sides, its offsets) stays.
        m_fixture = zeroFixture();
    }
    m_extents = e;
    const double pw = pixels.width() > 0 ? pixels.width() : 1;
    const double ph = pixels.height() > 0 ? pixels.height() : 1;
    const double scale = std::min(pw / e.width, ph / e.height);
    m_pen.begin(nullptr, QPointF(e.left, e.top), scale, pixels);
    return e;
}

JobPreview::Outcome JobPreview::RedrawJobPreview(Canvas &canvas, QSizeF pixels)
{
    if (m_busy) {
        m_pending = true;
        return Outcome::Deferred;
    }
    m_busy = true;
    // A request made during a redraw is met once it is through; a few rounds at most, so that
    // a request made in every round cannot keep the window thread here.
    int rounds = 0;
    do {
        m_pending = false;
        drawAll(canvas, pixels);
        ++m_redraws;
    } while (m_pending && ++rounds < 3);
    m_busy = false;
    return Outcome::Drawn;
}

void JobPreview::drawAll(Canvas &canvas, QSizeF pixels)
{
    m_settings = ReadPreviewSettings();
    if (lockedImage && m_job)
        lockedImage(m_job->fileName(), m_settings);
    SetPreviewExtents(pixels);
    m_fontsThisRedraw.clear();
    m_gcodeThisRedraw.clear();
    Inputs inputs;
    QList<JobObject> objects;
    const QSize size = pixels.toSize();
    // A pick measures every stroke, so it draws; its picture is not kept.
    bool viaPicture = pictureCanvas && !m_pen.picking() && QSizeF(size) == pixels && !size.isEmpty();
    if (viaPicture) {
        viaPicture = inputsOf(pixels, inputs, objects);
    } else {
        const int count = m_job ? m_job->iJobLineCount() : 0;
        objects.reserve(count);
        for (int n = 0; n < count; ++n)
            objects << m_job->GetJobObject(n);
    }
    if (!viaPicture) {
        m_last.valid = false;
        // A pick draws past the layers and leaves them; a job they cannot hold drops them.
        if (!m_pen.picking())
            m_layers.clear();
        // Painted on several threads where the canvas can: a canvas of pixels takes the objects'
        // layers painted side by side, as a picture of the preview's own does, though none is
        // kept. A pick walks every stroke in turn.
        const std::unique_ptr<Canvas> threads = canvas.onThreads();
        Canvas &target = threads ? *threads : canvas;
        LayerCanvas layers;
        if (!m_pen.picking() && !target.layerSize().isEmpty()
            && std::none_of(
                objects.cbegin(), objects.cend(), [](const JobObject &o) { return drawsOwnPictures(o.Type); }))
            layers = [&target](QImage &layer, int bands) { return target.layerCanvas(layer, bands); };
        drawLines(target, pixels, objects, nullptr, layers, target.layerSize());
        return;
    }
    const QRectF whole(QPointF(0, 0), pixels);
    if (m_last.valid && m_last.inputs == inputs && m_last.image.size() == size) {
        m_redrawing = true;
        m_items.clear();
        m_current = -1;
        for (int n = 0; n < objects.size(); ++n) {
            const bool selected = m_job->selection().IsLineSelected(n);
            if (selected && onSelectedLine)
                onSelectedLine(n, objects.at(n));
            m_items << QStringLiteral("Line %1: %2").arg(n + 1).arg(labelOf(objects.at(n)));
            if (selected)
                m_current = n;
        }
        m_pen.setPosition(m_last.penEnd);
        canvas.image(whole, m_last.image);
        m_redrawing = false;
        return;
    }
    m_last.valid = false;
    if (m_last.image.size() != size)
        m_last.image = MakeBigImage(size, QImage::Format_RGB32);
    {
        const std::unique_ptr<Canvas> own = pictureCanvas(m_last.image, 0);
        drawLines(*own, pixels, objects, &inputs, pictureCanvas, m_last.image.size());
    }
    canvas.image(whole, m_last.image);
    m_last.inputs = std::move(inputs);
    m_last.penEnd = m_pen.position();
    m_last.valid = true;
}

bool JobPreview::inputsOf(QSizeF pixels, Inputs &inputs, QList<JobObject> &objects)
{
    const auto add = [&inputs](const auto &v) { inputs.bytes.append(reinterpret_cast<const char *>(&v), sizeof v); };
    const auto addText = [&inputs, &add](const QString &text) {
        add(qsizetype(text.size()));
        inputs.bytes.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    };
    inputs.settings = m_settings;
    inputs.view = m_view;
    const PreviewExtents &e = m_extents;
    for (const double v : { pixels.width(), pixels.height(), double(e.left), double(e.top), double(e.width),
             double(e.height), m_pen.scale(), m_pen.position().x(), m_pen.position().y() })
        add(v);
    const FixtureRecord &f = m_fixture;
    for (const double v : { double(f.FixtureType), double(f.Cols), double(f.Rows), double(f.ColDist), double(f.RowDist),
             double(f.Sides), double(f.Flat), double(f.Diameter), double(f.Length) })
        add(v);
    if (m_view.backgroundImage && !m_settings.strBackgroundImage.isEmpty()) {
        const QImage *img = picture(m_settings.strBackgroundImage);
        add(img ? img->cacheKey() : qint64(0));
        add(modImage::backgroundContrast());
    }
    bool known = true;
    const int count = m_job ? m_job->iJobLineCount() : 0;
    objects.reserve(count);
    for (int n = 0; n < count; ++n) {
        inputs.objectBytes.push_back(inputs.bytes.size());
        inputs.objectHeld.push_back(inputs.held.size());
        objects << m_job->GetJobObject(n);
        const JobObject &obj = objects.constLast();
        add(m_job->selection().IsLineSelected(n));
        addText(m_job->strJobLines().value(n));
        if (drawsText(obj.Type)) {
            // The text as shown: variables and date codes as they read now.
            addText(shownText(obj));
            inputs.held.push_back(font(obj.Font));
            continue;
        }
        if (drawsOwnPictures(obj.Type))
            known = false;
        switch (obj.Type) {
        case JobGraphic:
        case JobImage:
        case JobClosedPath:
        case JobParkPath:
            inputs.held.push_back(obj.Text.isEmpty() ? nullptr : gcodeSteps(obj.Text).steps);
            break;
        default:
            break;
        }
    }
    inputs.objectBytes.push_back(inputs.bytes.size());
    inputs.objectHeld.push_back(inputs.held.size());
    return known;
}

void JobPreview::drawLines(Canvas &canvas, QSizeF pixels, const QList<JobObject> &objects, const Inputs *inputs,
    const LayerCanvas &layers, QSize layerSize)
{
    m_layerCanvas = layers ? &layers : nullptr;
    m_layerSize = layerSize;
    m_redrawing = true;
    const PreviewSettings &s = m_settings;
    const PreviewExtents &e = m_extents;

    m_canvas = &canvas;
    m_pen.begin(&canvas, QPointF(e.left, e.top), m_pen.scale(), pixels);
    m_pen.setLineWidth(s.iLineWidth);
    m_pen.setTravel(m_view.toolPath, s.lColor2);
    m_pen.clearClone();

    canvas.fillRect(QRectF(QPointF(0, 0), pixels), BackColour);
    m_pen.fillRect(QPointF(e.left, e.top), QPointF(e.left + e.width, e.top + e.height), s.lColor4);
    drawBackground();
    if (m_view.fixture)
        drawFixtureOutline();
    if (m_view.gridLines)
        drawGrid();

    if (m_view.fixture && m_fixture.FixtureType == FixtureRecord::Clone)
        m_pen.setClone({ m_fixture.Cols, m_fixture.Rows, m_fixture.ColDist, m_fixture.RowDist, s.lColor3 });

    if (!m_pen.picking())
        prepareObjects(objects);

    drawObjects(objects, inputs);
    finishPreparing();
    m_items.clear();
    m_current = -1;
    for (int n = 0; n < objects.size(); ++n) {
        m_items << QStringLiteral("Line %1: %2").arg(n + 1).arg(labelOf(objects.at(n)));
        if (m_job->selection().IsLineSelected(n))
            m_current = n;
    }
    if (m_view.toolPath)
        m_pen.MovePen(0, 0, s.lColor0, false);
    m_pen.end();
    for (auto it = m_placed.begin(); it != m_placed.end();)
        it = m_placedUsed.contains(it.key()) ? std::next(it) : m_placed.erase(it);
    m_placedUsed.clear();
    if (!m_pen.picking()) {
        for (auto it = m_texts.begin(); it != m_texts.end();)
            it = m_textsUsed.contains(it.key()) ? std::next(it) : m_texts.erase(it);
    }
    m_textsUsed.clear();
    m_canvas = nullptr;
    m_layerCanvas = nullptr;
    m_redrawing = false;
}

void JobPreview::drawObject(int line, const JobObject &object)
{
    DrawJobObject(line, m_job->selection().IsLineSelected(line), object);
}

namespace {

// A layer's pixels are kept in tiles of this size, those where it painted: small enough that a
// layer of a few texts keeps little, and that their memory comes from the heap as it is freed.
constexpr int TileWidth = 256;
constexpr int TileHeight = 32;

} // namespace

void JobPreview::takeTiles(QImage &layer, std::vector<LayerTile> &tiles, Pipeline *threads)
{
    const int width = layer.width();
    const int height = layer.height();
    // The rows of tiles [first, end) into found, in order.
    const auto take = [&](int first, int end, std::vector<LayerTile> &found) {
        for (int top = first * TileHeight; top < std::min(end * TileHeight, height); top += TileHeight) {
            const int rows = std::min(TileHeight, height - top);
            for (int left = 0; left < width; left += TileWidth) {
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
    const int tileRows = (height + TileHeight - 1) / TileHeight;
    const int parts = threads ? std::clamp(std::min(threads->threads() + 1, tileRows / 2), 1, 8) : 1;
    std::vector<std::vector<LayerTile>> found;
    found.resize(size_t(parts));
    // On threads kept waiting: a redraw takes tiles once a layer, too often to start threads.
    for (int part = 1; part < parts; ++part)
        threads->hand(
            [&, part](int) { take(tileRows * part / parts, tileRows * (part + 1) / parts, found[size_t(part)]); });
    take(0, tileRows / parts, found[0]);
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
    {
        const std::unique_ptr<Canvas> paint = (*m_layerCanvas)(scratch, 0);
        m_pen.switchCanvas(paint.get());
        m_pen.startTouches();
        m_pen.send(plan.steps, plan.start.lastDrawnEnd);
        m_pen.switchCanvas(m_canvas);
        plan.layer.touches = m_pen.takeTouches();
        paint->finish();
    }
    plan.layer.tiles.clear();
    takeTiles(scratch, plan.layer.tiles, &m_tileThreads);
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
    {
        const std::unique_ptr<Canvas> paint = (*m_layerCanvas)(scratch, bands);
        pen.beginLike(m_pen, plan.pens, paint.get(), plan.start.lastDrawnEnd, false);
        pen.answerWith(&plan.answers);
        pen.send(plan.steps, plan.start.lastDrawnEnd);
        paint->finish();
    }
    plan.layer.tiles.clear();
    takeTiles(scratch, plan.layer.tiles);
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
        return;
    }
    LayerRun run(m_layerThreads, objects, inputs);
    std::vector<Layer> kept = keptLayers(objects, inputs);
    planLayers(run, kept);
    handOver(run);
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

void JobPreview::drawBackground()
{
    const PreviewSettings &s = m_settings;
    if (!m_view.backgroundImage || s.strBackgroundImage.isEmpty())
        return;
    const QImage *img = picture(s.strBackgroundImage);
    if (!img)
        return;
    // Brightening maps every byte alike, so it is the same before or after the stretch; done
    // on the picture's own pixels it is made once per picture and level.
    const qint16 level = modImage::backgroundContrast();
    if (level > 0) {
        AdjustedPicture &a = m_adjusted;
        if (a.source != img || a.sourceKey != img->cacheKey() || a.level != level) {
            a.source = img;
            a.sourceKey = img->cacheKey();
            a.level = level;
            a.image = modImage::AdjustBrightness(*img, level);
        }
        img = &a.image;
    }
    m_pen.image(QRectF(s.sngBackgroundX, s.sngBackgroundY, s.sngBackgroundWidth, s.sngBackgroundHeight), *img);
}

void JobPreview::drawFixtureOutline()
{
    const FixtureRecord &f = m_fixture;
    const quint32 rgb = m_settings.lColor3;
    if (f.FixtureType == FixtureRecord::Clone) {
        for (int i = 1; i <= f.Cols - 1; ++i)
            m_pen.plainLine(QPointF(i * f.ColDist, 0), QPointF(i * f.ColDist, f.Rows * f.RowDist), rgb, 1);
        for (int j = 1; j <= f.Rows - 1; ++j)
            m_pen.plainLine(QPointF(0, j * f.RowDist), QPointF(f.Cols * f.ColDist, j * f.RowDist), rgb, 1);
    } else if (f.FixtureType != FixtureRecord::Rotary && f.FixtureType != FixtureRecord::RotaryClone) {
        for (int i = 1; i <= f.Sides - 1; ++i)
            m_pen.plainLine(QPointF(0, i * f.Flat), QPointF(m_extents.width, i * f.Flat), rgb, 1);
    }
}

void JobPreview::drawGrid()
{
    const float g = m_settings.gridSpacing;
    const float w = m_extents.width;
    const float h = m_extents.height;
    if (!(g > 0) || w / g > MaxGridLines || h / g > MaxGridLines)
        return;
    const quint32 rgb = m_settings.lColor3;
    for (int i = 1; float(i) * g <= w - 0.001f; ++i)
        m_pen.plainLine(QPointF(float(i) * g, 0), QPointF(float(i) * g, h), rgb, 1);
    for (int j = 1; float(j) * g <= h - 0.001f; ++j)
        m_pen.plainLine(QPointF(0, float(j) * g), QPointF(w, float(j) * g), rgb, 1);
}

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
        GcodeWork &w = gcode[k - texts.size()];
        recordPlaced(pen, w.place, w.steps, markWidth, w.record);
        w.record.tally = tallier.tally(w.record.lines);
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
    for (TextWork &w : work->texts) {
        for (auto &[key, record] : w.kept)
            m_texts.insert(key, std::move(record));
    }
}

void JobPreview::finishPreparing()
{
    if (!m_preparing)
        return;
    m_prepareThreads.waitAll();
    for (GcodeWork &w : m_preparing->gcode)
        m_placed.insert(w.key, std::move(w.record));
    m_preparing.reset();
}

const QImage *JobPreview::picture(const QString &path)
{
    const QString file = InstallFolder::filePath(path);
    const QFileInfo info(file);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    auto it = m_pictures.find(file);
    if (it == m_pictures.end() || it->modified != modified) {
        KeptPicture kept;
        kept.modified = modified;
        kept.image = PictureFile::load(file).valueOr({}).image;
        it = m_pictures.insert(file, kept);
        if (kept.image.isNull())
            reportOnce(path, QStringLiteral("The picture %1 cannot be loaded.").arg(path));
    }
    return it->image.isNull() ? nullptr : &it->image;
}

void JobPreview::DrawJobObject(int line, bool selected, JobObject obj)
{
    m_pen.setCurrentLine(line);
    const std::optional<GcodePlacement> gcode = gcodePlacement(obj, selected);
    const PreviewSettings &s = m_settings;
    const quint32 rgb = selected ? s.lColor1 : s.lColor0;
    if (selected && onSelectedLine)
        onSelectedLine(line, obj);
    obj = onFixture(obj);
    const float x = obj.XPos;
    const float y = obj.YPos;
    if (obj.Type != JobStartPosition) {
        if (m_view.referenceMarks)
            m_pen.DrawReferenceMark(selected ? s.lColor1 : s.lColor5, x, y, s.sngReferenceLength);
        else if (selected)
            m_pen.DrawReferenceMark(s.lColor1, x, y, s.sngReferenceLength);
    }

    if (drawsText(obj.Type)) {
        const std::optional<TextDraw> t = textDraw(obj, selected);
        if (!t)
            return;
        if (obj.Style == 3 && m_view.referenceMarks)
            m_pen.circle(QPointF(x, y), std::fabs(obj.Radius), s.lColor5, 1);
        const QPointF centre = drawText(*t);
        if (obj.Style == 1 && m_view.referenceMarks)
            m_pen.circle(centre, std::fabs(obj.Radius), s.lColor5, 1);
        return;
    }
    auto track = [&] { m_pen.TrackNearestPoint(x, y, x, y); };
    switch (obj.Type) {
    case JobGraphic:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
        track();
        DrawGcodeFile(*gcode);
        break;
    case JobPanel:
        track();
        DrawPanelObject(rgb, x, y, obj.Text);
        break;
    case JobDataMatrix:
        track();
        AddMatrix(rgb, x, y, obj.Text);
        break;
    case JobRaster:
        track();
        DrawRasterObject(obj.Text, x, y, obj.Width, obj.Height);
        break;
    case JobMove:
    case JobFill:
    case JobCap:
    case JobScale:
    case JobPressure:
        track();
        m_pen.MovePen(x, y, rgb, false);
        break;
    default:
        break;
    }
}

int JobPreview::PickNearestObject(Canvas &canvas, QSizeF pixels, QPointF jobPoint, bool toggle, TextJob &job)
{
    if (m_busy)
        return -1;
    m_job = &job;
    m_pen.startPick(jobPoint);
    RedrawJobPreview(canvas, pixels);
    m_pen.stopPick();
    const int best = m_pen.bestLine();
    job.selection().ToggleLineSelection(best, toggle);
    RedrawJobPreview(canvas, pixels);
    return best;
}

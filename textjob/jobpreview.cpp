/*
 * Draws a text job to scale on a canvas and finds the object nearest to a point by drawing it
 * again with the pen measuring. RedrawJobPreview admits one redraw at a time and calls drawAll,
 * which reads the settings, fixes extents and scale, and gathers what the drawing depends on. If
 * that equals the inputs of the kept picture, the picture is shown again; otherwise drawLines
 * paints background, fixture, grid and objects in that order. The pen, the settings, the fixture
 * and the tables of loaded files are shared by these steps, so the order of calls matters.
 */
#include "textjob/jobpreview.h"

#include "core/bigimage.h"
#include "core/files.h"
#include "core/installfolder.h"
#include "core/picturefile.h"
#include "core/pipeline.h"
#include "core/prompts.h"
#include "textjob/modimage.h"
#include "textjob/textjob.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// The picture's own back colour, shown outside the work area.
constexpr quint32 BackColour = 0xc0c0c0;
// A grid finer than this many lines across is not drawn: it would only fill the area.
constexpr float MaxPreviewGridLines = 100000;

// Zero, negative, infinite and NaN sizes all become 1, so the scale can be divided by the result.
float positiveOr1(float v)
{
    return v > 0 && std::isfinite(v) ? v : 1;
}

} // namespace

// The calling thread works too, so the first two pools leave room for it: 8 cores give 7, 7 and 8
// threads, 16 give 15, 7 and 16, and a single core gives 1, 0 and 1.
JobPreview::JobPreview(Prompts &prompts, GcodeSource &gcode, SymbolCache &symbols, ProgramRunner run)
    : m_prompts(prompts)
    , m_gcode(gcode)
    , m_symbols(symbols)
    , m_run(std::move(run))
    , m_prepareThreads(std::max(QThread::idealThreadCount() - 1, 1))
    , m_tileThreads(std::clamp(QThread::idealThreadCount(), 1, 8) - 1)
    , m_layerThreads(std::max(QThread::idealThreadCount(), 1))
{ }

// Preparation is finished while the members still exist, before their own destructors run.
JobPreview::~JobPreview()
{
    finishPreparing();
}

// FixtureType and Length keep the record's own defaults; the zero counts make the outline loops
// run no times.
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

// Gives the same labels as JobEditing::JobLineLabel; a change to one alone would make the two
// lists differ.
QString JobPreview::labelOf(const JobObject &object)
{
    if (object.Type == JobMove)
        return QStringLiteral("MOVE");
    if (object.Type == JobStartPosition)
        return QStringLiteral("START");
    return object.Text;
}

QString JobPreview::itemOf(int line, const JobObject &object)
{
    // "Line 12: text", put together at once: a redraw of a long job makes one for every line.
    return QLatin1String("Line ") + QString::number(line + 1) + QLatin1String(": ") + labelOf(object);
}

void JobPreview::reportOnce(const QString &file, const QString &text)
{
    // A named file is keyed by its resolved path and the text is not part of the key, so a second,
    // different message about the same file stays silent until the file's date changes. Without a
    // file the text itself is the key.
    const QString key = file.isEmpty() ? text : InstallFolder::filePath(file);
    const QDateTime stamp = modMain::FileModifiedDate(file);
    const auto it = m_reported.constFind(key);
    if (it != m_reported.constEnd() && *it == stamp)
        return;
    m_reported.insert(key, stamp);
    m_prompts.message(text, Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

// Sets m_extents, m_fixture and the pen's scale from m_settings and m_view, so the settings must
// be read first. drawLines and inputsOf rely on all three.
PreviewExtents JobPreview::SetPreviewExtents(QSizeF pixels)
{
    PreviewExtents e;
    const PreviewSettings &s = m_settings;
    if (m_view.backgroundImage && s.useImageSize) {
        e.left = 0;
        e.top = 0;
        // The area starts at 0, so the picture's offset is added: a picture at 1 with width 10
        // needs a width of 11.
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
        // The record is taken even when the load reports an error; the checks on its sizes below
        // keep the scale usable.
        m_fixture = load.record;
        const qint16 type = m_fixture.FixtureType;
        // A rotary fixture is shown unrolled, its height being the circumference: diameter 2 gives
        // about 6.283. An index fixture stacks its sides: 4 sides with a flat of 1.5 give 6. Other
        // types keep the height chosen above.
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
    // A canvas without size counts as one pixel, so the scale never becomes 0.
    const double pw = pixels.width() > 0 ? pixels.width() : 1;
    const double ph = pixels.height() > 0 ? pixels.height() : 1;
    // The smaller ratio lets the whole area fit: 800 by 600 pixels for an area of 20 by 10 gives
    // min(40, 60) = 40 pixels per unit.
    const double scale = std::min(pw / e.width, ph / e.height);
    // No canvas yet: this only gives the pen its origin and scale, which inputsOf and drawLines
    // read back.
    m_pen.begin(nullptr, QPointF(e.left, e.top), scale, pixels);
    return e;
}

JobPreview::Outcome JobPreview::RedrawJobPreview(Canvas &canvas, QSizeF pixels)
{
    // A call made from inside a redraw only leaves a note; the outer call then draws again on its
    // own canvas, not on the one passed here.
    if (m_busy) {
        m_pending = true;
        return Outcome::Deferred;
    }
    m_busy = true;
    // A request made during a redraw is met once it is through; a few rounds at most, so that
    // a request made in every round cannot keep the window thread here.
    int rounds = 0;
    do {
        // Cleared before drawing, so that a request arriving meanwhile is seen by the loop
        // condition. At most three drawings are made.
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
    // Called before the extents and inputs are worked out, as both depend on the settings.
    if (lockedImage && m_job)
        lockedImage(m_job->fileName(), m_settings);
    SetPreviewExtents(pixels);
    // Both tables hold for one redraw only, so each redraw starts them empty.
    m_fontsThisRedraw.clear();
    m_gcodeThisRedraw.clear();
    Inputs inputs;
    QList<JobObject> objects;
    const QSize size = pixels.toSize();
    // A pick measures every stroke, so it draws; its picture is not kept.
    bool viaPicture = pictureCanvas && !m_pen.picking() && QSizeF(size) == pixels && !size.isEmpty();
    if (viaPicture) {
        // inputsOf fills objects even when it returns false, so they need not be read again below.
        viaPicture = inputsOf(pixels, inputs, objects);
    } else {
        objects = jobObjects();
    }
    if (!viaPicture) {
        // This path leaves no picture to show again, so the kept one must not match the next
        // redraw.
        m_last.valid = false;
        // A pick draws past the layers and leaves them; a job they cannot hold drops them.
        if (!m_pen.picking())
            m_layers.clear();
        // Painted on several threads where the canvas can: a canvas of pixels takes the objects'
        // layers painted side by side, as a picture of the preview's own does, though none is
        // kept. A pick walks every stroke in turn.
        const std::unique_ptr<Canvas> threads = canvas.onThreads();
        Canvas &target = threads ? *threads : canvas;
        // Stays empty during a pick, for a canvas without a layer size, or when an object draws
        // its own pictures; drawLines then gets no layer canvas.
        LayerCanvas layers;
        if (!m_pen.picking() && !target.layerSize().isEmpty()
            && std::none_of(
                objects.cbegin(), objects.cend(), [](const JobObject &o) { return drawsOwnPictures(o.Type); }))
            layers = [&target](QImage &layer, int bands) { return target.layerCanvas(layer, bands); };
        drawLines(target, pixels, objects, nullptr, layers, target.layerSize());
        return;
    }
    const QRectF whole(QPointF(0, 0), pixels);
    // With equal inputs no line is walked, so the side effects of a walk are repeated here: the
    // selection callback, the list entries, the current line and the pen's end position.
    if (m_last.valid && m_last.inputs == inputs && m_last.image.size() == size) {
        m_redrawing = true;
        m_items.clear();
        m_current = -1;
        for (int n = 0; n < objects.size(); ++n) {
            const bool selected = m_job->selection().IsLineSelected(n);
            if (selected && onSelectedLine)
                onSelectedLine(n, objects.at(n));
            m_items << itemOf(n, objects.at(n));
            if (selected)
                m_current = n;
        }
        m_pen.setPosition(m_last.penEnd);
        canvas.image(whole, m_last.image);
        m_redrawing = false;
        return;
    }
    // Not valid again until the painting is through, since the old picture is painted over in
    // place.
    m_last.valid = false;
    if (m_last.image.size() != size)
        m_last.image = MakeBigImage(size, QImage::Format_RGB32);
    {
        // The inner block destroys this canvas, and so ends painting on the picture, before the
        // picture is drawn below.
        const std::unique_ptr<Canvas> own = pictureCanvas(m_last.image, 0);
        drawLines(*own, pixels, objects, &inputs, pictureCanvas, m_last.image.size());
    }
    canvas.image(whole, m_last.image);
    // Moved only now, because drawLines still reads the inputs through its pointer.
    m_last.inputs = std::move(inputs);
    m_last.penEnd = m_pen.position();
    m_last.valid = true;
}

// Returns one parsed object per job line, in line order; without a job the list is empty.
QList<JobObject> JobPreview::jobObjects()
{
    const int count = m_job ? m_job->iJobLineCount() : 0;
    QList<JobObject> objects(count);
    // A big job's lines are read side by side, a run of them at a time, on the threads that
    // prepare the drawing (idle until then).
    constexpr int Run = 64;
    // Rounded up so that a partial run counts: 130 lines give 3 runs, 0 to 63, 64 to 127 and 128
    // to 129.
    const int runs = (count + Run - 1) / Run;
    std::atomic<int> next { 0 };
    // Taken once, before any thread starts, so that no thread can make the list detach. Every
    // index belongs to one run, so no two threads write the same entry.
    JobObject *into = objects.data();
    const TextJob *job = m_job;
    const auto parse = [&next, runs, count, into, job] {
        // The atomic counter hands each run to one thread. GetJobObject is called from several
        // threads at once, so it must stay free of changes to the job.
        for (int run = next++; run < runs; run = next++) {
            for (int n = run * Run; n < std::min(count, (run + 1) * Run); ++n)
                into[n] = job->GetJobObject(n);
        }
    };
    // This thread takes a share, hence one helper fewer than runs. A job of up to 64 lines gets no
    // helper, and an empty one gives -1, which starts none.
    const int helpers = std::min(runs - 1, m_prepareThreads.threads());
    for (int i = 0; i < helpers; ++i)
        m_prepareThreads.hand([&parse](int) { parse(); });
    parse();
    // The helpers refer to local variables of this call, so it may not return before they are
    // done.
    if (helpers > 0)
        m_prepareThreads.waitAll();
    return objects;
}

// Collects everything the picture depends on, to be compared with the inputs of the kept picture.
// A new setting or state that affects the drawing must be added here, or an outdated picture would
// be shown. Returns false when some object draws its own pictures, but still fills both outputs.
bool JobPreview::inputsOf(QSizeF pixels, Inputs &inputs, QList<JobObject> &objects)
{
    const auto add = [&inputs](const auto &v) { inputs.bytes.append(reinterpret_cast<const char *>(&v), sizeof v); };
    const auto addText = [&inputs, &add](const QString &text) {
        // The length goes first, so that "ab" then "c" does not give the same bytes as "a" then
        // "bc".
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
        // The cache key changes with the picture's content, so a reloaded file counts as a change;
        // 0 stands for a picture that could not be loaded.
        add(img ? img->cacheKey() : qint64(0));
        add(modImage::backgroundContrast());
    }
    bool known = true;
    objects = jobObjects();
    const int count = int(objects.size());
    for (int n = 0; n < count; ++n) {
        // Marks where this object's share begins in both lists. With the closing entries after the
        // loop, object n spans from entry n up to entry n + 1.
        inputs.objectBytes.push_back(inputs.bytes.size());
        inputs.objectHeld.push_back(inputs.held.size());
        const JobObject &obj = objects.at(n);
        // Selection changes an object's colour, so it is part of the inputs.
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
            // The steps read from the file are recorded, since the job line holds only the file's
            // name. An empty name records null, keeping one entry per object of these types.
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
    // These members point at the caller's arguments, valid only during this call, and are reset to
    // null at the end.
    m_layerCanvas = layers ? &layers : nullptr;
    m_layerSize = layerSize;
    m_redrawing = true;
    const PreviewSettings &s = m_settings;
    const PreviewExtents &e = m_extents;

    m_canvas = &canvas;
    m_pen.begin(&canvas, QPointF(e.left, e.top), m_pen.scale(), pixels);
    m_pen.setLineWidth(s.iLineWidth);
    m_pen.setTravel(m_view.toolPath, s.lColor2);
    // No clone is set while background, outline and grid are drawn; the clone set further down
    // applies to the objects alone.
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

    // A pick goes without preparation and leaves each stroke to the walk itself.
    if (!m_pen.picking())
        prepareObjects(objects);

    drawObjects(objects, inputs);
    // Ends the tool path with a travel back to 0,0 after the last object.
    if (m_view.toolPath)
        m_pen.MovePen(0, 0, s.lColor0, false);
    m_pen.end();
    m_canvas = nullptr;
    m_layerCanvas = nullptr;
    m_redrawing = false;
}

// Rebuilds the line list and drops kept placements, shapes and texts that the walk did not use, so
// the tables do not grow as the job changes.
void JobPreview::afterWalking(const QList<JobObject> &objects)
{
    // Comes first, so that no preparation is under way while the tables are thinned out.
    finishPreparing();
    m_items.clear();
    m_current = -1;
    for (int n = 0; n < objects.size(); ++n) {
        m_items << itemOf(n, objects.at(n));
        // With several lines selected the last one becomes current; with none it stays -1.
        if (m_job->selection().IsLineSelected(n))
            m_current = n;
    }
    for (auto it = m_placed.begin(); it != m_placed.end();)
        it = m_placedUsed.contains(it.key()) ? std::next(it) : m_placed.erase(it);
    m_placedUsed.clear();
    // Shapes are judged by the placements that remain, so the placements must be thinned out
    // before them.
    QSet<const GcodeShape *> shapesUsed;
    for (const PlacedGcode &placed : std::as_const(m_placed))
        shapesUsed.insert(placed.shape.get());
    for (auto it = m_shapes.begin(); it != m_shapes.end();)
        it = shapesUsed.contains(it->get()) ? std::next(it) : m_shapes.erase(it);
    // A pick removes no kept texts, but its marks are cleared all the same.
    if (!m_pen.picking()) {
        for (auto it = m_texts.begin(); it != m_texts.end();)
            it = m_textsUsed.contains(it.key()) ? std::next(it) : m_texts.erase(it);
    }
    m_textsUsed.clear();
}

void JobPreview::drawObject(int line, const JobObject &object)
{
    DrawJobObject(line, m_job->selection().IsLineSelected(line), object);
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
        // The address alone is not enough, since a reloaded picture can stand at the same one; the
        // cache key tells them apart.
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
        // Only the borders between copies are drawn: 3 columns at a distance of 2 give lines at 2
        // and 4.
        for (int i = 1; i <= f.Cols - 1; ++i)
            m_pen.plainLine(QPointF(i * f.ColDist, 0), QPointF(i * f.ColDist, f.Rows * f.RowDist), rgb, 1);
        for (int j = 1; j <= f.Rows - 1; ++j)
            m_pen.plainLine(QPointF(0, j * f.RowDist), QPointF(f.Cols * f.ColDist, j * f.RowDist), rgb, 1);
    } else if (f.FixtureType != FixtureRecord::Rotary && f.FixtureType != FixtureRecord::RotaryClone) {
        // Applies to every type that is neither clone nor rotary. Four sides with a flat of 1.5
        // give lines at 1.5, 3 and 4.5.
        for (int i = 1; i <= f.Sides - 1; ++i)
            m_pen.plainLine(QPointF(0, i * f.Flat), QPointF(m_extents.width, i * f.Flat), rgb, 1);
    }
}

void JobPreview::drawGrid()
{
    const float g = m_settings.gridSpacing;
    const float w = m_extents.width;
    const float h = m_extents.height;
    // Also turns away NaN, for which g > 0 is false. The limit is checked for each direction by
    // itself.
    if (!(g > 0) || w / g > MaxPreviewGridLines || h / g > MaxPreviewGridLines)
        return;
    const quint32 rgb = m_settings.lColor3;
    // The margin of 0.001 keeps a line off the edge: a width of 10 with spacing 2.5 gives 2.5, 5
    // and 7.5.
    for (int i = 1; float(i) * g <= w - 0.001f; ++i)
        m_pen.plainLine(QPointF(float(i) * g, 0), QPointF(float(i) * g, h), rgb, 1);
    for (int j = 1; float(j) * g <= h - 0.001f; ++j)
        m_pen.plainLine(QPointF(0, float(j) * g), QPointF(w, float(j) * g), rgb, 1);
}

// Loads a picture once per modification date. The pointer leads into the kept table, so use it
// before another call can change that table; null means the picture could not be loaded.
const QImage *JobPreview::picture(const QString &path)
{
    const QString file = InstallFolder::filePath(path);
    const QFileInfo info(file);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    auto it = m_pictures.find(file);
    if (it == m_pictures.end() || it->modified != modified) {
        KeptPicture kept;
        kept.modified = modified;
        // A failed load is kept as a null image, so the file is not read again at each redraw
        // while its date stays the same.
        kept.image = PictureFile::load(file).valueOr({}).image;
        it = m_pictures.insert(file, kept);
        if (kept.image.isNull())
            reportOnce(path, QStringLiteral("The picture %1 cannot be loaded.").arg(path));
    }
    return it->image.isNull() ? nullptr : &it->image;
}

// Takes the object by value because onFixture replaces it with the one to draw.
void JobPreview::DrawJobObject(int line, bool selected, JobObject obj)
{
    m_pen.setCurrentLine(line);
    // Worked out from the object as stored, before onFixture changes it; the selection callback
    // below gets that same object.
    const std::optional<GcodePlacement> gcode = gcodePlacement(obj, selected);
    const PreviewSettings &s = m_settings;
    const quint32 rgb = selected ? s.lColor1 : s.lColor0;
    if (selected && onSelectedLine)
        onSelectedLine(line, obj);
    obj = onFixture(obj);
    const float x = obj.XPos;
    const float y = obj.YPos;
    // With reference marks on, every object but a start position gets one; with them off, only
    // selected objects do.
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
        // The circle of style 3 lies around the object's position, known beforehand. That of style
        // 1 needs the centre drawText returns, so it follows the text. A negative radius is drawn
        // by its size.
        if (obj.Style == 3 && m_view.referenceMarks)
            m_pen.circle(QPointF(x, y), std::fabs(obj.Radius), s.lColor5, 1);
        const QPointF centre = drawText(*t);
        if (obj.Style == 1 && m_view.referenceMarks)
            m_pen.circle(centre, std::fabs(obj.Radius), s.lColor5, 1);
        return;
    }
    // A segment with equal ends is a point, so a pick can find the object by its position even
    // when it draws no stroke.
    auto track = [&] { m_pen.TrackNearestPoint(x, y, x, y); };
    switch (obj.Type) {
    case JobGraphic:
    case JobImage:
    case JobClosedPath:
    case JobParkPath:
        track();
        // Relies on gcodePlacement having given a value for these four types.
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
        // These types have no shape here; the pen just travels to their position, which keeps the
        // tool path continuous.
        m_pen.MovePen(x, y, rgb, false);
        break;
    default:
        break;
    }
}

int JobPreview::PickNearestObject(Canvas &canvas, QSizeF pixels, QPointF jobPoint, bool toggle, TextJob &job)
{
    // A redraw under way would defer the measuring one, leaving no result to read.
    if (m_busy)
        return -1;
    m_job = &job;
    // Must come before the redraw: drawAll then bypasses the kept picture and walks the strokes.
    m_pen.startPick(jobPoint);
    RedrawJobPreview(canvas, pixels);
    m_pen.stopPick();
    const int best = m_pen.bestLine();
    job.selection().ToggleLineSelection(best, toggle);
    // The first redraw only measured; this one shows the new selection, painted anew because the
    // pick invalidated the kept picture.
    RedrawJobPreview(canvas, pixels);
    return best;
}

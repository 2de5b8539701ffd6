#pragma once

#include "core/canvas.h"
#include "core/pipeline.h"
#include "process/fixturefile.h"
#include "symbols/programrunner.h"
#include "symbols/symbolcache.h"
#include "textjob/gcodesource.h"
#include "textjob/jobline.h"
#include "textjob/previewpen.h"
#include "textjob/previewsettings.h"
#include "textjob/stroketext.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Prompts;
class TextJob;

// The work area in job units.
struct PreviewExtents
{
    float left = 0;
    float top = 0;
    float width = 1;
    float height = 1;
};

// The job preview: draws the open text job to scale onto a canvas (work area, background
// picture, fixture outline, grid, every job line with its travel and crosses) and answers a
// click with the nearest line. The settings are read at every redraw; the pen position, the
// fixture, the kept files and the messages already shown live as long as the preview.
//
// The window gives it a canvas of the picture's size in pixels; it refills the line list and
// the property grid from lineItems(), currentItem() and onSelectedLine.
class JobPreview
{
public:
    JobPreview(Prompts &prompts, GcodeSource &gcode, SymbolCache &symbols, ProgramRunner run = defaultProgramRunner());
    ~JobPreview();
    JobPreview(const JobPreview &) = delete;
    JobPreview &operator=(const JobPreview &) = delete;

    void setJob(const TextJob *job) { m_job = job; }
    void setView(const PreviewView &view) { m_view = view; }
    const PreviewView &view() const { return m_view; }

    enum class Outcome { Drawn, Deferred };
    // Redraws everything. Asked for while a redraw runs (window events run while an outside
    // program works), it returns Deferred at once and the running redraw draws again when it
    // is through, so one redraw never runs inside another.
    Outcome RedrawJobPreview(Canvas &canvas, QSizeF pixels);
    // The extents for the current settings and fixture, and the scale onto pixels.
    PreviewExtents SetPreviewExtents(QSizeF pixels);

    // Redraws to find the line nearest to the job point, changes the job's selection (toggle:
    // Ctrl held, the line toggled in the multi-selection) and redraws. The picked line, or -1
    // when a redraw was under way.
    int PickNearestObject(Canvas &canvas, QSizeF pixels, QPointF jobPoint, bool toggle, TextJob &job);

    // Job units of a pixel of the last redraw.
    QPointF toJob(QPointF pixel) const { return m_pen.toJob(pixel); }
    QPointF toPixel(QPointF job) const { return m_pen.toPixel(job); }

    // "Line n: label" for every line of the last redraw, and the index of the item to make
    // current (the last selected line; -1 when none is).
    const QStringList &lineItems() const { return m_items; }
    int currentItem() const { return m_current; }
    // While set, edits from refilled controls are not edits.
    bool bRedrawing() const { return m_redrawing; }
    const FixtureRecord &PreviewFixture() const { return m_fixture; }
    const PreviewSettings &settings() const { return m_settings; }
    const PreviewExtents &extents() const { return m_extents; }
    QPointF penPosition() const { return m_pen.position(); }
    void setPenPosition(QPointF p) { m_pen.setPosition(p); }
    // How many redraws have run to their end.
    int redraws() const { return m_redraws; }
    // A redraw asked for during the last one is still owed (the window schedules it).
    bool redrawPending() const { return m_pending; }

    // Called for each selected line while it is drawn (the window fills its property grid).
    std::function<void(int line, const JobObject &object)> onSelectedLine;
    // The picture locked to the job, when there is one: it replaces the background settings.
    std::function<bool(const QString &job, PreviewSettings &settings)> lockedImage;
    // When set, the preview paints into a picture of its own through a canvas made by this (the
    // same kind of canvas as the window's, so the pixels are the same) and hands the finished
    // picture to the redraw's canvas. A redraw whose inputs are all as they were at the last one
    // (settings, view, size, fixture, pen, every job line, the selection, expanded texts, the
    // fonts and G-code jobs as read) hands on the same picture without drawing. bands: how many
    // threads the canvas may paint on (1: the calling thread alone), as several layers are
    // painted side by side; 0 when it may use as many as it likes.
    using LayerCanvas = std::function<std::unique_ptr<Canvas>(QImage &image, int bands)>;
    LayerCanvas pictureCanvas;
    // With a picture of its own, the preview paints the job's objects in stretches, each onto a
    // layer of its own that it lays on the picture and keeps. A later redraw lays a kept layer
    // again without drawing it when the stretch's objects, the pen's state where it begins and
    // the lines drawn before it that it depends on are as they were: after a change, only the
    // stretch that holds it is drawn again. A stretch ends after this many objects (or sooner,
    // once it has sent many lines).
    int layerObjects = 128;

    // Label of a line for the list: "MOVE", "START" or the text as stored.
    static QString labelOf(const JobObject &object);
    // The line list's entry for the object of a line (from 0).
    static QString itemOf(int line, const JobObject &object);

private:
    void drawAll(Canvas &canvas, QSizeF pixels);
    struct Inputs;
    // inputs: what the objects depend on, when the picture is the preview's own and its layers are
    // kept. layers: what the objects' layers are painted with, onto images of layerSize, when they
    // are painted side by side and laid on canvas (null: the objects are drawn onto it in turn).
    void drawLines(Canvas &canvas, QSizeF pixels, const QList<JobObject> &objects, const Inputs *inputs = nullptr,
        const LayerCanvas &layers = {}, QSize layerSize = {});
    // Draws the objects, and once they are all walked (while the threads may still paint layers
    // this thread would otherwise only wait for) settles the redraw with afterWalking.
    void drawObjects(const QList<JobObject> &objects, const Inputs *inputs);
    // Once the objects are walked: the prepared work taken, the line list made, and the kept lines
    // this redraw did not use dropped.
    void afterWalking(const QList<JobObject> &objects);
    // Objects that draw text and pictures of their own, which the layers leave to this thread.
    static bool drawsOwnPictures(qint32 type);
    void drawObject(int line, const JobObject &object);
    void DrawJobObject(int line, bool selected, JobObject obj);
    void drawBackground();
    void drawFixtureOutline();
    void drawGrid();

    // Where a G-code object draws its job: its pen, placement and file.
    struct GcodePlacement
    {
        quint32 rgb = 0;
        float x = 0;
        float y = 0;
        float scaleX = 1;
        float scaleY = 1;
        float rotate = 0;
        QString file;
    };
    void DrawGcodeFile(const GcodePlacement &p);
    // Null for an object that names no G-code job.
    std::optional<GcodePlacement> gcodePlacement(JobObject obj, bool selected) const;
    // A job's steps, read (or found kept) once per name and redraw; whether its lines can be
    // kept is worked out with them.
    struct RedrawSteps
    {
        std::shared_ptr<const PreviewGcodeSteps> steps;
        bool keepable = false;
    };
    const RedrawSteps &gcodeSteps(const QString &file);
    // What a placed job's kept lines are found by; empty when they are not kept.
    QByteArray placedKey(const GcodePlacement &p, const RedrawSteps &steps) const;
    // The lines of the placed G-code objects that have none kept, and on a first redraw at a
    // mapping those of the texts, worked out side by side on several threads before the drawing
    // takes them in order.
    void prepareObjects(const QList<JobObject> &objects);
    struct PlacedGcode;
    struct GcodeWork;
    // The placed G-code objects whose lines are not kept.
    std::vector<GcodeWork> gcodeWork(const QList<JobObject> &objects);
    // The lines a placed job sends after its first move, from where that move leaves the pen, as
    // they are wherever the job is put: the placements that differ only in their position share
    // them, moved to each. Its points in pixels and job units from the placement's position.
    struct GcodeShape
    {
        std::shared_ptr<const PreviewGcodeSteps> steps;
        QList<PreviewPen::Recorded> lines;
        QPointF end;
    };
    // What a shape is found by: all the lines depend on but the placement's position.
    QByteArray shapeKey(const GcodePlacement &p) const;
    // A shape walked by a pen that only records (begun like the drawing's).
    static std::shared_ptr<const GcodeShape> recordShape(PreviewPen &recorder, const GcodePlacement &p,
        const std::shared_ptr<const PreviewGcodeSteps> &steps, int markWidth);
    // The lines of the placement p, whose position is at pixel shift.
    static void placeShape(
        const std::shared_ptr<const GcodeShape> &shape, const GcodePlacement &p, QPointF shift, PlacedGcode &record);
    void DrawPanelObject(quint32 rgb, float x, float y, const QString &file);
    void AddMatrix(quint32 rgb, float x, float y, const QString &file);
    void DrawRasterObject(const QString &file, float x, float y, float width, float height);

    // What a text line draws: its font, where and how, the text as shown, and whether the pen's
    // run is sent on before it (a reference mark, a construction circle) and after it.
    struct TextDraw
    {
        std::shared_ptr<const FontGlyphs> glyphs;
        StrokeTextParams params;
        int style = 0;
        QString text;
        bool flushBefore = false;
        bool flushAfter = false;
    };
    static bool drawsText(qint32 type);
    // obj where the fixture puts it: an index fixture's side moves it down by whole flats.
    JobObject onFixture(JobObject obj) const;
    static QString shownText(const JobObject &obj);
    // obj as placed (an index fixture's side applied); null when its font cannot be had.
    std::optional<TextDraw> textDraw(const JobObject &obj, bool selected);
    // What a text's lines are kept by: all they depend on, the pen's state where it begins included.
    static QByteArray textKey(const TextDraw &t, const PreviewPen &pen);
    std::shared_ptr<const FontGlyphs> font(const QString &name);
    std::shared_ptr<const FontGlyphs> lookUpFont(const QString &name);
    QPointF drawText(const TextDraw &t);
    const QImage *picture(const QString &path);
    // Shows a message about a file once, until that file's date changes.
    void reportOnce(const QString &file, const QString &text);

    Prompts &m_prompts;
    GcodeSource &m_gcode;
    SymbolCache &m_symbols;
    ProgramRunner m_run;
    const TextJob *m_job = nullptr;
    PreviewView m_view;
    PreviewSettings m_settings;
    PreviewExtents m_extents;
    FixtureRecord m_fixture = zeroFixture();
    PreviewPen m_pen;
    Canvas *m_canvas = nullptr;

    bool m_busy = false;
    bool m_redrawing = false;
    bool m_pending = false;
    int m_redraws = 0;
    QStringList m_items;
    int m_current = -1;

    struct KeptFont
    {
        QDateTime modified;
        std::shared_ptr<FontGlyphs> glyphs;
    };
    QHash<QString, KeptFont> m_fonts;
    QHash<QString, std::shared_ptr<const FontGlyphs>> m_fontsThisRedraw;
    QHash<QString, RedrawSteps> m_gcodeThisRedraw;
    struct KeptPicture
    {
        QDateTime modified;
        QImage image;
    };
    QHash<QString, KeptPicture> m_pictures;
    // The background picture as last brightened: made again only when the picture or the
    // level changed.
    struct AdjustedPicture
    {
        const QImage *source = nullptr;
        qint64 sourceKey = 0;
        qint16 level = 0;
        QImage image;
    };
    AdjustedPicture m_adjusted;
    QHash<QString, QDateTime> m_reported;

    // The lines of each placed G-code object as the last redraw sent them, kept while the job,
    // its placement, the scale and the pens stay the same.
    struct PlacedGcode
    {
        std::shared_ptr<const PreviewGcodeSteps> steps;
        QList<PreviewPen::Recorded> lines;
        QPointF end;
        // What the lines add to a layer's steps besides themselves.
        PreviewPen::Tally tally;
        // What they were moved from.
        std::shared_ptr<const GcodeShape> shape;
    };
    // A shape to be walked by the first thread that needs it, while the others that need it wait.
    struct ShapeWork
    {
        QByteArray key;
        std::shared_ptr<const GcodeShape> shape;
        enum { Waiting, Walking, Walked };
        std::atomic<int> state { Waiting };
    };
    // A placed job whose lines are to be worked out, and then are.
    struct GcodeWork
    {
        QByteArray key;
        GcodePlacement place;
        std::shared_ptr<const PreviewGcodeSteps> steps;
        std::shared_ptr<ShapeWork> shape;
        // Where the placement's position lies on the picture.
        QPointF shift;
        PlacedGcode record;
    };
    // Keeps a worked-out placed job's lines and its shape.
    void keepPlaced(GcodeWork &work);
    QHash<QByteArray, PlacedGcode> m_placed;
    // The kept objects this redraw used; the others are dropped at its end.
    QSet<QByteArray> m_placedUsed;
    // The shapes of the kept placed jobs.
    QHash<QByteArray, std::shared_ptr<const GcodeShape>> m_shapes;

    // The lines each text sent on in the last redraw, kept by all they depend on (the text, its
    // font, its placement, the pen's state when it began, the mapping), so that a text drawn
    // again from the same state sends the same lines without walking its strokes.
    struct KeptText
    {
        std::shared_ptr<const FontGlyphs> glyphs;
        QList<PreviewPen::Recorded> lines;
        PreviewPen::State after;
        QPointF centre;
        // What the lines add to a layer's steps besides themselves.
        PreviewPen::Tally tally;
    };
    QHash<QByteArray, KeptText> m_texts;
    QSet<QByteArray> m_textsUsed;
    // The mapping the kept texts were drawn at: at another, none of them serves.
    QByteArray m_textsMapping;
    QByteArray textsMapping() const;
    // A run of texts one after another, walked by one thread; the first `warm` are walked only for
    // the state they leave the pen in.
    struct TextWork
    {
        std::vector<TextDraw> texts;
        size_t warm = 0;
        PreviewPen::State start;
        std::vector<std::pair<QByteArray, KeptText>> kept;
    };
    std::vector<TextWork> textWork(const QList<JobObject> &objects);
    static void recordTexts(PreviewPen &recorder, TextWork &work);
    // A text walked by pen, its lines recorded as they are sent.
    static KeptText recordText(PreviewPen &pen, const TextDraw &t);
    // The work of prepareObjects while it goes on: the texts first, then the G-code jobs, each
    // piece taken by the next thread free. The drawing begins once the texts are through, while
    // the other threads go on with the jobs.
    struct Preparing
    {
        std::vector<TextWork> texts;
        std::vector<GcodeWork> gcode;
        int markWidth = 0;
        std::atomic<size_t> next { 0 };
        std::atomic<size_t> textsDone { 0 };
        // Each G-code job's lines worked out; taken by the drawing (on its thread alone) as it
        // comes to the job, by the key of gcodeIndex.
        std::unique_ptr<std::atomic<bool>[]> gcodeDone;
        std::vector<bool> gcodeTaken;
        QHash<QByteArray, size_t> gcodeIndex;
        // Walks pieces of work with pen until none is left, or (once) until it took a G-code job;
        // tallier finds what their lines add to a layer's steps.
        void walk(PreviewPen &pen, PreviewPen &tallier, bool textsOnly);
    };
    std::unique_ptr<Preparing> m_preparing;
    // The threads that prepare beside this one, kept between redraws.
    Pipeline m_prepareThreads;
    // Waits for the G-code jobs still being worked out and keeps their lines.
    void finishPreparing();
    // Waits for the lines of the placed job of that key alone, when they are being worked out,
    // and keeps them: the drawing goes on with it while the threads work out the jobs after it.
    void takePrepared(const QByteArray &key);

    // All a redraw's pixels depend on besides the code: equal inputs, equal pictures. The fonts
    // and jobs count by identity and are held, so that no newer one can take the same address.
    struct Inputs
    {
        QByteArray bytes;
        PreviewSettings settings;
        PreviewView view;
        std::vector<std::shared_ptr<const void>> held;
        // Where each object's part of bytes and of held begins, and where the last ends.
        std::vector<qsizetype> objectBytes;
        std::vector<size_t> objectHeld;
        bool operator==(const Inputs &) const = default;
    };
    // Parses every job line into objects; false when some line draws from what inputs cannot
    // hold (panels, symbols, rasters), so that its picture is never handed on.
    bool inputsOf(QSizeF pixels, Inputs &inputs, QList<JobObject> &objects);
    // Every line of the job, read.
    QList<JobObject> jobObjects();
    struct LastPicture
    {
        bool valid = false;
        Inputs inputs;
        QImage image;
        QPointF penEnd;
    };
    LastPicture m_last;

    // A part of a layer's pixels: at is where its top-left corner goes on the picture.
    struct LayerTile
    {
        QPoint at;
        QImage pixels;
    };
    // Moves the parts of a layer where it painted into tiles, leaving it cleared; with threads
    // beside this one, or on this one alone. Only the tiles where changed says pixels may have
    // changed are looked at, when the canvas that painted the layer could tell.
    static void takeTiles(QImage &layer, std::vector<LayerTile> &tiles, const std::optional<ChangedPixels> &changed,
        Pipeline *threads = nullptr);
    // The threads that take tiles beside this one, kept between redraws.
    Pipeline m_tileThreads;
    // Lays them on the picture.
    void layTiles(const std::vector<LayerTile> &tiles);
    // A stretch of objects as its layer was painted: the objects [first, end), what its lines
    // depended on, and its pixels (the tiles where it painted).
    struct Layer
    {
        int first = 0;
        int end = 0;
        QByteArray key;
        std::vector<std::shared_ptr<const void>> held;
        PreviewPen::Touches touches;
        PreviewPen::Stretch after;
        std::vector<LayerTile> tiles;
        // The kept lines of texts and placed jobs it drew from, kept as long as it is.
        QList<QByteArray> texts;
        QList<QByteArray> placed;
    };
    // The layers of the last redraw and what they all depend on (the inputs before the objects).
    std::vector<Layer> m_layers;
    Inputs m_layersFor;
    // The layer being walked, while one is.
    Layer *m_drawingLayer = nullptr;
    // A layer of a redraw while it is worked out: laid from before, or walked here and painted
    // (on this thread or on another, beside other layers).
    struct Planned
    {
        Layer layer;
        // Where the pen stood at its start.
        PreviewPen::Stretch start;
        // Laid from before, if the lines before it answer its questions as they did then.
        bool kept = false;
        // Its questions found on another thread (asking: handed to one, as task asked), to be
        // answered in order here, and their answers; then painted there, as task painted.
        bool asking = false;
        quint64 asked = 0;
        quint64 painted = 0;
        PreviewPen::Answers answers;
        // The pens known when it was walked.
        QList<quint64> pens;
        PreviewPen::Steps steps;
    };
    // A redraw's layers while they are planned, handed over and laid (in jobpreview.cpp).
    struct LayerRun;
    // The layers of the last redraw that may serve this one: those drawn for the same inputs
    // before the objects.
    std::vector<Layer> keptLayers(const QList<JobObject> &objects, const Inputs *inputs);
    // Walks the objects in order into layers, a kept one not walked; once more than one is walked,
    // the threads find each walked layer's questions while this thread walks on.
    void planLayers(LayerRun &run, std::vector<Layer> &kept);
    // Answers every layer's questions in order and hands the walked ones to the threads to paint.
    void handOver(LayerRun &run);
    // Lays each layer's tiles on the picture in order, as soon as it is painted, and keeps it.
    void layLayers(LayerRun &run);
    // Answers the layers whose questions are found, in order, up to the first that is not.
    void answerFound(LayerRun &run);
    void answerLayer(LayerRun &run, Planned &plan);
    // Walks the objects from layer.first on, the pen only noting what it sends: up to end, or,
    // unless bounded, until the layer is big enough.
    void walkLayer(Planned &plan, const QList<JobObject> &objects, int end, bool bounded);
    // Sends a walked layer with the drawing pen onto a layer canvas on this thread, its questions
    // answered by the lines drawn before it.
    void paintHere(Planned &plan);
    // A walked layer's questions found with pen, on a thread of its own.
    void askLayer(PreviewPen &pen, Planned &plan);
    // A layer, its questions answered, painted with pen onto scratch in bands, on a thread of its
    // own.
    void paintLayer(PreviewPen &pen, Planned &plan, QImage &scratch, int bands);
    // The lists of steps the last redraw's layers were walked into, emptied: their memory serves
    // the next, which would otherwise find it anew, a page at a time.
    std::vector<PreviewPen::Steps> m_spareSteps;
    // What this redraw paints its layers with, and their size.
    const LayerCanvas *m_layerCanvas = nullptr;
    QSize m_layerSize;
    // The threads that ask and paint layers, and their pens, kept with their tables between
    // redraws.
    Pipeline m_layerThreads;
    std::vector<PreviewPen> m_workerPens;
    void workerPens(size_t count);
    // What layers are painted on: one a thread while several paint, one between redraws.
    std::vector<QImage> m_layerScratch;
    // The one at index, cleared, made at size when it is not.
    QImage &layerScratch(size_t index, QSize size);

    static FixtureRecord zeroFixture();
};

// The job lines that name a file: G-code jobs, panels, Data Matrix symbols and rasters.

#include "core/files.h"
#include "core/installfolder.h"
#include "core/modtrig.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/vartext.h"
#include "process/panelfile.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A G-code job's points where an object puts them: scaled, then turned clockwise as seen by
// rotate degrees about the file's origin, then moved to the object's position.
class Placing
{
public:
    Placing(float x, float y, float scaleX, float scaleY, float rotate)
        : m_x(x)
        , m_y(y)
        , m_scaleX(scaleX)
        , m_scaleY(scaleY)
    {
        // Sine and cosine are worked out once here because the call operator runs for every point
        // of a job.
        const double r = double(rotate) * 3.14159265358979 / 180.0;
        m_c = rotate != 0 ? float(std::cos(r)) : 1;
        m_sn = rotate != 0 ? float(std::sin(r)) : 0;
    }
    void operator()(float px, float py, float &ox, float &oy) const
    {
        const float sx = px * m_scaleX;
        const float sy = py * m_scaleY;
        // With scale 2, rotate 90 and position (5, 5), the point (1, 0) is scaled to (2, 0) and
        // lands at (5, 7). Scaling comes before turning, so unequal factors act along the file's
        // own axes.
        ox = sx * m_c - sy * m_sn + m_x;
        oy = sy * m_c + sx * m_sn + m_y;
    }

private:
    float m_x;
    float m_y;
    float m_scaleX;
    float m_scaleY;
    float m_c = 1;
    float m_sn = 0;
};

// Walks the steps from the one at index from up to the one at to with pen; dots of markWidth.
void walkSteps(PreviewPen &pen, const PreviewGcodeSteps &steps, qsizetype from, qsizetype to, const Placing &place,
    quint32 rgb, int markWidth)
{
    // The step at to is not walked, so a walk from 0 to 1 followed by one from 1 to the size
    // covers each step once.
    for (qsizetype index = from; index < to; ++index) {
        const PreviewGcodeStep &s = steps.at(index);
        float px = 0, py = 0;
        switch (s.kind) {
        case PreviewGcodeStep::Rapid:
        case PreviewGcodeStep::Feed:
            place(s.x, s.y, px, py);
            pen.MovePen(px, py, rgb, s.kind == PreviewGcodeStep::Feed);
            break;
        case PreviewGcodeStep::ArcCw:
        case PreviewGcodeStep::ArcCcw: {
            float cx = 0, cy = 0;
            place(s.x, s.y, px, py);
            // The centre goes through the same placing as the end point, so i and j are positions
            // in the file's coordinates, not offsets from the arc's start.
            place(s.i, s.j, cx, cy);
            pen.moveArc(px, py, cx, cy, rgb, s.kind == PreviewGcodeStep::ArcCw);
            break;
        }
        case PreviewGcodeStep::Turns: {
            float cx = 0, cy = 0;
            place(s.i, s.j, cx, cy);
            // The step holds only a centre and a number of turns; the radius and starting angle
            // come from where the pen stands, so this step depends on the one before it.
            const QPointF at = pen.position();
            float angle = 0, dist = 0, ex = 0, ey = 0;
            modTrig::PointAngleDistance(cx, cy, float(at.x()), float(at.y()), angle, dist);
            modTrig::PolarPoint(cx, cy, angle - s.x * 360, dist, ex, ey);
            // Beyond one turn a single arc cannot show the path, so a whole circle is drawn by
            // ending at the start point. For 2.25 turns that is one circle, while ex and ey lie a
            // quarter turn on.
            const bool full = s.x < -1 || s.x > 1;
            pen.moveArc(full ? float(at.x()) : ex, full ? float(at.y()) : ey, cx, cy, rgb, s.x >= 0);
            // After a whole circle the pen would not be where the turns end, and the next step
            // starts from there.
            pen.setPosition(QPointF(ex, ey));
            break;
        }
        case PreviewGcodeStep::Mark:
            // A mark has no point of its own; it falls where the previous step left the pen.
            pen.circle(pen.position(), 0.01f, rgb, markWidth);
            break;
        }
    }
}

} // namespace

// Gives nothing for objects that are not drawn from a G-code job. The object is taken by value
// because its place on the fixture replaces it here. The colour is part of the result, so
// selecting a line also changes the keys built from it.
std::optional<JobPreview::GcodePlacement> JobPreview::gcodePlacement(JobObject obj, bool selected) const
{
    const quint32 rgb = selected ? m_settings.lColor1 : m_settings.lColor0;
    obj = onFixture(obj);
    switch (obj.Type) {
    case JobGraphic:
        // Compress is the one factor for both axes, and this type has no rotation.
        return GcodePlacement { rgb, obj.XPos, obj.YPos, obj.Compress, obj.Compress, 0, obj.Text };
    case JobImage:
    case JobClosedPath:
        return GcodePlacement { rgb, obj.XPos, obj.YPos, obj.ScaleX, obj.ScaleY, obj.Rotate, obj.Text };
    case JobParkPath:
        // Drawn in the file's own coordinates: the object's position and scale are not used.
        return GcodePlacement { rgb, 0, 0, 1, 1, 0, obj.Text };
    default:
        return std::nullopt;
    }
}

// A job that gave no steps is remembered as well, so it is not asked for again while the entry
// stays. The reference points into the hash and may dangle after a later insert, so use it before
// asking for another file.
const JobPreview::RedrawSteps &JobPreview::gcodeSteps(const QString &file)
{
    if (const auto seen = m_gcodeThisRedraw.constFind(file); seen != m_gcodeThisRedraw.constEnd())
        return *seen;
    RedrawSteps found;
    found.steps = m_gcode.steps(file);
    // The first move starts from wherever the pen stands; the rest depends only on the job and
    // its placement, so its lines can be kept. Jobs with dots are walked each time.
    const PreviewGcodeSteps *steps = found.steps.get();
    // More than one step is needed because the first is never kept. It must be a plain move, whose
    // end is known without the pen's position; an arc or turns would not give that fixed start.
    found.keepable = steps && steps->size() > 1
        && (steps->first().kind == PreviewGcodeStep::Rapid || steps->first().kind == PreviewGcodeStep::Feed)
        && std::none_of(
            steps->cbegin(), steps->cend(), [](const PreviewGcodeStep &s) { return s.kind == PreviewGcodeStep::Mark; });
    return *m_gcodeThisRedraw.insert(file, found);
}

// An empty key means the job must be walked in full. Otherwise the shape's key is extended by the
// position and by the pixel of the drawing's origin, so moving the object or the view gives a new
// key.
QByteArray JobPreview::placedKey(const GcodePlacement &p, const RedrawSteps &steps) const
{
    // Picking walks every move.
    if (m_pen.picking() || !steps.keepable)
        return {};
    const QPointF origin = m_pen.toPixel(QPointF(0, 0));
    QByteArray key = shapeKey(p);
    // Bit for bit: a value written out would cost more than the walk saves for a small job.
    for (const double v : { double(p.x), double(p.y), origin.x(), origin.y() })
        key.append(reinterpret_cast<const char *>(&v), sizeof v);
    return key;
}

// The position is left out on purpose, so objects that differ only in place share one shape. The
// job's contents are not in the key either, so users of a kept shape must also compare its steps
// pointer.
QByteArray JobPreview::shapeKey(const GcodePlacement &p) const
{
    QByteArray key;
    // With 64-bit sizes the values take 64 bytes, the length 8, and placedKey adds 32, so a name
    // of 12 characters fits exactly without growing.
    key.reserve(128);
    for (const double v : { double(p.scaleX), double(p.scaleY), double(p.rotate), double(p.rgb), m_pen.scale(),
             double(m_pen.lineWidth()), double(m_view.toolPath), double(m_settings.lColor2) })
        key.append(reinterpret_cast<const char *>(&v), sizeof v);
    const qsizetype length = p.file.size();
    key.append(reinterpret_cast<const char *>(&length), sizeof length);
    key.append(reinterpret_cast<const char *>(p.file.constData()), length * qsizetype(sizeof(QChar)));
    return key;
}

// Expects a keepable job: the steps must not be empty and the first must be a plain move. That
// first step is not recorded; it only sets where the recording starts.
std::shared_ptr<const JobPreview::GcodeShape> JobPreview::recordShape(
    PreviewPen &recorder, const GcodePlacement &p, const std::shared_ptr<const PreviewGcodeSteps> &steps, int markWidth)
{
    // The job's origin at pixel (0, 0): the pixels are those from the placement's position.
    const QPointF topLeft = recorder.topLeft();
    recorder.setTopLeft(QPointF(0, 0));
    const Placing place(0, 0, p.scaleX, p.scaleY, p.rotate);
    const PreviewGcodeStep &first = steps->first();
    float px = 0, py = 0;
    place(first.x, first.y, px, py);
    // From where the first move leaves the pen, with nothing of what the recorder walked before.
    PreviewPen::State start;
    start.pos = QPointF(px, py);
    recorder.setStretch({ start, QPointF() });
    auto shape = std::make_shared<GcodeShape>();
    recorder.startRecording(&shape->lines);
    walkSteps(recorder, *steps, 1, steps->size(), place, p.rgb, markWidth);
    // Lines still held back by the pen must reach the recording before it stops.
    recorder.flush();
    recorder.stopRecording();
    shape->steps = steps;
    // In drawing units relative to the placement, unlike the recorded lines, which are in pixels.
    shape->end = recorder.position();
    // Put back so that the recorder can go on to other work with its own view.
    recorder.setTopLeft(topLeft);
    return shape;
}

// The shift is in pixels and moves the lines: with (120, 80), a line starting at (10, 0) starts at
// (130, 80). The end is in drawing units, so it gets the object's position instead.
void JobPreview::placeShape(
    const std::shared_ptr<const GcodeShape> &shape, const GcodePlacement &p, QPointF shift, PlacedGcode &record)
{
    record.lines.clear();
    record.lines.reserve(shape->lines.size());
    for (const PreviewPen::Recorded &r : shape->lines)
        record.lines.append({ r.travel, r.rgb, r.a + shift, r.b + shift });
    record.end = shape->end + QPointF(p.x, p.y);
    record.steps = shape->steps;
    record.shape = shape;
}

void JobPreview::DrawGcodeFile(const GcodePlacement &p)
{
    if (p.file.isEmpty())
        return;
    // Done before the steps are looked at, so an object whose job cannot be read still offers its
    // position.
    m_pen.TrackNearestPoint(p.x, p.y, p.x, p.y);
    const RedrawSteps &found = gcodeSteps(p.file);
    // A copy of the shared pointer, so the steps live through the drawing whatever happens to the
    // cache entry.
    const std::shared_ptr<const PreviewGcodeSteps> steps = found.steps;
    if (!steps)
        return;
    const Placing place(p.x, p.y, p.scaleX, p.scaleY, p.rotate);
    // The lines after the first move are kept and sent again while the job and its placement
    // stay the same.
    const QByteArray key = placedKey(p, found);
    takePrepared(key);
    if (key.isEmpty()) {
        walkSteps(m_pen, *steps, 0, steps->size(), place, p.rgb, m_settings.iLineWidth);
        return;
    }
    m_placedUsed.insert(key);
    if (m_drawingLayer)
        m_drawingLayer->placed.append(key);
    // The first move is always walked live, since its line starts wherever the previous object
    // left the pen.
    walkSteps(m_pen, *steps, 0, 1, place, p.rgb, m_settings.iLineWidth);
    auto kept = m_placed.find(key);
    // Equal keys do not prove equal contents; a different steps object means the job was loaded
    // anew and the kept lines are stale.
    if (kept == m_placed.end() || kept->steps != steps) {
        // The redraw prepares every placed job before it draws; this is for one it did not.
        const QByteArray shapeFound = shapeKey(p);
        std::shared_ptr<const GcodeShape> shape = m_shapes.value(shapeFound);
        if (!shape || shape->steps != steps) {
            PreviewPen recorder;
            recorder.beginRecordingLike(m_pen);
            shape = recordShape(recorder, p, steps, m_settings.iLineWidth);
            m_shapes.insert(shapeFound, shape);
        }
        PlacedGcode record;
        placeShape(shape, p, m_pen.toPixel(QPointF(p.x, p.y)), record);
        kept = m_placed.insert(key, record);
    }
    m_pen.replay(kept->lines, &kept->tally);
    // The next object's first move starts from the pen, so it has to stand where a full walk would
    // have left it.
    m_pen.setPosition(kept->end);
}

// Lists the placements whose lines are not yet kept, without drawing them. The same job at three
// positions gives three entries sharing one ShapeWork, while identical placements give one entry.
// The index also serves as the job's line number for the selection, so the objects must be in line
// order.
std::vector<JobPreview::GcodeWork> JobPreview::gcodeWork(const QList<JobObject> &objects)
{
    std::vector<GcodeWork> work;
    QSet<QByteArray> queued;
    QHash<QByteArray, std::shared_ptr<ShapeWork>> shapes;
    for (int n = 0; n < objects.size(); ++n) {
        const std::optional<GcodePlacement> p = gcodePlacement(objects.at(n), m_job->selection().IsLineSelected(n));
        if (!p || p->file.isEmpty())
            continue;
        const RedrawSteps &found = gcodeSteps(p->file);
        QByteArray key = placedKey(*p, found);
        if (key.isEmpty() || queued.contains(key))
            continue;
        if (const auto kept = m_placed.constFind(key); kept != m_placed.constEnd() && kept->steps == found.steps)
            continue;
        queued.insert(key);
        // One walk serves every placement of the same shape.
        const QByteArray shapeFound = shapeKey(*p);
        std::shared_ptr<ShapeWork> &shape = shapes[shapeFound];
        if (!shape) {
            shape = std::make_shared<ShapeWork>();
            shape->key = shapeFound;
            // A shape already walked from the same steps is taken over and marked as done, leaving
            // only its placing.
            if (const auto kept = m_shapes.constFind(shape->key);
                kept != m_shapes.constEnd() && (*kept)->steps == found.steps) {
                shape->shape = *kept;
                shape->state = ShapeWork::Walked;
            }
        }
        work.push_back({ std::move(key), *p, found.steps, shape, m_pen.toPixel(QPointF(p->x, p->y)), {} });
    }
    return work;
}

void JobPreview::DrawPanelObject(quint32 rgb, float x, float y, const QString &file)
{
    if (file.isEmpty())
        return;
    const PanelLoad load = LoadPanelFile(file);
    // A failed load is reported but does not stop the drawing; the outline uses whatever size the
    // record holds.
    if (!load.status)
        reportOnce(file, load.status.error());
    const float w = load.record.Width;
    const float h = load.record.Height;
    m_pen.MovePen(x, y, rgb, false);
    m_pen.MovePen(x + w, y, rgb, true);
    m_pen.MovePen(x + w, y + h, rgb, true);
    m_pen.MovePen(x, y + h, rgb, true);
    m_pen.MovePen(x, y, rgb, true);
    m_pen.textAtLastLine(file, rgb);
}

void JobPreview::AddMatrix(quint32 rgb, float x, float y, const QString &file)
{
    if (file.isEmpty())
        return;
    // Variables are expanded first, so escapes that come out of a variable's value are expanded as
    // well.
    const Result<SymbolCache::Symbol> symbol = m_symbols.load(
        file, [](const QString &data) { return modMain::ExpandEscapes(modMain::ExpandVariableText(data)); });
    if (!symbol) {
        reportOnce(file, QStringLiteral("AddMatrix-") + symbol.error());
        return;
    }
    const DataMatrixLines &dm = symbol->lines;
    const float s = dm.moduleSize;
    if (!symbol->rows.isEmpty()) {
        // For a reversed symbol the blank cells are the ones painted.
        const QChar dark = dm.reverse ? QLatin1Char(' ') : QLatin1Char('*');
        // Earlier lines still waiting in the pen must be drawn first, or they would land on top of
        // the cells.
        m_pen.flush();
        const double k = m_pen.scale();
        const QPointF origin = m_pen.toPixel(QPointF(x, y));
        for (qsizetype r = 0; r < symbol->rows.size(); ++r) {
            const QString &row = symbol->rows.at(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (row.at(c) != dark)
                    continue;
                // Each cell is placed from the origin by its index, so rounding does not add up.
                // With a module of 0.02 and a scale of 100, cells are 2 pixels wide and column 3
                // starts 6 pixels in.
                m_pen.fillPixels(
                    QRectF(origin.x() + double(c) * s * k, origin.y() + double(r) * s * k, s * k, s * k), rgb);
            }
        }
        return;
    }
    // Without cell rows only the symbol's outline and name are shown: 24 columns of 0.02 give a
    // width of 0.48.
    const float w = float(dm.cols) * s;
    const float h = float(dm.rows) * s;
    m_pen.MovePen(x, y, rgb, false);
    m_pen.MovePen(x + w, y, rgb, true);
    m_pen.MovePen(x + w, y + h, rgb, true);
    m_pen.MovePen(x, y + h, rgb, true);
    m_pen.MovePen(x, y, rgb, true);
    m_pen.textAtLastLine(dm.automatic ? file + QStringLiteral(" (AutoSize)") : file, rgb);
}

void JobPreview::DrawRasterObject(const QString &file, float x, float y, float width, float height)
{
    m_pen.TrackNearestPoint(x, y, x, y);
    if (file.isEmpty())
        return;
    const QString base = modMain::BaseName(modMain::FileNamePart(file));
    if (base.isEmpty())
        return;
    const QString raster = base + QStringLiteral(".RAS");
    const QString rasterPath = InstallFolder::filePath(raster);
    const QString copy = QDir(InstallFolder::tempPath()).filePath(base + QStringLiteral(".BMP"));
    // The conversion runs only when the raster is newer than its bitmap copy, so an unchanged
    // raster costs no program start.
    if (modMain::FileModifiedDate(rasterPath) > modMain::FileModifiedDate(copy)) {
        Temp::ensure();
        const int code = m_run(outsideProgramPath(QStringLiteral("Fenwold")),
            { QStringLiteral("/R"), QStringLiteral(".\\") + raster,
                QStringLiteral(".\\Temp\\") + base + QStringLiteral(".BMP") });
        if (code == modMain::RunFailed) {
            reportOnce(raster, outsideProgramPath(QStringLiteral("Fenwold")) + QStringLiteral(" not found"));
            return;
        }
        // The program ran but reported failure; nothing is drawn and no message is given.
        if (code != 0)
            return;
    }
    // Written as a negation so that a NaN size is turned away too. It comes after the conversion,
    // so the copy is brought up to date even for an object without a size.
    if (!(width > 0 && height > 0))
        return;
    const QImage *img = picture(copy);
    if (img)
        m_pen.image(QRectF(x, y, width, height), *img);
}

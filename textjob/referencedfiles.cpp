// The job lines that name a file: G-code jobs, panels, Data Matrix symbols and rasters.

#include "core/files.h"
#include "core/installfolder.h"
#include "core/modtrig.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/vartext.h"
#include "process/panelfile.h"
#include "textjob/jobpreview.h"

#include <QDir>

#include <cmath>

void JobPreview::DrawGcodeFile(
    quint32 rgb, float x, float y, float scaleX, float scaleY, float rotate, const QString &file)
{
    if (file.isEmpty())
        return;
    m_pen.TrackNearestPoint(x, y, x, y);
    const std::shared_ptr<const PreviewGcodeSteps> steps = m_gcode.steps(file);
    if (!steps)
        return;
    // Scaled, then turned clockwise as seen by rotate degrees about the file's origin, then
    // moved to the object's position.
    const double r = double(rotate) * 3.14159265358979 / 180.0;
    const float c = rotate != 0 ? float(std::cos(r)) : 1;
    const float sn = rotate != 0 ? float(std::sin(r)) : 0;
    auto place = [&](float px, float py, float &ox, float &oy) {
        const float sx = px * scaleX;
        const float sy = py * scaleY;
        ox = sx * c - sy * sn + x;
        oy = sy * c + sx * sn + y;
    };
    // The first move starts from wherever the pen stands; the rest depends only on the job and its
    // placement, so its lines are kept and sent again while those stay the same. Picking walks
    // every move, and jobs with dots are walked each time.
    QByteArray key;
    bool keep = !m_pen.picking() && steps->size() > 1
        && (steps->first().kind == PreviewGcodeStep::Rapid || steps->first().kind == PreviewGcodeStep::Feed);
    if (keep) {
        for (const PreviewGcodeStep &s : *steps)
            if (s.kind == PreviewGcodeStep::Mark) {
                keep = false;
                break;
            }
    }
    if (keep) {
        const QPointF origin = m_pen.toPixel(QPointF(0, 0));
        key = file.toUtf8();
        for (double v : { double(x), double(y), double(scaleX), double(scaleY), double(rotate), double(rgb),
                 m_pen.scale(), origin.x(), origin.y(), double(m_pen.lineWidth()), double(m_view.toolPath),
                 double(m_settings.lColor2) })
            key += ' ' + QByteArray::number(v, 'g', 17);
    }
    const auto kept = keep ? m_placed.constFind(key) : m_placed.constEnd();
    const bool reuse = kept != m_placed.constEnd() && kept->steps == steps;
    if (keep)
        m_placedUsed.insert(key);
    PlacedGcode record;
    qsizetype index = 0;
    for (const PreviewGcodeStep &s : *steps) {
        if (index++ == 1 && keep) {
            if (reuse) {
                m_pen.replay(kept->lines);
                m_pen.setPosition(kept->end);
                return;
            }
            m_pen.flush();
            m_pen.startRecording(&record.lines);
        }
        float px = 0, py = 0;
        switch (s.kind) {
        case PreviewGcodeStep::Rapid:
        case PreviewGcodeStep::Feed:
            place(s.x, s.y, px, py);
            m_pen.MovePen(px, py, rgb, s.kind == PreviewGcodeStep::Feed);
            break;
        case PreviewGcodeStep::ArcCw:
        case PreviewGcodeStep::ArcCcw: {
            float cx = 0, cy = 0;
            place(s.x, s.y, px, py);
            place(s.i, s.j, cx, cy);
            m_pen.moveArc(px, py, cx, cy, rgb, s.kind == PreviewGcodeStep::ArcCw);
            break;
        }
        case PreviewGcodeStep::Turns: {
            float cx = 0, cy = 0;
            place(s.i, s.j, cx, cy);
            const QPointF from = m_pen.position();
            float angle = 0, dist = 0, ex = 0, ey = 0;
            modTrig::PointAngleDistance(cx, cy, float(from.x()), float(from.y()), angle, dist);
            modTrig::PolarPoint(cx, cy, angle - s.x * 360, dist, ex, ey);
            const bool full = s.x < -1 || s.x > 1;
            m_pen.moveArc(full ? float(from.x()) : ex, full ? float(from.y()) : ey, cx, cy, rgb, s.x >= 0);
            m_pen.setPosition(QPointF(ex, ey));
            break;
        }
        case PreviewGcodeStep::Mark:
            m_pen.circle(m_pen.position(), 0.01f, rgb, m_settings.iLineWidth);
            break;
        }
    }
    if (keep) {
        m_pen.flush();
        m_pen.stopRecording();
        record.steps = steps;
        record.end = m_pen.position();
        m_placed.insert(key, record);
    }
}

void JobPreview::DrawPanelObject(quint32 rgb, float x, float y, const QString &file)
{
    if (file.isEmpty())
        return;
    const PanelLoad load = LoadPanelFile(file);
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
    const Result<SymbolCache::Symbol> symbol = m_symbols.load(
        file, [](const QString &data) { return modMain::ExpandEscapes(modMain::ExpandVariableText(data)); });
    if (!symbol) {
        reportOnce(file, QStringLiteral("AddMatrix-") + symbol.error());
        return;
    }
    const DataMatrixLines &dm = symbol->lines;
    const float s = dm.moduleSize;
    if (!symbol->rows.isEmpty()) {
        const QChar dark = dm.reverse ? QLatin1Char(' ') : QLatin1Char('*');
        m_pen.flush();
        const double k = m_pen.scale();
        const QPointF origin = m_pen.toPixel(QPointF(x, y));
        for (qsizetype r = 0; r < symbol->rows.size(); ++r) {
            const QString &row = symbol->rows.at(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (row.at(c) != dark)
                    continue;
                m_pen.fillPixels(
                    QRectF(origin.x() + double(c) * s * k, origin.y() + double(r) * s * k, s * k, s * k), rgb);
            }
        }
        return;
    }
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
    if (modMain::FileModifiedDate(rasterPath) > modMain::FileModifiedDate(copy)) {
        Temp::ensure();
        const int code = m_run(outsideProgramPath(QStringLiteral("Fenwold")),
            { QStringLiteral("/R"), QStringLiteral(".\\") + raster,
                QStringLiteral(".\\Temp\\") + base + QStringLiteral(".BMP") });
        if (code == modMain::RunFailed) {
            reportOnce(raster, outsideProgramPath(QStringLiteral("Fenwold")) + QStringLiteral(" not found"));
            return;
        }
        if (code != 0)
            return;
    }
    if (!(width > 0 && height > 0))
        return;
    const QImage *img = picture(copy);
    if (img)
        m_pen.image(QRectF(x, y, width, height), *img);
}

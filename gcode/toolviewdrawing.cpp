#include "gcode/toolviewdrawing.h"

#include "core/wholefile.h"
#include "gcode/canvasplotsink.h"
#include "gcode/gcodedialect.h"
#include "gcode/plotrecording.h"

ToolViewDrawing::ToolViewDrawing()
    : ToolViewDrawing(PlotStyle::fromSettings(GcodeReader::ToolViewer))
{ }

ToolViewDrawing::ToolViewDrawing(PlotStyle style)
    : m_plot(std::move(style))
{
    m_plot.style().reader = GcodeReader::ToolViewer;
}

Status ToolViewDrawing::draw(const QString &path, Canvas &canvas, QSizeF pixels)
{
    if (path.isEmpty())
        return {};
    m_scale.pixels = pixels;
    CanvasPlotSink sink(canvas, m_scale);
    sink.clear(m_plot.style().background);
    return named(m_plot.drawFile(path, sink), path);
}

Status ToolViewDrawing::named(Status drawn, const QString &path) const
{
    // Nothing drawn: a job in another dialect is named rather than shown as an empty picture.
    if (drawn && m_plot.extents() == Extents {}) {
        const Result<QByteArray> bytes = ReadWholeFile(path);
        const QString foreign = bytes ? GcodeDialect::foreignJobMessage(*bytes, m_plot.style().reader) : QString();
        if (!foreign.isEmpty())
            return Status::failure(foreign, ErrorKind::Format);
    }
    return drawn;
}

void ToolViewDrawing::fit(QSizeF pixels)
{
    m_scale = PlotFit::toExtents(m_plot.extents(), pixels);
}

Status ToolViewDrawing::drawFitted(const QString &path, Canvas &canvas, QSizeF pixels)
{
    if (path.isEmpty()) {
        fit(pixels);
        return {};
    }
    // The file is read once: the measuring walk keeps what it would draw, and after the fit that
    // is drawn, the same calls with the same coordinates as a second walk would make.
    PlotRecording recording;
    const Status drawn = m_plot.recordFile(path, recording);
    fit(pixels);
    m_scale.pixels = pixels;
    {
        CanvasPlotSink sink(canvas, m_scale);
        sink.clear(m_plot.style().background);
        sink.replay(recording);
    }
    return named(drawn, path);
}

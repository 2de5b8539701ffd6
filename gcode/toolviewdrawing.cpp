#include "gcode/toolviewdrawing.h"

#include "core/wholefile.h"
#include "gcode/canvasplotsink.h"
#include "gcode/gcodedialect.h"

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
    const Status drawn = m_plot.drawFile(path, sink);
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
    // The measuring pass draws nothing: the drawing after the fit covers the whole surface.
    if (!path.isEmpty()) {
        NullPlotSink none;
        m_plot.drawFile(path, none);
    }
    fit(pixels);
    return draw(path, canvas, pixels);
}

#include "gcode/toolviewdrawing.h"

#include "gcode/canvasplotsink.h"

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
    return m_plot.drawFile(path, sink);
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

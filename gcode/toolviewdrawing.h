#pragma once

#include "core/canvas.h"
#include "core/result.h"
#include "gcode/plotscale.h"
#include "gcode/toolpathplot.h"

#include <QSizeF>
#include <QString>

// The tool viewer's picture of a job file, shared by its window and by jobtool: every drawing
// reads the file afresh with the current scale, and only a fit changes the scale.
class ToolViewDrawing
{
public:
    // The viewer's style: colours and line width of the settings file, all tools shown.
    ToolViewDrawing();
    explicit ToolViewDrawing(PlotStyle style);

    PlotStyle &style() { return m_plot.style(); }
    const PlotScale &scale() const { return m_scale; }
    // The extents of the last drawing.
    const Extents &extents() const { return m_plot.extents(); }

    // Clears the canvas (pixels large) to the background and draws the file; an empty path
    // does nothing. A failure ends the drawing where it happened; what was drawn stays.
    Status draw(const QString &path, Canvas &canvas, QSizeF pixels);
    // Fits the scale to the extents of the last drawing.
    void fit(QSizeF pixels);

    // The window's opening sequence: a drawing that measures, the fit, the drawing shown.
    // Each drawing reports its own failure; the last one is returned.
    Status drawFitted(const QString &path, Canvas &canvas, QSizeF pixels);

private:
    // The drawing's outcome, or the failure that names a job in another dialect.
    Status named(Status drawn, const QString &path) const;

    ToolpathPlot m_plot;
    PlotScale m_scale; // 6 by 6 from the origin until the first fit
};

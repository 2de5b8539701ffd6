#pragma once

#include "gcode/graphicedit.h"
#include "gcode/plotscale.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class Canvas;
class CanvasPlotSink;
struct PlotStyle;

// The job editor's drawing around the job: the style the settings and the window's switches
// give it, what lies under the job (the background, the settings' background image, the
// pending construction point), and the view's scale at a zoom.
namespace JobPicture {

// The window's switches over the drawing.
struct Switches
{
    bool showMoves = true;
    bool vpLineWidth = false;
    QString widthBox;
    bool backgroundImage = false;
};

// The colours, line width and reference length the settings hold, with the switches and the
// current line drawn selected.
void applyStyle(PlotStyle &style, const Switches &switches, qint32 currentLine);
// The style's widths as a pick index is kept for them.
PlotStyle pickWidths(PlotStyle style, const Switches &switches);
// Clears to the background, lays the settings' background image where they place it (when
// switched on), and marks the pending point with a cross.
void paintBackdrop(CanvasPlotSink &sink, Canvas &canvas, const PlotScale &scale, const PlotStyle &style,
    bool backgroundImage, std::optional<EditPoint> pending);

// The zoom box's choices: "Extents" (the job's extents, zoom 0), then "50 %" to "3200 %".
QStringList zoomNames();
// The zoom of choice index; 0 for none.
float zoomOf(int index);

// The area zoomed views scroll over (the settings' EditorLeft, Top, Width and Height).
QRectF zoomArea();
// The view at zoom (0: the job's extents) with the scroll bars at h and v.
PlotScale scaleAt(float zoom, Extents extents, QSizeF pixels, int h, int v);
// The point of the job under a pixel of the view.
EditPoint toJob(const PlotScale &scale, QPointF pixel);

} // namespace JobPicture

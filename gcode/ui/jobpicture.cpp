/*
 * Turns the stored settings and the window's switches into what the editor's drawing needs: a
 * style, a backdrop and a scale. Settings are read anew on each call, so a change shows at the
 * next drawing. scaleAt gives the mapping from job to pixels that paintBackdrop needs to place its
 * image, and toJob goes the other way for the mouse.
 */
#include "gcode/ui/jobpicture.h"

#include "core/canvas.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "gcode/canvasplotsink.h"
#include "gcode/toolpathplot.h"

#include <QImage>

#include <algorithm>

namespace {

QString setting(const char *key, const char *fallback)
{
    return modMain::ReadSetting(QLatin1String(SettingKeys::Settings), QLatin1String(key), QLatin1String(fallback));
}

double settingNumber(const char *key, const char *fallback)
{
    return Numbers::leadingNumber(setting(key, fallback));
}

} // namespace

namespace JobPicture {

void applyStyle(PlotStyle &style, const Switches &switches, qint32 currentLine)
{
    // Fields are copied one by one so that those not listed, such as the background, keep what the
    // caller put in style.
    const PlotStyle stored = PlotStyle::fromSettings(GcodeReader::Editor);
    style.drawColour = stored.drawColour;
    style.selectedColour = stored.selectedColour;
    style.moveColour = stored.moveColour;
    style.lineWidth = stored.lineWidth;
    style.referenceLength = stored.referenceLength;
    style.showMoves = switches.showMoves;
    style.vpLineWidth = switches.vpLineWidth;
    style.widthBox = switches.widthBox;
    style.currentLine = currentLine;
}

PlotStyle pickWidths(PlotStyle style, const Switches &switches)
{
    style.lineWidth = PlotStyle::fromSettings(GcodeReader::Editor).lineWidth;
    style.vpLineWidth = switches.vpLineWidth;
    style.widthBox = switches.widthBox;
    return style;
}

void paintBackdrop(CanvasPlotSink &sink, Canvas &canvas, const PlotScale &scale, const PlotStyle &style,
    bool backgroundImage, std::optional<EditPoint> pending)
{
    // Clearing comes first and the cross last, so the image cannot cover the pending point.
    sink.clear(style.background);
    if (backgroundImage) {
        const QString path = setting(SettingKeys::BackgroundImage, "");
        if (!path.isEmpty()) {
            const QImage image(path);
            const QPointF topLeft(
                settingNumber(SettingKeys::BackgroundImageX, "0"), settingNumber(SettingKeys::BackgroundImageY, "0"));
            const QSizeF size(settingNumber(SettingKeys::BackgroundImageWidth, "2"),
                settingNumber(SettingKeys::BackgroundImageHeight, "2"));
            // An image that cannot be loaded is null and is skipped. Both corners are converted
            // from job units, so the picture stretches to its set size and zooms with the job.
            if (!image.isNull())
                canvas.image(
                    QRectF(scale.toPixels(topLeft), scale.toPixels(topLeft + QPointF(size.width(), size.height()))),
                    image);
        }
    }
    if (pending)
        sink.cross(QPointF(pending->x, pending->y), style.referenceLength, { style.selectedColour, 1 });
}

namespace {

const float Zooms[] = { 0, 0.5f, 1, 2, 4, 8, 16, 32 };

} // namespace

QStringList zoomNames()
{
    QStringList names { QStringLiteral("Extents") };
    // The 0 entry is skipped because "Extents" already stands for it, which keeps names and Zooms
    // in step: index 3 is "200 %" and zoom 2.
    for (const float zoom : Zooms)
        if (zoom > 0)
            names << QString::number(double(zoom) * 100) + QStringLiteral(" %");
    return names;
}

float zoomOf(int index)
{
    // An index out of range, such as a combo box's -1 for no choice, falls back to the extents.
    return index >= 0 && index < int(std::size(Zooms)) ? Zooms[index] : 0;
}

QRectF zoomArea()
{
    return { settingNumber(SettingKeys::EditorLeft, "0"), settingNumber(SettingKeys::EditorTop, "0"),
        settingNumber(SettingKeys::EditorWidth, "6"), settingNumber(SettingKeys::EditorHeight, "4") };
}

PlotScale scaleAt(float zoom, Extents extents, QSizeF pixels, int h, int v)
{
    // At the extents the whole job is fitted, so h and v play no part.
    if (zoom == 0)
        return PlotFit::toExtents(extents, pixels);
    const QRectF area = zoomArea();
    return PlotFit::zoomed(zoom, pixels, area.left(), area.top(), area.width(), area.height(), h, v);
}

EditPoint toJob(const PlotScale &scale, QPointF pixel)
{
    // The least of 1 avoids dividing by zero for a view without size. With left 0, width 6 and 600
    // pixels, pixel 150 gives x = 1.5.
    const QSizeF px = scale.pixels;
    return { float(scale.left + pixel.x() * scale.width / std::max(1.0, px.width())),
        float(scale.top + pixel.y() * scale.height / std::max(1.0, px.height())) };
}

} // namespace JobPicture

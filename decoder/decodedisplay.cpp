/*
 * Works out sizes, outlines and text for the decode window without drawing anything. fit gives the
 * displayed size, from which a caller can derive the scales that show needs to bring corners from
 * image to display pixels.
 */
#include "decoder/decodedisplay.h"

#include <cmath>

namespace DecodeDisplay {

// A 400 by 200 image in a 300 by 300 display becomes 300 by 150. An empty size on either side
// gives an empty result.
QSize fit(QSize image, QSize display)
{
    if (image.isEmpty() || display.isEmpty())
        return {};
    double w = display.width();
    double h = display.height();
    const double a = double(image.width()) / image.height();
    if (a >= w / h)
        h = std::nearbyint(w / a);
    else
        w = std::nearbyint(h * a);
    // A very thin image can round to 0, so each side keeps at least one pixel.
    return { std::max(1, int(w)), std::max(1, int(h)) };
}

Shown show(const std::optional<QByteArray> &resultFile, double scaleX, double scaleY, bool afterRun)
{
    Shown shown;
    if (!resultFile) {
        if (afterRun)
            shown.text = NoSymbolText;
        return shown;
    }
    const DecodeResultReader::Parsed parsed = DecodeResultReader::read(*resultFile);
    QStringList lines;
    for (const DecodeResultReader::Record &record : parsed.records) {
        if (record.kind == DecodeResultReader::Record::Data) {
            lines << DecodeResultReader::listLine(record);
            continue;
        }
        std::array<QPointF, 4> outline;
        // With a scale of 2, a corner at 300 lands on 150.
        for (size_t i = 0; i < 4; ++i)
            outline[i] = QPointF(record.corners[i].x() / scaleX, record.corners[i].y() / scaleY);
        shown.outlines << outline;
    }
    // Outlines read before a malformed record are kept in both cases; only the text differs.
    if (!parsed.ok())
        shown.text = afterRun ? UpdateErrorText : lines.join(QLatin1Char('\n'));
    else if (parsed.records.isEmpty())
        shown.text = NoSymbolText;
    else
        shown.text = lines.join(QLatin1Char('\n'));
    return shown;
}

} // namespace DecodeDisplay

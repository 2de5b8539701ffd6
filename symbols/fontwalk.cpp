/*
 * Turns one character's line of stroke font text into segments and draws them in a cell stretched
 * over a window. DrawFontViewChar paints the ground and outline, has WalkFontChar parse the entry,
 * and strokes the segments it gets back. WalkFontChar takes field after field from getToken, with
 * start and end as the cursor they share. Cell coordinates reach the canvas through toDevice, and
 * toCell is its inverse.
 */
#include "symbols/fontwalk.h"

#include "core/canvas.h"
#include "core/numbers.h"
#include "core/text8.h"

namespace FontWalk {

QString getToken(const QString &text, int &start, int &end, QChar sep)
{
    if (start < 1) {
        start = 0;
        end = 0;
        return {};
    }
    // An empty text takes the path without a separator: start 1 is already past its end, so the
    // field is "" and both positions become 0.
    const qsizetype at = start - 1 < text.size() ? text.indexOf(sep, start - 1) : -1;
    if (at < 0) {
        const QString field = text.mid(start - 1);
        start = 0;
        end = 0;
        return field;
    }
    // For "65:0,0" with start 1 the colon is at index 2: end becomes 3, the field is mid(0, 2) =
    // "65" and start becomes 4.
    end = int(at + 1);
    const QString field = text.mid(start - 1, end - start);
    start = end + 1;
    // A separator in last place ends the text as well, so no empty field follows a closing ";".
    if (end >= text.size()) {
        start = 0;
        end = 0;
    }
    return field;
}

} // namespace FontWalk

FontCharWalk WalkFontChar(const QString &entry, int code)
{
    FontCharWalk walk;
    int start = 1;
    int end = 0;
    const QString number = FontWalk::getToken(entry, start, end, QLatin1Char(':'));
    // An entry without ":" is taken whole as the number and leaves end at 0, so it can match but
    // gives no segments.
    if (Numbers::leadingNumber(number) != double(code))
        return walk;
    walk.numberMatches = true;
    while (end > 0) {
        float v[4];
        static const char Separators[4] = { ',', ',', ',', ';' };
        bool whole = true;
        for (int i = 0; i < 4; ++i) {
            // A line that ends inside a segment leaves nothing more to read.
            if (start < 1) {
                whole = false;
                break;
            }
            // start is tested before each read, not after it, so a last segment whose fourth
            // number runs to the end of the line without ";" still counts.
            v[i] = Numbers::leadingFloat(FontWalk::getToken(entry, start, end, QLatin1Char(Separators[i])));
        }
        if (!whole)
            break;
        walk.segments.append(FontSegment { v[0], v[1], v[2], v[3] });
    }
    return walk;
}

QString FontCharCaption(int code)
{
    // Only the low byte picks the character, while the number is shown whole: 321 gives the
    // character of byte 65 beside 321.
    return QString(Text8::fromByte(uchar(code & 0xff))) + QStringLiteral(" ( ") + QString::number(code)
        + QStringLiteral(")");
}

QPointF FontCellScale::toDevice(double x, double y) const
{
    // With its margins the cell is 1.1 wide and 1.6 high. At width 220, x = 0 lands on 10 and x =
    // 1 on 210.
    return QPointF((x + 0.05) * width / 1.1, (y + 0.05) * height / 1.6);
}

QPointF FontCellScale::toCell(QPointF device) const
{
    // Divides by width and height, so neither may be 0.
    return QPointF(device.x() * 1.1 / width - 0.05, device.y() * 1.6 / height - 0.05);
}

void DrawFontCellOutline(Canvas &canvas, const FontCellScale &scale, quint32 rgb)
{
    canvas.setPen(rgb, 1);
    const QPointF corners[5] = { scale.toDevice(0, 0), scale.toDevice(1, 0), scale.toDevice(1, 1.5),
        scale.toDevice(0, 1.5), scale.toDevice(0, 0) };
    canvas.polyline(corners, 5);
    canvas.line(scale.toDevice(0, 1), scale.toDevice(1, 1));
}

FontCharWalk DrawFontViewChar(
    Canvas &canvas, const FontCellScale &scale, const StrokeFont &font, int code, int lineWidth)
{
    canvas.fillRect(QRectF(0, 0, scale.width, scale.height), 0xffffff);
    DrawFontCellOutline(canvas, scale, 0xff0000);
    const FontCharWalk walk = WalkFontChar(font.entry(code), code);
    if (!walk.numberMatches)
        return walk;
    canvas.setPen(0x000000, lineWidth);
    for (const FontSegment &s : walk.segments)
        canvas.line(scale.toDevice(s.x1, s.y1), scale.toDevice(s.x2, s.y2));
    return walk;
}

/*
 * Draws a line of text as pen strokes, straight or round a circle. DrawTextObject picks the
 * renderer by style and runs it three times: twice to measure the travel from the pen to the text,
 * once to draw in the nearer direction. Each renderer works out a cell for one character after
 * another and hands it, with the strokes from FontGlyphs, to strokeChar, which scales, places and
 * draws them. FontGlyphs parses a character's form when it is first asked for and keeps it.
 */
#include "textjob/stroketext.h"

#include "core/modtrig.h"

#include <cmath>
#include <functional>

namespace {

float distance(QPointF a, float x, float y)
{
    const float dx = x - float(a.x());
    const float dy = y - float(a.y());
    return std::sqrt(dx * dx + dy * dy);
}

// The cell of one character: origin (top-left of the font's unit cell) and the function that
// puts a mapped point in its place.
struct Cell
{
    float originX = 0;
    float originY = 0;
    std::function<void(float &, float &)> place;
};

// The common stroke loop over one character. Returns true when measuring hit the first point.
bool strokeChar(PreviewPen &pen, const QList<FontSegment> &segs, const Cell &cell, float w, float h, quint32 rgb,
    bool measureOnly, float &travel)
{
    for (qsizetype i = 0; i < segs.size(); ++i) {
        const FontSegment &s = segs.at(i);
        // A pen-up move is made only where a stroke does not start exactly at the end of the one
        // before, so joined strokes stay one line. The first stroke counts as such a break, which
        // is why measuring returns there. A character without strokes, such as an empty list,
        // gives false and the caller tries the next one.
        if (i == 0 || s.x1 != segs.at(i - 1).x2 || s.y1 != segs.at(i - 1).y2) {
            float x = cell.originX + w * s.x1;
            float y = cell.originY + h * s.y1;
            cell.place(x, y);
            if (measureOnly) {
                travel = distance(pen.position(), x, y);
                return true;
            }
            pen.MovePen(x, y, rgb, false);
        }
        float x = cell.originX + w * s.x2;
        float y = cell.originY + h * s.y2;
        cell.place(x, y);
        pen.MovePen(x, y, rgb, true);
    }
    return false;
}

// Characters from 256 up are drawn as a question mark, which keeps the code within one byte.
int codeOf(QChar c)
{
    return c.unicode() < 256 ? c.unicode() : '?';
}

float cellWidth(const StrokeTextParams &p)
{
    return p.width != 0 ? p.width : p.height * p.compress;
}

// The step from one cell to the next. Spacing counts only for fixed width: width 3 and spacing 1
// step by 4, while proportional cells of height 2 and compress 0.5 follow each other at 1.
float advance(const StrokeTextParams &p)
{
    return p.width != 0 ? p.width + p.spacing : p.height * p.compress;
}

// Characters on a circle about centre, the middle of the text at angle p.angle.
float circleText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, QPointF centre, float radius,
    const QString &text, bool forward, bool measureOnly)
{
    const qsizetype n = text.size();
    const float w = cellWidth(p);
    const float a = advance(p);
    const bool fixed = p.width != 0;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype idx = forward ? k : n - 1 - k;
        // The offsets lie evenly about the middle of the text: four characters with a step of 2
        // get -3, -1, 1 and 3. They depend on the character's index alone, so reversed text lands
        // in the same places and only the order of drawing changes.
        const float offset = float(idx) * a - float(n - 1) * a / 2;
        float ox = 0, oy = 0, tilt = 0;
        modTrig::ArcCharPlacement(p.angle, radius, offset, ox, oy, tilt);
        const float px = float(centre.x()) + ox;
        const float py = float(centre.y()) - oy;
        Cell cell;
        // The cell stands with the middle of its bottom edge on the circle point (px, py) and is
        // then turned about that point by the tilt.
        cell.originX = px - w / 2;
        cell.originY = py - p.height;
        cell.place = [px, py, tilt](float &x, float &y) { modTrig::RotatePoint(px, py, x, y, tilt); };
        float travel = 0;
        if (strokeChar(pen, font.segments(codeOf(text.at(idx)), forward, fixed), cell, w, p.height, p.rgb, measureOnly,
                travel))
            return travel;
    }
    return 0;
}

} // namespace

// Each code has four neighbouring slots: code 65 reversed and fixed is 65 * 4 + 1 + 2 = 263. The
// once_flag of a slot lets one thread parse it while others asking for the same slot wait. A form
// that fails to parse leaves its list empty and is not tried again. The reference returned points
// into the cache, so it must not outlive this object.
const QList<FontSegment> &FontGlyphs::segments(int code, bool forward, bool fixedWidth) const
{
    static const QList<FontSegment> none;
    if (code < 0 || code >= StrokeFont::TableSize)
        return none;
    const int at = code * 4 + (forward ? 0 : 1) + (fixedWidth ? 2 : 0);
    std::call_once(m_parsed[size_t(at)], [&] {
        const Result<QList<FontSegment>> segs = m_font.GetCharSegments(code, forward, fixedWidth ? 1.0f : 0.0f);
        if (segs)
            m_cache[size_t(at)] = *segs;
    });
    return m_cache[size_t(at)];
}

float DrawStrokeText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, const QString &text,
    bool forward, bool measureOnly)
{
    const qsizetype n = text.size();
    const bool fixed = p.width != 0;
    const float w = cellWidth(p);
    const float a = advance(p);
    float startX = p.x;
    // Fixed-width text has no gap after its last character: three characters of width 3 and
    // spacing 1 take 3 + 4 * 2 = 11, so centred text starts 5.5 before p.x and right-justified
    // text 11 before it.
    if (p.justify == 1)
        startX = fixed ? p.x - (p.width + (p.width + p.spacing) * float(n - 1)) / 2
                       : p.x - p.height * float(n) * p.compress / 2;
    else if (p.justify == 2)
        startX = fixed ? p.x - (p.width + p.spacing) * float(n - 1) - p.width : p.x - p.height * float(n) * p.compress;
    Cell cell;
    cell.originY = p.y;
    const float cx = p.x, cy = p.y, angle = p.angle;
    // The turn is about the anchor (p.x, p.y), not about startX, so justified text keeps its
    // anchor at any angle.
    cell.place = [cx, cy, angle](float &x, float &y) {
        if (angle != 0)
            modTrig::RotatePoint(cx, cy, x, y, angle);
    };
    // Reversed text begins at the last character's cell and steps back, so the characters stand
    // where forward drawing puts them.
    cell.originX = forward ? startX : startX + a * float(n - 1);
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype idx = forward ? k : n - 1 - k;
        float travel = 0;
        if (strokeChar(pen, font.segments(codeOf(text.at(idx)), forward, fixed), cell, w, p.height, p.rgb, measureOnly,
                travel))
            return travel;
        cell.originX += forward ? a : -a;
    }
    return 0;
}

// The centre is worked out from the anchor, the angle and the radius, and is set by measuring runs
// too.
float DrawArcText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, const QString &text, bool forward,
    bool measureOnly, QPointF &centre)
{
    float cx = 0, cy = 0;
    modTrig::PolarPointOpposite(p.x, p.y, p.angle, p.radius, cx, cy);
    centre = QPointF(cx, cy);
    return circleText(pen, font, p, centre, p.radius, text, forward, measureOnly);
}

float DrawRadiusText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, float &radius,
    const QString &text, bool forward, bool measureOnly)
{
    if ((p.location == 0 && radius < 0) || (p.location == 1 && radius > 0))
        radius -= p.height / 3;
    return circleText(pen, font, p, QPointF(p.x, p.y), radius, text, forward, measureOnly);
}

QPointF DrawTextObject(
    PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, int style, const QString &text)
{
    QPointF centre;
    // Both measurements come before the drawing because they start from the pen's present
    // position. A text without strokes measures 0 both ways and counts as forwards.
    if (style == 1) {
        const float t1 = DrawArcText(pen, font, p, text, true, true, centre);
        const float t2 = DrawArcText(pen, font, p, text, false, true, centre);
        DrawArcText(pen, font, p, text, !(t2 < t1), false, centre);
    } else if (style == 3) {
        // One local radius goes through all three runs and p.radius stays as it is. With location
        // 1, radius 3 and height 0.6 the runs use 2.8, 2.6 and 2.4, the last being the one drawn.
        float radius = p.radius;
        const float t1 = DrawRadiusText(pen, font, p, radius, text, true, true);
        const float t2 = DrawRadiusText(pen, font, p, radius, text, false, true);
        DrawRadiusText(pen, font, p, radius, text, !(t2 < t1), false);
    } else {
        const float t1 = DrawStrokeText(pen, font, p, text, true, true);
        const float t2 = DrawStrokeText(pen, font, p, text, false, true);
        DrawStrokeText(pen, font, p, text, !(t2 < t1), false);
    }
    return centre;
}

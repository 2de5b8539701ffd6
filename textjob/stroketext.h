#pragma once

#include "gcode/strokefont.h"
#include "textjob/previewpen.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <mutex>

// A stroke font's characters parsed once, in the four forms the renderers ask for (forwards or
// reversed, proportional or fixed width). Several threads may draw with one font at once.
class FontGlyphs
{
public:
    explicit FontGlyphs(StrokeFont font)
        : m_font(std::move(font))
    { }
    // Empty for a code the font lacks or cannot read.
    const QList<FontSegment> &segments(int code, bool forward, bool fixedWidth) const;

private:
    StrokeFont m_font;
    mutable std::array<QList<FontSegment>, 4 * StrokeFont::TableSize> m_cache;
    mutable std::array<std::once_flag, 4 * StrokeFont::TableSize> m_parsed;
};

// What a text line hands the renderers (already shifted for an index-fixture side).
struct StrokeTextParams
{
    float x = 0;
    float y = 0;
    float height = 0;
    float compress = 1;
    float angle = 0;
    float radius = 0;
    float width = 0; // fixed character width; 0 for proportional
    float spacing = 0; // gap between fixed-width characters
    int justify = 0; // 0 Left, 1 Center, 2 Right
    int location = 0; // 0 Outside, 1 Inside
    quint32 rgb = 0;
};

// The three renderers. With measureOnly they draw nothing and give the distance from the pen to
// the first point of the text in that direction (0 for a text without strokes); drawing gives 0.
float DrawStrokeText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, const QString &text,
    bool forward, bool measureOnly);
// centre receives the centre of the arc, for the construction circle.
float DrawArcText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, const QString &text, bool forward,
    bool measureOnly, QPointF &centre);
// radius is changed: each run that finds the text on the wrong side of its circle moves it in
// by a third of the height, and the next run starts from there.
float DrawRadiusText(PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, float &radius,
    const QString &text, bool forward, bool measureOnly);

// The direction choice: both directions measured, drawn in the one with the shorter travel
// (forwards on a tie). Style 1 is arc text, 3 radius text, any other straight text.
// Returns the arc centre for arc text.
QPointF DrawTextObject(
    PreviewPen &pen, const FontGlyphs &font, const StrokeTextParams &p, int style, const QString &text);

#pragma once

#include "gcode/strokefont.h"

#include <QList>
#include <QPointF>
#include <QString>

class Canvas;

namespace FontWalk {

// The next field of text from start (counted from 1) up to sep. end becomes the separator's
// place, 0 when there is none; start moves past it. Both become 0 once the text is used up,
// and a call with start 0 gives "" and leaves both at 0.
QString getToken(const QString &text, int &start, int &end, QChar sep);

} // namespace FontWalk

// One character's line of the font walked as the viewer and the editor draw it: the code
// before ":" must be the character's own, then segments x1,y1,x2,y2 closed by ";" up to the
// end of the line. A segment cut short by the end of the line is left out.
struct FontCharWalk
{
    bool numberMatches = false;
    QList<FontSegment> segments;
};
FontCharWalk WalkFontChar(const QString &entry, int code);

// What the character box of the viewer and the editor shows: "A ( 65)".
QString FontCharCaption(int code);

// The scale of both font windows: the cell 0..1 by 0..1.5 with a margin of 0.05 all round,
// stretched over a surface of width by height pixels.
struct FontCellScale
{
    double width = 1;
    double height = 1;

    QPointF toDevice(double x, double y) const;
    QPointF toCell(QPointF device) const;
};

// The cell outline and baseline.
void DrawFontCellOutline(Canvas &canvas, const FontCellScale &scale, quint32 rgb);

// The font viewer's picture of one character: white, the outline and baseline in red, the
// segments in black at lineWidth. The walk tells whether the code matched and what was drawn.
FontCharWalk DrawFontViewChar(
    Canvas &canvas, const FontCellScale &scale, const StrokeFont &font, int code, int lineWidth);

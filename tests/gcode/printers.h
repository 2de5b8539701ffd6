/*
 * Lets GoogleTest show font segments as (x1,y1)->(x2,y2) and string lists as one bracketed line
 * when a comparison fails.
 */
#pragma once

#include "gcode/strokefont.h"
#include "support/qtprinters.h"

#include <ostream>

inline void PrintTo(const FontSegment &s, std::ostream *os)
{
    *os << "(" << s.x1 << "," << s.y1 << ")->(" << s.x2 << "," << s.y2 << ")";
}

#include <QString>
#include <QStringList>

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

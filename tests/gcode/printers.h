#pragma once

#include "gcode/strokefont.h"

#include <ostream>

inline void PrintTo(const FontSegment &s, std::ostream *os)
{
    *os << "(" << s.x1 << "," << s.y1 << ")->(" << s.x2 << "," << s.y2 << ")";
}

#pragma once

#include "textjob/jobline.h"

#include <ostream>

// Readable failures: the record as the line it would be (numbers in full).
inline void PrintTo(const JobObject &o, std::ostream *os)
{
    *os << "{Type " << o.Type << " X " << o.XPos << " Y " << o.YPos << " H " << o.Height << " Compress "
        << o.Compress << " Font '" << o.Font.toStdString() << "' Text '" << o.Text.toStdString() << "' Style "
        << o.Style << " Angle " << o.Angle << " Radius " << o.Radius << " Incr " << o.Incr << " Side " << o.Side
        << " Tool " << o.Tool << " Depth " << o.Depth << "/" << o.Depth2 << " Justify " << o.Justify
        << " Prompt '" << o.Prompt.toStdString() << "' Scale " << o.ScaleX << "/" << o.ScaleY << " Rotate "
        << o.Rotate << " Location " << o.Location << " Late " << o.LateStart << "/" << o.LateEnd << " Early "
        << o.EarlyShut << " Overlap " << o.Overlap << "/" << o.OverlapHt << " KeepRatio " << o.KeepRatio
        << " Width " << o.Width << " Margin " << o.Margin << " Backlash " << o.Backlash << " Spacing "
        << o.Spacing << "}";
}

#pragma once

#include <QByteArray>

// A line as the simulator received it, without its line end (CR LF, LF or stray CRs).
inline QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

#pragma once

#include <QByteArray>

// G-code jobs that a test writes line by line.
namespace JobWriting {

// A coordinate as the jobs hold it, with four decimals.
inline QByteArray num(double v)
{
    return QByteArray::number(v, 'f', 4);
}

// line, ended by CR LF, onto job.
inline void add(QByteArray &job, const QByteArray &line)
{
    job += line;
    job += "\r\n";
}

} // namespace JobWriting

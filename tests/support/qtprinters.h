#pragma once

// How GoogleTest prints Qt's strings in a failure: the text in quotes, not its bytes. Lists of
// strings print through it as well.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
